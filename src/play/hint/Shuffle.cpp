// The shuffle: when the player has no move left, the colour chips that stand alone in their cells
// are rearranged until a move exists, slide into their new cells, and whatever the rearrangement
// lined up bursts as part of the combo. Special chips, obstacles, covered chips and empty cells keep
// their places.
//
// The check and every rearrangement happen within one frame, so a later check (the next turn's, or
// one started by a second after-turn routine) already sees the new board. The rearrangements are
// tried on a copy of the board (MoveSearch) and only the one that is kept is put on the live cells:
// the random draws and the result are the same as exchanging the live chips each time, at a
// fraction of the cost.
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "play/hint/HintApi.h"
#include "play/hint/MoveSearch.h"
#include "play/hint/SameBoard.h"

namespace Quorvane {
namespace {

constexpr float duration = 0.25f;       // one step of the slide
constexpr int32_t kMaxIterator = 1000;  // the last attempt is number 1001
constexpr float kToastSeconds = 1.0f;
constexpr float kSettleSeconds = 0.5f;

void ShowToast(const Handle<GameObject>& toastParent) {
    GameObject* toast = SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::ToastMessageShuffle);
    if (!toast) return;
    if (GameObject* parent = toastParent.Get()) toast->SetParent(parent, false);
    toast->SetLocalScale(Utils::vectorOne);
    SpawnStringIngameEffect::Despawn(toast, kToastSeconds);
}

// Rearranges the chips of `listTargetCell` until the board has a move or 1001 rearrangements have
// been tried: each cell in turn trades chips with a partner drawn uniformly from the list (itself
// included). The chips end under their new cells, still standing where they were. True when a
// move was found.
bool Rearrange(BoardHandler& handler, const std::vector<Cell*>& listTargetCell) {
    const int count = static_cast<int>(listTargetCell.size());
    // Nothing to rearrange: every attempt would find the same board without a move.
    if (count == 0) return false;
    Random& random = Engine::random();
    HintSearch::MoveSearch search;
    if (search.Read(handler)) {
        std::vector<int32_t> keys;
        std::vector<Handle<Chip>> chips;
        std::vector<int32_t> chipOf;  // which of `chips` each listed cell holds now
        keys.reserve(listTargetCell.size());
        chips.reserve(listTargetCell.size());
        chipOf.reserve(listTargetCell.size());
        for (Cell* cell : listTargetCell) {
            keys.push_back(Board::KeyOf(cell->pos.x, cell->pos.y));
            chipOf.push_back(static_cast<int32_t>(chips.size()));
            chips.emplace_back(cell->GetChip());
        }
        bool found = false;
        for (int32_t iterator = 0; iterator <= kMaxIterator && !found; ++iterator) {
            for (int i = 0; i < count; ++i) {
                const int j = random.Range(0, count);
                std::swap(chipOf[static_cast<size_t>(i)], chipOf[static_cast<size_t>(j)]);
                search.SwapChips(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
            }
            found = search.HasAnyMove();
        }
        for (int i = 0; i < count; ++i)
            listTargetCell[static_cast<size_t>(i)]->SetChip(
                chips[static_cast<size_t>(chipOf[static_cast<size_t>(i)])].Get());
        return found;
    }

    // A board the copy cannot stand in for: the same draws on the live cells.
    for (int32_t iterator = 0; iterator <= kMaxIterator; ++iterator) {
        for (int i = 0; i < count; ++i) {
            Cell* cell = listTargetCell[static_cast<size_t>(i)];
            Cell* partner = listTargetCell[static_cast<size_t>(random.Range(0, count))];
            Chip* former = cell->GetChip();
            cell->SetChip(partner->GetChip());
            partner->SetChip(former);
        }
        if (HasAnyMove(handler)) return true;
    }
    return false;
}

// Every chip slides half a cell towards its new cell while it fades out, reappears half a cell
// before the centre on the side it came from and slides in while it fades in. Chips that stayed
// fade out and in where they are.
void AnimateChipsIntoCells(BoardHandler& handler) {
    BoardSound::PlayEffect("pt_sfx_ingame_block_shuffle");
    for (const Handle<Cell>& cellHandle : handler.board.cells) {
        Cell* cell = cellHandle.Get();
        Chip* chip = cell ? cell->GetChip() : nullptr;
        if (!chip) continue;
        GameObject* body = chip->gameObject();
        const Vec3 toCell = cell->gameObject()->position() - body->position();
        const float distance = toCell.Length();
        const Vec3 offset = distance > 1e-3f ? toCell * (Board::cellSize * 0.5f / distance) : Vec3{};
        const Handle<Chip> chipHandle = chip;
        Tweens::LocalMove(body, body->localPosition() + offset, duration)
            .OnComplete([chipHandle, cellHandle, offset] {
                // A chip that left its cell meanwhile (burst, or swapped by the player) is someone
                // else's to draw.
                Chip* moved = chipHandle.Get();
                Cell* home = cellHandle.Get();
                if (!moved || !home || home->GetChip() != moved) return;
                GameObject* movedBody = moved->gameObject();
                movedBody->SetLocalPosition(offset * -1.0f);
                Tweens::LocalMove(movedBody, Utils::vectorZero, duration);
                if (GameObject* picture = moved->Picture())
                    Tweens::ColorTo(picture, Utils::colorWhite, duration);
            });
        if (GameObject* picture = chip->Picture()) Tweens::ColorTo(picture, Color::Clear(), duration);
    }
}

// After a fruitless search the chips belong to their new cells but still stand where they were:
// they are put on their cells without a sound or a fade, so a board that cannot be helped does not
// play the shuffle after every turn.
void PutChipsOnTheirCells(const std::vector<Cell*>& listTargetCell) {
    for (Cell* cell : listTargetCell)
        if (Chip* chip = cell->GetChip(); chip && chip->gameObject()->parent() == cell->gameObject())
            chip->gameObject()->SetLocalPosition(Utils::vectorZero);
}

// The matches the rearrangement lined up, resolved cell by cell in the board's order.
void ResolveStandingMatches(BoardHandler& handler) {
    for (const Handle<Cell>& cellHandle : handler.board.cells) {
        Cell* cell = cellHandle.Get();
        if (!cell || !cell->GetChip()) continue;
        const MatchAnalyzer* analyzer = cell->matchAnalyzer.Get();
        if (!analyzer) continue;
        handler.MatchSolution(analyzer->AnalyzeMatchSolution(-1, -1));
    }
}

}  // namespace

Routine ShuffleRoutine(Handle<BoardHandler> boardHandler, Handle<GameObject> toastParent,
                       std::function<void()> onNoMoveLeft) {
    BoardHandler* handler = boardHandler.Get();
    if (!handler || !handler->boardObj.Get()) co_return;
    const Handle<GameObject> boardRoot = handler->boardObj;
    if (HasAnyMove(*handler)) co_return;

    ShowToast(toastParent);
    std::vector<Cell*> listTargetCell;
    for (const Handle<Cell>& cell : handler->GetListCellIncludingOnlyColorChip())
        if (Cell* live = cell.Get()) listTargetCell.push_back(live);
    // When 1001 rearrangements leave no move (or there is nothing to rearrange), the run ends
    // with the board keeping the last arrangement: there is nothing to resolve (a board without
    // moves has no standing match), and checking again would only repeat the same hopeless search.
    if (!Rearrange(*handler, listTargetCell)) {
        PutChipsOnTheirCells(listTargetCell);
        if (onNoMoveLeft) onNoMoveLeft();
        co_return;
    }

    AnimateChipsIntoCells(*handler);
    co_await Seconds(2 * duration);
    handler = SameBoard(boardHandler, boardRoot);
    if (!handler) co_return;

    ResolveStandingMatches(*handler);
    co_await Utils::WaitFor(
        [boardHandler] {
            const BoardHandler* board = boardHandler.Get();
            return !board || board->IsStableBoard();
        },
        kSettleSeconds);
    handler = SameBoard(boardHandler, boardRoot);
    if (!handler) co_return;
    // Normally ends at once; the matches above may have left the board without a move.
    handler->StartRoutine(ShuffleRoutine(boardHandler, toastParent, std::move(onNoMoveLeft)));
}

}  // namespace Quorvane
