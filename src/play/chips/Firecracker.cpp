// The six fireworks. Bursts chain synchronously: a firework whose pattern reaches another fires it
// inside the same call, each guarded by its own cell's bursting status.
#include "play/chips/Firecracker.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "framework/WaitCache.h"
#include "play/chips/ChipSupport.h"
#include "play/effects/SpecialChipLook.h"

namespace Quorvane {
namespace {

constexpr float kSweepStepSeconds = 0.04f;
constexpr float kSweepEffectSeconds = 1.0f;
constexpr float kRoundEffectSeconds = 0.45f;

// A firework reached while its cell is already bursting only takes the chip off the cell.
bool RemovedByOwnBurst(Cell& cell) {
    if (!cell.IsAlreadyBursting()) return false;
    cell.DestroyChip();
    return true;
}

// Bursts as the fireworks do: no knock on the neighbours, the highlight on the cell.
void BurstAt(BoardHandler& board, BoardPosition at, Side rollingDir) {
    board.BurstCell(at.x, at.y, false, rollingDir, true);
}

// How many cells the sweep's picture reaches each way: to the board's farther edge along the line.
int32_t ReachOnBoard(const BoardHandler& board, BoardPosition c, bool vertical) {
    int32_t reach = 1;
    for (const Handle<Cell>& handle : board.board.cells) {
        const Cell* cell = handle.Get();
        if (!cell) continue;
        const int32_t d = vertical ? std::abs(cell->pos.y - c.y) : std::abs(cell->pos.x - c.x);
        reach = std::max(reach, d);
    }
    return reach;
}

// The sweep of a line bomb. It belongs to the bomb's cell, not to the chip: the chip is removed in
// its first step (its own cell bursts while the status is set), and the sweep goes on without it.
// Every pass runs even when one side has left the board, so a sweep always lasts the same.
Routine LineSweep(Handle<Cell> origin, bool vertical) {
    Cell* cell = origin.Get();
    BoardHandler* board = cell ? cell->boardHandler.Get() : nullptr;
    if (!board) co_return;
    const Handle<BoardHandler> boardHandle = board;
    BoardSound::PlayEffect("pt_sfx_ingame_block_4x1_use");
    cell->SetStatusOfBursting(true);
    const Handle<GameObject> effect = ChipSupport::SpawnOnCell(
        vertical ? IngameEffectType::EffVerticalBomb : IngameEffectType::EffHorizontalBomb, *cell);
    const BoardPosition c = cell->pos;
    const int32_t length = vertical ? Board::height : Board::width;
    SpecialChipLook::LineSweep(effect.Get(), vertical, ReachOnBoard(*board, c, vertical),
                               static_cast<float>(length - 1) * kSweepStepSeconds);
    BurstAt(*board, c, Side::Null);
    const Side forward = vertical ? Side::Top : Side::Right;
    const Side backward = vertical ? Side::Bottom : Side::Left;
    for (int32_t i = 1; i < length; ++i) {
        board = boardHandle.Get();
        if (!board) co_return;
        BurstAt(*board, c + i * SideOffset(forward), forward);
        BurstAt(*board, c + i * SideOffset(backward), backward);
        co_await WaitCache::WaitSeconds(kSweepStepSeconds);
    }
    SpawnStringIngameEffect::Despawn(effect.Get(), kSweepEffectSeconds);
    if (Cell* self = origin.Get()) self->SetStatusOfBursting(false);
}

void FireLine(Cell* cell, bool vertical) {
    if (!cell || RemovedByOwnBurst(*cell)) return;
    cell->StartRoutine(LineSweep(cell, vertical));
}

// The diamond of the cells within `radius` (1 to 3) steps: its own cell, the ring of one step (the
// straight sides for radius 1, all eight for more), then the cells further out, side by side.
void FireDiamond(Cell* cell, int32_t radius, int32_t points) {
    if (!cell || RemovedByOwnBurst(*cell)) return;
    BoardHandler* board = cell->boardHandler.Get();
    if (!board) return;
    const Handle<Cell> self = cell;
    const BoardPosition c = cell->pos;
    cell->SetStatusOfBursting(true);
    SpecialChipLook::Firework(*cell, radius);
    // A toy ball hit by a diamond picks its own direction.
    const auto burst = [&](BoardPosition at) { BurstAt(*board, at, Side::Null); };
    burst(c);
    if (radius == 1) {
        for (Side side : Utils::straightSides) burst(c + SideOffset(side));
    } else {
        for (Side side : Utils::allSides) burst(c + SideOffset(side));
    }
    if (radius == 2) {
        for (Side side : Utils::straightSides) burst(c + 2 * SideOffset(side));
    }
    if (radius == 3) {
        // Two steps along each side and up to one across it, then three steps along it.
        for (Side side : Utils::straightSides) {
            const BoardPosition along = SideOffset(side);
            const BoardPosition across{along.y * along.y, along.x * along.x};
            for (int32_t j = -1; j <= 1; ++j) burst(c + 2 * along + j * across);
        }
        for (Side side : Utils::straightSides) burst(c + 3 * SideOffset(side));
    }
    if (Cell* own = self.Get()) own->SetStatusOfBursting(false);
    PowerUpReport::SetPowerUpGaugeValue(points);
}

void FireRound(Cell* cell) {
    if (!cell || RemovedByOwnBurst(*cell)) return;
    BoardHandler* board = cell->boardHandler.Get();
    if (!board) return;
    const Handle<Cell> self = cell;
    const BoardPosition c = cell->pos;
    BoardSound::PlayEffect("pt_sfx_ingame_block_3x3_use");
    cell->SetStatusOfBursting(true);
    const Handle<GameObject> effect = ChipSupport::SpawnOnCell(IngameEffectType::EffRoundBomb, *cell);
    SpecialChipLook::Ring(*cell);
    BurstAt(*board, c, Side::Null);
    // A toy ball around the bomb rolls away from it.
    for (Side side : Utils::allSides) BurstAt(*board, c + SideOffset(side), side);
    SpawnStringIngameEffect::Despawn(effect.Get(), kRoundEffectSeconds);
    if (Cell* own = self.Get()) own->SetStatusOfBursting(false);
}

}  // namespace

void Firecracker::Initialize(BoardIngredient type_, Cell* cell) {
    SpecialChip::Initialize(type_, cell);
    ChipSupport::PlaceOnCell(*this, cell);
    lastCell_ = cell;
}

void Firecracker::OnSpawned() {
    SpecialChip::OnSpawned();
    lastCell_.Reset();
}

Cell* Firecracker::FiringCell() {
    if (Cell* cell = curCell.Get()) lastCell_ = cell;
    return lastCell_.Get();
}

void HorizontalBomb::BurstSpecialChip() {
    FireLine(FiringCell(), false);
}

SpecialChip::FireAgainFrom HorizontalBomb::FiringAfterLeaving() const {
    return [](Cell* lastCell) { FireLine(lastCell, false); };
}

void VerticalBomb::BurstSpecialChip() {
    FireLine(FiringCell(), true);
}

SpecialChip::FireAgainFrom VerticalBomb::FiringAfterLeaving() const {
    return [](Cell* lastCell) { FireLine(lastCell, true); };
}

void RoundBomb::BurstSpecialChip() {
    FireRound(FiringCell());
}

SpecialChip::FireAgainFrom RoundBomb::FiringAfterLeaving() const {
    return FireRound;
}

void Popper::BurstSpecialChip() {
    FireDiamond(FiringCell(), 1, powerUpPoints);
}

SpecialChip::FireAgainFrom Popper::FiringAfterLeaving() const {
    return [](Cell* lastCell) { FireDiamond(lastCell, 1, powerUpPoints); };
}

void PopperPack::BurstSpecialChip() {
    FireDiamond(FiringCell(), 2, powerUpPoints);
}

SpecialChip::FireAgainFrom PopperPack::FiringAfterLeaving() const {
    return [](Cell* lastCell) { FireDiamond(lastCell, 2, powerUpPoints); };
}

void RocketPack::BurstSpecialChip() {
    FireDiamond(FiringCell(), 3, powerUpPoints);
}

SpecialChip::FireAgainFrom RocketPack::FiringAfterLeaving() const {
    return [](Cell* lastCell) { FireDiamond(lastCell, 3, powerUpPoints); };
}

}  // namespace Quorvane
