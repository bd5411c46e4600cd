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

Cell* Neighbour(const Cell* cell, Side DropNeighbourSides::*which) {
    if (!cell) return nullptr;
    return (*cell)[NeighbourSidesOf(cell->dropDirection).*which];
}

}  // namespace

void GravityReactor::Awake() {
    cell = gameObject()->GetComponent<Cell>();
}

Cell* GravityReactor::GetNearCellDropDown() const {
    return Neighbour(cell.Get(), &DropNeighbourSides::below);
}
Cell* GravityReactor::GetNearCellDropUp() const {
    return Neighbour(cell.Get(), &DropNeighbourSides::above);
}
Cell* GravityReactor::GetNearCellDropLeft() const {
    return Neighbour(cell.Get(), &DropNeighbourSides::left);
}
Cell* GravityReactor::GetNearCellDropRight() const {
    return Neighbour(cell.Get(), &DropNeighbourSides::right);
}
Cell* GravityReactor::GetNearCellDropDownLeft() const {
    return Neighbour(cell.Get(), &DropNeighbourSides::belowLeft);
}
Cell* GravityReactor::GetNearCellDropDownRight() const {
    return Neighbour(cell.Get(), &DropNeighbourSides::belowRight);
}

bool GravityReactor::IsDroppableCell(const Cell* s) const {
    return s && !s->GetChip() && !s->isFixed && s->isGravity;
}

bool GravityReactor::IsShadowedCell() const {
    const Cell* self = cell.Get();
    if (!self) return false;
    if (self->generator.Get()) return true;
    const Cell* first = Neighbour(self, &DropNeighbourSides::above);
    const Cell* walk = first;
    // A walk longer than the board has gone round a closed loop of drop directions.
    for (int32_t steps = 0; walk && !walk->isFixed; ++steps) {
        if (walk->generator.Get() || walk->GetChip()) return true;
        walk = Neighbour(walk, &DropNeighbourSides::above);
        if (walk == first || steps > Board::maxCells) return true;
    }
    return false;
}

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

    Cell* below = Neighbour(self, &DropNeighbourSides::below);
    if (below) {
        const Chip* next = below->GetChip();
        if (!next && !below->isFixed && below->isGravity) {
            MoveChipTo(*below, *moving);
            return;
        }
        if (next && next->isDropping && !WaitCloses(*below)) {
            waitingBehind = below;
            Drop();  // wait in place behind the falling chip
            return;
        }
    }
    const float r = Engine::random().value();
    const bool slid = r > 0.5f ? (SlideFrom(*self, *moving, true) || SlideFrom(*self, *moving, false))
                               : (SlideFrom(*self, *moving, false) || SlideFrom(*self, *moving, true));
    if (slid) return;
    if (moving->isDropping) StartLanding();
}

bool GravityReactor::Slide(bool isLeft) {
    Cell* self = cell.Get();
    Chip* moving = self ? self->GetChip() : nullptr;
    return moving && SlideFrom(*self, *moving, isLeft);
}

bool GravityReactor::SlideFrom(Cell& self, Chip& moving, bool isLeft) {
    Cell* target = Neighbour(&self, isLeft ? &DropNeighbourSides::belowLeft : &DropNeighbourSides::belowRight);
    if (!target) return false;
    const Chip* there = target->GetChip();
    const bool droppable = !there && !target->isFixed && target->isGravity;
    const bool fallingThere = there && there->isDropping;
    if (!droppable && !fallingThere) return false;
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

    // At least one frame passes, also for a chip that waits in place or moves without falling.
    for (;;) {
        Chip* current = moving.Get();
        GameObject* object = current ? current->gameObject() : nullptr;
        if (object && object->position().y > self->gameObject()->position().y) {
            current->dropSpeed =
                std::min(current->dropSpeed + acceleration * Time::deltaTime(), limitDropSpeed);
            // The speed is in board units: a board shown larger falls as many cells per frame.
            const GameObject* board = self->gameObject()->parent();
            const float worldPerBoardUnit = board ? board->lossyScale().y : 1.0f;
            object->SetPosition(object->position() +
                                dir * (current->dropSpeed * Time::deltaTime() * worldPerBoardUnit));
        }
        co_await NextFrame();
        self = cell.Get();
        current = moving.Get();
        if (!self || !current || self->chip.Get() != current || !current->gameObject()->activeInHierarchy()) {
            // The chip was taken off this cell while it fell: nothing more to move.
            isRunningDown = false;
            co_return;
        }
        if (current->gameObject()->position().y <= self->gameObject()->position().y) break;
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
    landed->isDropping = false;
    landed->dropSpeed = startVelocity;
    co_await NextFrame();
    self = cell.Get();
    if (!self) co_return;
    BoardHandler* handler = self->boardHandler.Get();
    const MatchAnalyzer* analyzer = self->matchAnalyzer.Get();
    if (handler && analyzer) handler->MatchSolution(analyzer->AnalyzeMatchSolution(-1, -1));
    Chip* chipNow = landedChip.Get();
    if (chipNow && chipNow->gameObject()->activeInHierarchy()) chipNow->Bounce();
}

}  // namespace Quorvane
