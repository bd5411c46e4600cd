/*
 * Keeps the cell map's entries in step with cells that move, and publishes this board through
 * IngameLink so other board classes can reach it. Awake registers the handler, Start hangs a
 * hidden selection marker under it, and OnDestroy withdraws the registration.
 */
#include "board/BoardHandler.h"

#include "board/IngameLink.h"
#include "board/assets/TemplateStorage.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "framework/Debug.h"

namespace Quorvane {

void BoardHandler::Awake() {
    IngameLink::boardHandler = this;
    // A few yarns at once at most: a run's start never grows the list on a level's frame.
    runningChips_.reserve(16);
}

void BoardHandler::Start() {
    TemplateStorage* storage = TemplateStorage::inst.Get();
    if (!storage) {
        Debug::LogError("no template storage: the board has no chip selector");
        return;
    }
    GameObject* selector = storage->GetItem(TemplateStorageType::ChipSelector);
    if (!selector) return;
    selector->SetParent(gameObject(), false);
    selector->SetLocalScale({1, 1, 1});
    selector->SetActive(false);
    chipSelector = selector;
}

void BoardHandler::OnDestroy() {
    // Another board may have registered itself since; clearing without this check would unlink
    // that one.
    if (IngameLink::boardHandler.Get() == this) IngameLink::boardHandler.Reset();
}

LevelProperty* BoardHandler::levelProperty() {
    return IngameLink::levelProperty;
}

void BoardHandler::ChangePositionOfCell(BoardPosition curPos, BoardPosition newPos, Cell* newCell) {
    // The old entry is cleared before the new one is written, so a cell whose two positions are
    // equal stays in the map. Whatever stands at curPos goes, without a check that it is newCell.
    if (Board::IsInside(curPos.x, curPos.y))
        board.cells[static_cast<size_t>(Board::KeyOf(curPos.x, curPos.y))].Reset();
    ChangePositionOfCell(newPos, newCell);
}

void BoardHandler::ChangePositionOfCell(BoardPosition pos, Cell* newCell) {
    if (!Board::IsInside(pos.x, pos.y)) {
        Debug::LogError("a cell cannot move off the board, to " + std::to_string(pos.x) + "x" +
                        std::to_string(pos.y));
        return;
    }
    board.cells[static_cast<size_t>(Board::KeyOf(pos.x, pos.y))] = newCell;
}

}  // namespace Quorvane
