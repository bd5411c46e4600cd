/*
 * Turns key presses into moves of a one-cell frame or into touches on the swap control. Update
 * reads the keys once a frame and hands them to Cancel, Confirm or Move, then Place brings the
 * picture in line with the position. The pick is not stored here: Move and Cancel ask
 * ControlManager for it each time, so a chip picked by pointer steers the arrows too. Awake
 * registers the cursor in the engine's slot, where Existing finds it.
 */
#include "play/level/BoardCursor.h"

#include <algorithm>
#include <iterator>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "framework/PopupManager.h"
#include "play/level/ControlManager.h"
#include "play/level/IngameManager.h"
#include "play/level/IngameUIManager.h"

namespace Quorvane {
namespace {

// Above the chips, below the chip selector (order 0), whose gold corners then show a pick over it.
constexpr int kOrderInLayer = -1;

struct CursorSlot {
    Handle<BoardCursor> cursor;
};

Handle<BoardCursor>& slot() {
    return Engine::current().Part<CursorSlot>().cursor;
}

bool IsCell(BoardPosition p) {
    const BoardHandler* handler = IngameManager::boardHandler();
    return handler && handler->GetCell(p);
}

bool PopupOpen() {
    return PopupManager::HasInstance() && PopupManager::Instance()->currentPopup();
}

}  // namespace

BoardCursor* BoardCursor::Existing() {
    return slot().Get();
}

bool BoardCursor::picked() {
    const ControlManager* control = ControlManager::Existing();
    return control && control->pressed1stCell;
}

BoardPosition BoardCursor::Step(BoardPosition from, int dx, int dy,
                                const std::function<bool(BoardPosition)>& isCell) {
    // The search starts one step away from the start. With a hole at (3, 4), a step right from (2,
    // 4) tests (3, 4) and returns (4, 4). One of dx and dy must be nonzero, or the loop could test
    // the same position forever.
    for (BoardPosition p{from.x + dx, from.y + dy}; Board::IsInside(p.x, p.y); p = {p.x + dx, p.y + dy})
        if (isCell(p)) return p;
    return from;
}

void BoardCursor::Awake() {
    slot() = this;
    KeyFocus::SetKeyTaker(this);
}

void BoardCursor::OnDestroy() {
    // The slot is cleared only while it still names this cursor, so a newer one that registered
    // first stays in place.
    if (slot().Get() == this) slot().Reset();
}

bool BoardCursor::TakesKeys() const {
    // A tutorial page or the level's start and end hold the board (not running): their buttons
    // take the keys then.
    const IngameManager* manager = IngameManager::Existing();
    return manager && manager->isRunning && IngameManager::boardHandler() && !PopupOpen();
}

void BoardCursor::Update() {
    // Tested before the shown and TakesKeys checks, so a level played by pointer alone pauses too.
    if (Input::focusLost()) {
        const IngameManager* manager = IngameManager::Existing();
        if (IngameUIManager* ui = IngameUIManager::Existing(); ui && manager && manager->isRunning)
            ui->OnClickOption();
        return;
    }
    // Until a key has shown the cursor (a pointer player never does) a frame costs nothing here.
    static constexpr Key kKeys[] = {Key::Escape, Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::Return};
    if (!shown_ && std::none_of(std::begin(kKeys), std::end(kKeys), Input::GetKeyDown)) return;
    if (!TakesKeys()) return;
    // Handled ahead of the other keys, so Escape wins when pressed in the same frame and works
    // while the cursor is hidden.
    if (Input::GetKeyDown(Key::Escape)) {
        Cancel();
        return;
    }
    const int dx = Input::GetKeyDown(Key::Right) ? 1 : Input::GetKeyDown(Key::Left) ? -1 : 0;
    // One axis moves at a time: Right with Up gives (1, 0), so a drag never aims at a diagonal
    // cell.
    const int dy = dx != 0 ? 0 : Input::GetKeyDown(Key::Up) ? 1 : Input::GetKeyDown(Key::Down) ? -1 : 0;
    const bool confirm = Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Return);
    if (dx == 0 && dy == 0 && !confirm) {
        Place();
        return;
    }
    if (!shown_) {
        shown_ = true;  // the first press shows where the cursor is
    } else if (confirm) {
        Confirm();
    } else {
        Move(dx, dy);
    }
    Place();
}

void BoardCursor::Move(int dx, int dy) {
    ControlManager* control = ControlManager::Existing();
    const BoardHandler* handler = IngameManager::boardHandler();
    const Cell* pick = control ? control->pressed1stCell.Get() : nullptr;
    // Without a handler IsCell is false everywhere, and Step leaves the position unchanged.
    if (!pick || !handler) {
        position_ = Step(position_, dx, dy, IsCell);
        return;
    }
    // After a pick the arrow is a drag onto the neighbour; a hole or the edge there does nothing.
    if (Cell* neighbour = handler->GetCell(pick->pos.x + dx, pick->pos.y + dy))
        control->TouchDrag(neighbour->gameObject());
}

void BoardCursor::Confirm() {
    const BoardHandler* handler = IngameManager::boardHandler();
    Cell* cell = handler ? handler->GetCell(position_) : nullptr;
    // A hole under the cursor, possible at the starting (0, 0), sends no touch.
    if (cell) ControlManager::Inst()->TouchBegin(cell->gameObject());
}

void BoardCursor::Cancel() {
    if (picked()) {
        // A true picked() means the control exists, so the pointer needs no check.
        ControlManager::Existing()->TouchOff();
        return;
    }
    if (IngameUIManager* ui = IngameUIManager::Existing()) ui->OnClickOption();
}

void BoardCursor::Place() {
    const BoardHandler* handler = IngameManager::boardHandler();
    GameObject* root = handler ? handler->boardObj.Get() : nullptr;
    if (!shown_ || !root) return;
    GameObject* frame = frame_.Get();
    // The handle reads null before the first showing and after the frame is destroyed with its
    // root; either way a new one is made.
    if (!frame) {
        frame = GameObject::Create("BoardCursor", root);
        frame->layer = root->layer;
        auto* picture = frame->AddComponent<SpriteRenderer>();
        picture->sprite = pictureName;
        picture->size = {Board::cellSize, Board::cellSize};
        picture->orderInLayer = kOrderInLayer;
        frame_ = frame;
    }
    frame->SetLocalPosition(Board::GetPositionByBoardPos(position_));
}

}  // namespace Quorvane
