#include "play/level/ControlManager.h"

#include <cmath>
#include <optional>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/assets/BoardSound.h"
#include "board/elements/blocks/Block.h"
#include "board/elements/chips/SpecialChip.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/Assert.h"
#include "engine/Graphics.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "play/chips/Firecracker.h"
#include "play/chips/RainbowYarn.h"
#include "play/chips/ToyBall.h"
#include "play/level/IngameManager.h"

namespace Quorvane {
namespace {

bool IsRunning() {
    const IngameManager* manager = IngameManager::Existing();
    return manager && manager->isRunning;
}

void Report(PlayerAction::Kind kind, const Cell& first, const Cell& second) {
    if (ControlManager::onAction) ControlManager::onAction(PlayerAction{kind, first.pos, second.pos});
}

void ReportDeselect() {
    if (ControlManager::onAction) ControlManager::onAction(PlayerAction{PlayerAction::Kind::Deselect, {}, {}});
}

void EndTurn() {
    if (IngameManager* manager = IngameManager::Existing()) manager->TrunEnd();
}

// A cell another action is using: a rolling ball, a conveyor getting ready, a swap, or a chip on
// its way in or out.
bool IsBusy(const Cell& cell) {
    if (cell.isRolling || cell.isThisCellWorking || cell.isSwapping) return true;
    const Chip* chip = cell.GetChip();
    return chip && (chip->isPopping || chip->isDropping);
}

BoardIngredient TypeOf(const Chip* chip) {
    return chip ? chip->type : BoardIngredient::None;
}

// The chip while it is still in `cell`, else null. A chip can leave a cell the swap holds: a
// rainbow yarn whose run ends removes itself, a chip merged into a neighbouring match goes. A
// pooled chip's handle reads null once it is put back, but a chip made from the template storage
// (the toy mouse) is only switched off and its handle still reads it, so the cell has the last word.
Chip* StillIn(const Handle<Chip>& chip, const Handle<Cell>& cell) {
    Chip* c = chip.Get();
    const Cell* home = cell.Get();
    return c && home && home->GetChip() == c ? c : nullptr;
}

void SetSwapping(const Handle<Cell>& cell, bool swapping) {
    if (Cell* c = cell.Get()) c->isSwapping = swapping;
}

void SetGravity(const Handle<Cell>& a, const Handle<Cell>& b, bool gravity) {
    if (Cell* cell = a.Get()) cell->isGravity = gravity;
    if (Cell* cell = b.Get()) cell->isGravity = gravity;
}

std::optional<Solution> Analyse(const Cell& cell) {
    const MatchAnalyzer* analyzer = cell.matchAnalyzer.Get();
    return analyzer ? analyzer->AnalyzeMatchSolution(-1, -1) : std::nullopt;
}

bool Same(BoardPosition a, BoardPosition b) {
    return a.x == b.x && a.y == b.y;
}

bool InGuidedSwap(const std::optional<std::pair<BoardPosition, BoardPosition>>& guided, BoardPosition at) {
    return !guided || Same(guided->first, at) || Same(guided->second, at);
}

bool IsGuidedSwap(const std::optional<std::pair<BoardPosition, BoardPosition>>& guided, BoardPosition a,
                  BoardPosition b) {
    if (!guided) return true;
    return (Same(guided->first, a) && Same(guided->second, b)) || (Same(guided->first, b) && Same(guided->second, a));
}

}  // namespace

// ------------------------------------------------------------------------------------------
// selection

void ControlManager::TouchBegin(GameObject* pressedObj) {
    if (!IsRunning()) return;
    Cell* cell = pressedObj ? pressedObj->GetComponent<Cell>() : nullptr;
    if (!cell) return;
    if (!pressed1stCell) {
        if (!InGuidedSwap(guidedSwap, cell->pos)) return;
        // A cell without a chip cannot be selected.
        if (cell->GetChip()) {
            pressed1stCell = cell;
            Report(PlayerAction::Kind::Select, *cell, *cell);
            ShowChipSelector(*cell);
        }
        return;
    }
    pressed2ndCell = cell;
    if (Utils::IsTheSameCell(pressed1stCell->pos, cell->pos)) {
        CheckToBurstTheSpecialChip();
    } else {
        CheckToSwap();
    }
}

void ControlManager::TouchDrag(GameObject* pressedObj) {
    if (!IsRunning() || !pressed1stCell) return;
    pressed2ndCell = pressedObj ? pressedObj->GetComponent<Cell>() : nullptr;
    CheckToSwap();
}

void ControlManager::TouchOff() {
    if (pressed1stCell) ReportDeselect();
    pressed1stCell.Reset();
    pressed2ndCell.Reset();
    if (const BoardHandler* handler = IngameManager::boardHandler())
        if (GameObject* selector = handler->chipSelector.Get()) selector->SetActive(false);
}

void ControlManager::ShowChipSelector(const Cell& cell) {
    const BoardHandler* handler = IngameManager::boardHandler();
    GameObject* selector = handler ? handler->chipSelector.Get() : nullptr;
    if (!selector) return;
    selector->SetPosition(cell.gameObject()->position());
    selector->SetActive(true);
}

// ------------------------------------------------------------------------------------------
// deciding the action

void ControlManager::CheckToSwap() {
    Cell* first = pressed1stCell.Get();
    Cell* second = pressed2ndCell.Get();
    QUORVANE_ASSERT(!second || first, "a second cell is pressed only while a first one is selected");
    if (!first || !second) return;
    // A busy cell keeps the selection: dragging on may still succeed once it is free.
    if (IsBusy(*first) || IsBusy(*second)) return;
    // A guided move takes its own swap only; the selection stays for the drag to go on.
    if (!IsGuidedSwap(guidedSwap, first->pos, second->pos) && !Utils::IsTheSameCell(first->pos, second->pos)) {
        if (Utils::IsAdjoiningCellOnAllAround(first->pos, second->pos)) return;
        TouchOff();
        return;
    }
    if (guidedSwap && !Utils::IsTheSameCell(first->pos, second->pos)) guidedSwap.reset();

    auto* ball = dynamic_cast<ToyBall*>(first->GetChip());
    if (ball && Utils::IsAdjoiningCellOnAllAround(first->pos, second->pos)) {
        // A toy ball is never swapped: it rolls towards whichever neighbour it is dragged onto.
        const Side direction =
            Utils::DirectionByVector(second->pos.x - first->pos.x, second->pos.y - first->pos.y);
        Report(PlayerAction::Kind::Swap, *first, *second);
        ball->BurstSpecialChip(direction);
        EndTurn();
        TouchOff();
        return;
    }
    if (Utils::IsAdjoiningCellOnStraight(first->pos, second->pos)) {
        Report(PlayerAction::Kind::Swap, *first, *second);
        if (BoardHandler* handler = IngameManager::boardHandler())
            if (GameObject* root = handler->boardObj.Get())
                root->StartRoutine(SwapTwoItemsRoutine(first, second, swapDuration));
        TouchOff();
        return;
    }
    if (!Utils::IsTheSameCell(first->pos, second->pos)) {
        // The selection moves on (or is dropped, on a cell without a chip).
        pressed1stCell.Reset();
        TouchBegin(second->gameObject());
        if (!pressed1stCell) ReportDeselect();
        pressed2ndCell.Reset();
    }
}

void ControlManager::CheckToBurstTheSpecialChip() {
    Cell* cell = pressed1stCell.Get();
    QUORVANE_ASSERT(!cell || pressed2ndCell.Get() == cell, "a firework fires from the cell tapped twice");
    if (!cell || cell->SlotLayered || guidedSwap) return;
    auto* firework = dynamic_cast<Firecracker*>(cell->GetChip());
    if (!firework) return;
    Report(PlayerAction::Kind::Fire, *cell, *cell);
    firework->BurstSpecialChip();
    TouchOff();
    EndTurn();
}

// ------------------------------------------------------------------------------------------
// the swap

Routine ControlManager::SwapTwoItemsRoutine(Handle<Cell> cellA, Handle<Cell> cellB, float swapDuration) {
    Cell* A = cellA.Get();
    Cell* B = cellB.Get();
    if (!A || !B) co_return;
    QUORVANE_ASSERT(Utils::IsAdjoiningCellOnStraight(A->pos, B->pos), "a swap is between straight neighbours");
    const Handle<Chip> a = A->GetChip();
    const Handle<Chip> b = B->GetChip();
    // The order matters to the pairing table: the chip that started on the selected cell first.
    const BoardIngredient typeA = TypeOf(a.Get());
    const BoardIngredient typeB = TypeOf(b.Get());
    const Vec3 posA = A->gameObject()->position();
    const Vec3 posB = B->gameObject()->position();

    // A jail on either cell, or an obstacle where the chip would go: the chip only leans over.
    if (A->SlotLayered || B->SlotLayered || dynamic_cast<Block*>(B->SlotBase.Get())) {
        co_await PlayStuck(a, posA, posB);
        co_return;
    }

    SetGravity(cellA, cellB, false);
    co_await AnimateSwap(a, b, posA, posB, false, swapDuration);
    A = cellA.Get();
    B = cellB.Get();
    if (!A || !B) co_return;
    // A chip that left its cell on the way is gone; the cell it was heading for stays empty.
    const Handle<Chip> arrivedA = StillIn(a, cellA);
    const Handle<Chip> arrivedB = StillIn(b, cellB);
    A->SetChip(arrivedB.Get());
    B->SetChip(arrivedA.Get());
    QUORVANE_ASSERT(!A->GetChip() || A->GetChip()->curCell.Get() == A, "a swapped chip names the cell it arrived in");
    QUORVANE_ASSERT(!B->GetChip() || B->GetChip()->curCell.Get() == B, "a swapped chip names the cell it arrived in");

    const std::optional<Solution> solutionA = Analyse(*A);
    const std::optional<Solution> solutionB = Analyse(*B);
    const int32_t count = (solutionA ? solutionA->count : 0) + (solutionB ? solutionB->count : 0);
    if (Board::TakesSwap(typeA, typeB, count)) {
        if (IngameManager* manager = IngameManager::Existing()) manager->ComboCount = 0;
        if (BoardHandler* handler = IngameManager::boardHandler()) {
            handler->MatchSolution(solutionA);
            handler->MatchSolution(solutionB);
        }
        // Swapped fireworks fire from their new cells; a rainbow yarn clears the other's colour.
        if (auto* firework = dynamic_cast<Firecracker*>(arrivedA.Get())) firework->BurstSpecialChip();
        if (auto* firework = dynamic_cast<Firecracker*>(arrivedB.Get())) firework->BurstSpecialChip();
        if (auto* yarn = dynamic_cast<RainbowYarn*>(arrivedA.Get()); yarn && Utils::IsColorChip(typeB))
            yarn->BurstSpecialChip(typeB);
        if (auto* yarn = dynamic_cast<RainbowYarn*>(arrivedB.Get()); yarn && Utils::IsColorChip(typeA))
            yarn->BurstSpecialChip(typeA);
        EndTurn();
        SetGravity(cellA, cellB, true);
        co_return;
    }

    // Nothing came of it: back again, and no move is spent.
    co_await AnimateSwap(arrivedA, arrivedB, posA, posB, true, swapDuration);
    A = cellA.Get();
    B = cellB.Get();
    if (!A || !B) co_return;
    const Handle<Chip> returnedA = StillIn(arrivedA, cellB);
    const Handle<Chip> returnedB = StillIn(arrivedB, cellA);
    A->SetChip(returnedA.Get());
    B->SetChip(returnedB.Get());
    SetGravity(cellA, cellB, true);
}

Routine ControlManager::AnimateSwap(Handle<Chip> a, Handle<Chip> b, Vec3 PosA, Vec3 PosB, bool isReturn,
                                    float swapDuration) {
    BoardSound::PlayEffect(isReturn ? "pt_sfx_ingame_block_miss" : "pt_sfx_ingame_block_move");
    // The cells are remembered, not looked up again at the end: a chip that leaves the board in the
    // middle of the movement has no cell by then, and a cell left swapping would keep the board
    // from ever counting as still.
    const Handle<Cell> cellOfA = a ? a->CurrentCell() : nullptr;
    const Handle<Cell> cellOfB = b ? b->CurrentCell() : nullptr;
    SetSwapping(cellOfA, true);
    SetSwapping(cellOfB, true);
    const Vec3 from = isReturn ? PosB : PosA;
    const Vec3 to = isReturn ? PosA : PosB;

    // The chip that moves first is drawn above the other and grows while the other shrinks.
    const Handle<Chip> leading = isReturn ? b : a;
    const Handle<Cell> cellOfLeading = isReturn ? cellOfB : cellOfA;
    const Handle<Chip> following = isReturn ? a : b;
    const float pulse = swapDuration * 0.5f;
    if (Chip* chip = leading.Get()) {
        if (SpriteRenderer* sprite = chip->Sprite()) sprite->orderInLayer += 1;
        Tweens::Scale(chip->gameObject(), leadingPulseScale, pulse).SetLoops(2, LoopType::Yoyo);
    }
    if (Chip* chip = following.Get())
        Tweens::Scale(chip->gameObject(), followingPulseScale, pulse).SetLoops(2, LoopType::Yoyo);

    // The chips pass each other on opposite sides of the line between the cells. Only a chip still
    // in its cell is moved: one that has left may already be a new chip somewhere else.
    const Vec3 normal = from.x == to.x ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    float t = 0;
    while (t < swapDuration) {
        const float s = std::sin(t * swapArcConstant / swapDuration) * swapArcHeight;
        const float share = t / swapDuration;
        if (Chip* chip = StillIn(a, cellOfA))
            chip->gameObject()->SetPosition(Vec3::Lerp(from, to, share) + normal * s);
        if (Chip* chip = StillIn(b, cellOfB))
            chip->gameObject()->SetPosition(Vec3::Lerp(to, from, share) - normal * s);
        t += Time::deltaTime();
        co_await NextFrame();
    }

    // A chip that has left keeps its raised order; it is set afresh when its object is used again.
    if (Chip* chip = StillIn(leading, cellOfLeading))
        if (SpriteRenderer* sprite = chip->Sprite()) sprite->orderInLayer -= 1;
    if (Chip* chip = StillIn(a, cellOfA)) chip->gameObject()->SetPosition(to);
    if (Chip* chip = StillIn(b, cellOfB)) chip->gameObject()->SetPosition(from);
    SetSwapping(cellOfA, false);
    SetSwapping(cellOfB, false);
}

Routine ControlManager::PlayStuck(Handle<Chip> target, Vec3 fromPos, Vec3 toPos) {
    const Vec3 delta = toPos - fromPos;
    const float length = delta.Length();
    if (length == 0) co_return;
    const Vec3 direction = delta * (1.0f / length);
    // Each step is fetched again: the chip may be gone between them.
    const auto step = [&target, direction](float amount) {
        const Chip* chip = target.Get();
        GameObject* picture = chip ? chip->Picture() : nullptr;
        if (!picture) return;
        if (direction.y != 0) {
            Tweens::LocalMoveY(picture, direction.y * amount, stuckStepSeconds).SetEase(Ease::OutCubic);
        } else {
            Tweens::LocalMoveX(picture, direction.x * amount, stuckStepSeconds).SetEase(Ease::OutCubic);
        }
    };
    step(stuckForward);
    co_await Seconds(stuckStepSeconds);
    step(stuckBack);
    co_await Seconds(stuckStepSeconds);
    step(0);
    co_await Seconds(stuckStepSeconds);
}

}  // namespace Quorvane
