#include "board/rules/GravityReactor.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/model/DropDirection.h"
#include "board/rules/Generator.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace Quorvane {
namespace {

float Sign(float value) {
    return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
}

// The side is picked at compile time, so each call is one table read and the handle's lookup.
template <Side DropNeighbourSides::*which>
[[gnu::always_inline]] inline Cell* Neighbour(const Cell* cell) {
    if (!cell) return nullptr;
    return (*cell)[NeighbourSidesOf(cell->dropDirection).*which];
}

}  // namespace

void GravityReactor::Awake() {
    cell = gameObject()->GetComponent<Cell>();
}

Cell* GravityReactor::GetNearCellDropDown() const {
    return Neighbour<&DropNeighbourSides::below>(cell.Get());
}
Cell* GravityReactor::GetNearCellDropUp() const {
    return Neighbour<&DropNeighbourSides::above>(cell.Get());
}
Cell* GravityReactor::GetNearCellDropLeft() const {
    return Neighbour<&DropNeighbourSides::left>(cell.Get());
}
Cell* GravityReactor::GetNearCellDropRight() const {
    return Neighbour<&DropNeighbourSides::right>(cell.Get());
}
Cell* GravityReactor::GetNearCellDropDownLeft() const {
    return Neighbour<&DropNeighbourSides::belowLeft>(cell.Get());
}
Cell* GravityReactor::GetNearCellDropDownRight() const {
    return Neighbour<&DropNeighbourSides::belowRight>(cell.Get());
}

bool GravityReactor::IsDroppableCell(const Cell* s) const {
    return s && !s->GetChip() && !s->isFixed && s->isGravity;
}

bool GravityReactor::IsShadowedCell() const {
    const Cell* self = cell.Get();
    if (!self) return false;
    if (self->generator.Get()) return true;
    const Cell* first = Neighbour<&DropNeighbourSides::above>(self);
    const Cell* walk = first;
    // A walk longer than the board has gone round a closed loop of drop directions.
    for (int32_t steps = 0; walk && !walk->isFixed; ++steps) {
        if (walk->generator.Get() || walk->GetChip()) return true;
        walk = Neighbour<&DropNeighbourSides::above>(walk);
        if (walk == first || steps > Board::maxCells) return true;
    }
    return false;
}

// Follows the waitingBehind links from `ahead`. If A waits behind B and B behind C, then C asking
// about A walks A, B, C, meets itself and gets true. A chip that is not falling, or a missing
// link, breaks the chain and gives false.
bool GravityReactor::WaitCloses(const Cell& ahead) const {
    const Cell* self = cell.Get();
    const Cell* walk = &ahead;
    for (int32_t steps = 0; walk && steps <= Board::maxCells; ++steps) {
        if (walk == self) return true;
        const Chip* there = walk->GetChip();
        const GravityReactor* reactor = walk->gravityReactor.Get();
        if (!there || !there->isDropping || !reactor) return false;
        walk = reactor->waitingBehind.Get();
    }
    return false;
}

// The per-frame step of every resting chip on the board: each cell, chip and neighbour is
// looked up once.
void GravityReactor::CheckDrop() {
    if (isRunningDown) return;
    waitingBehind.Reset();
    Cell* self = cell.Get();
    Chip* moving = self ? self->GetChip() : nullptr;
    if (!moving) return;
    StepFrom(*self, *moving);
}

void GravityReactor::CheckDrop(Cell& self, Chip& moving) {
    if (cell.id() != self.id() || self.chip.id() != moving.id()) {
        CheckDrop();
        return;
    }
    if (isRunningDown) return;
    waitingBehind.Reset();
    StepFrom(self, moving);
}

void GravityReactor::StepFrom(Cell& self, Chip& moving) {
    Cell* below = Neighbour<&DropNeighbourSides::below>(&self);
    if (below) {
        const Chip* next = below->GetChip();
        if (!next && !below->isFixed && below->isGravity) {
            MoveChipTo(*below, moving);
            return;
        }
        if (next && next->isDropping && !WaitCloses(*below)) {
            waitingBehind = below;
            Drop();  // wait in place behind the falling chip
            return;
        }
    }
    const float r = Engine::random().value();
    const bool slid = r > 0.5f ? (SlideFrom(self, moving, true) || SlideFrom(self, moving, false))
                               : (SlideFrom(self, moving, false) || SlideFrom(self, moving, true));
    if (slid) return;
    if (moving.isDropping) StartLanding();
}

bool GravityReactor::Slide(bool isLeft) {
    Cell* self = cell.Get();
    Chip* moving = self ? self->GetChip() : nullptr;
    return moving && SlideFrom(*self, *moving, isLeft);
}

bool GravityReactor::SlideFrom(Cell& self, Chip& moving, bool isLeft) {
    Cell* target = isLeft ? Neighbour<&DropNeighbourSides::belowLeft>(&self)
                          : Neighbour<&DropNeighbourSides::belowRight>(&self);
    if (!target) return false;
    const Chip* there = target->GetChip();
    const bool droppable = !there && !target->isFixed && target->isGravity;
    const bool fallingThere = there && there->isDropping;
    if (!droppable && !fallingThere) return false;
    // Cells of different drop directions can each be the other's diagonal (one dropping right below
    // and beside one dropping down): a chip would slide up into one and back down into the other
    // for ever, and the board never rest. Such a pair is slid down only.
    if (target->pos.y > self.pos.y && (Neighbour<&DropNeighbourSides::belowLeft>(target) == &self ||
                                       Neighbour<&DropNeighbourSides::belowRight>(target) == &self))
        return false;
    // Only now walk the column above: a full resting board never pays for it.
    const GravityReactor* targetReactor = target->gravityReactor.Get();
    if (targetReactor && targetReactor->IsShadowedCell()) return false;
    if (droppable) {
        moving.markOfDiagonalMove = isLeft ? -1 : +1;
        MoveChipTo(*target, moving);
    } else {
        if (WaitCloses(*target)) return false;
        waitingBehind = target;
        Drop();  // wait in place behind the chip falling there
    }
    return true;
}

void GravityReactor::MoveChipTo(Cell& target, Chip& moving) {
    // A chip in gravity belongs to exactly one cell: the one it leaves until now, the target after.
    QUORVANE_ASSERT(cell.Get() && cell->GetChip() == &moving && moving.curCell.Get() == cell.Get(),
                    "a falling chip leaves the cell that holds it and that it names");
    QUORVANE_ASSERT(!target.GetChip(), "a chip falls only into a cell without one");
    const bool wasDropping = moving.isDropping;
    target.SetChip(&moving);
    if (Cell* self = cell.Get()) self->ReleaseChip();
    GravityReactor* next = target.gravityReactor.Get();
    if (!next) return;
    if (wasDropping) {
        next->Drop();
    } else {
        next->StartRunDrop();
    }
}

void GravityReactor::StartRunDrop() {
    Cell* self = cell.Get();
    Chip* moving = self ? self->GetChip() : nullptr;
    if (!moving) return;
    moving->isDropping = true;
    const Cell* below = GetNearCellDropDown();
    const Chip* next = below ? below->GetChip() : nullptr;
    // A chip falling onto a moving column keeps pace with it.
    moving->dropSpeed = next ? std::max(next->dropSpeed, startVelocity) : startVelocity;
    Drop();
}

void GravityReactor::Drop() {
    dropRoutine_.Stop();
    // A stopped routine cannot clear this flag itself, and CheckDrop would refuse to run while it
    // stays set.
    isRunningDown = false;
    dropRoutine_ = StartRoutine(PlayDrop());
}

Routine GravityReactor::PlayDrop() {
    Cell* self = cell.Get();
    Chip* first = self ? self->GetChip() : nullptr;
    if (!first) co_return;
    chip = first;
    const Handle<Chip> moving = first;
    isRunningDown = true;

    // The direction is fixed at the start; the target is the cell wherever it is now (the chip is
    // its child, so a cell that moves carries the fall along).
    const Vec3 from = first->gameObject()->position();
    const Vec3 to = self->gameObject()->position();
    Vec3 dir{Sign(to.x - from.x), Sign(to.y - from.y), 0};
    const float length = dir.Length();
    if (length > 0) dir = dir * (1.0f / length);
    // The fall is animated downwards only. A chip that comes in sideways or from below (a cell
    // whose drop direction is not down hands it along) is put on its cell after a frame: moved
    // towards a cell it is already above, it would fly away for ever and the board never rest.
    const bool falls = dir.y < 0;

    // At least one frame passes, also for a chip that waits in place or moves without falling.
    // `at` and `target` are where the chip and the cell stand now: looked up once a frame (each is
    // a walk up the scene), at the frame's check, and used again for the next step.
    Vec3 at = from, target = to;
    for (;;) {
        Chip* current = moving.Get();
        GameObject* object = current ? current->gameObject() : nullptr;
        if (object && falls && at.y > target.y) {
            current->dropSpeed =
                std::min(current->dropSpeed + acceleration * Time::deltaTime(), limitDropSpeed);
            // The speed is in board units: a board shown larger falls as many cells per frame.
            const GameObject* board = self->gameObject()->parent();
            const float worldPerBoardUnit = board ? board->lossyScale().y : 1.0f;
            object->SetPosition(at + dir * (current->dropSpeed * Time::deltaTime() * worldPerBoardUnit));
        }
        co_await NextFrame();
        self = cell.Get();
        current = moving.Get();
        if (!self || !current || self->chip.Get() != current || !current->gameObject()->activeInHierarchy()) {
            // The chip was taken off this cell while it fell: nothing more to move.
            isRunningDown = false;
            co_return;
        }
        at = current->gameObject()->position();
        target = self->gameObject()->position();
        if (!falls || at.y <= target.y) break;
    }
    moving.Get()->gameObject()->SetLocalPosition({0, 0, 0});
    isRunningDown = false;
    CheckDrop();
}

void GravityReactor::StartLanding() {
    StartRoutine(ProcessDropping());
}

Routine GravityReactor::ProcessDropping() {
    Cell* self = cell.Get();
    Chip* landed = self ? self->GetChip() : nullptr;
    if (!landed) co_return;
    const Handle<Chip> landedChip = landed;
    landed->gameObject()->SetLocalPosition({0, 0, 0});
    // The flag is cleared before the wait, so chips that land in the same frame all count as
    // resting when the first of them is analysed.
    landed->isDropping = false;
    landed->dropSpeed = startVelocity;
    co_await NextFrame();
    self = cell.Get();
    if (!self) co_return;
    BoardHandler* handler = self->boardHandler.Get();
    const MatchAnalyzer* analyzer = self->matchAnalyzer.Get();
    // A landing chip comes from no swap, so the origin passed is -1, -1, which lies outside the
    // board.
    if (handler && analyzer) handler->MatchSolution(analyzer->AnalyzeMatchSolution(-1, -1));
    // The match may have removed the chip that landed, so only one that is still active bounces.
    Chip* chipNow = landedChip.Get();
    if (chipNow && chipNow->gameObject()->activeInHierarchy()) chipNow->Bounce();
}

}  // namespace Quorvane
