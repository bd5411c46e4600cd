// The six fireworks. Bursts chain synchronously: a firework whose pattern reaches another fires it
// inside the same call, each guarded by its own cell's bursting status.
#include "play/chips/Firecracker.h"

#include "board/BoardHandler.h"
#include "board/BoardSound.h"
#include "board/Cell.h"
#include "board/SpawnStringIngameEffect.h"
#include "board/Utils.h"
#include "engine/GameObject.h"
#include "framework/WaitCache.h"
#include "play/chips/ChipSupport.h"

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
void BurstAt(BoardHandler& board, int32_t x, int32_t y, Side rollingDir) {
    board.BurstCell(x, y, false, rollingDir, true);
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
    BurstAt(*board, c.x, c.y, Side::Null);
    const int32_t length = vertical ? Board::height : Board::width;
    const Side forward = vertical ? Side::Top : Side::Right;
    const Side backward = vertical ? Side::Bottom : Side::Left;
    for (int32_t i = 1; i < length; ++i) {
        board = boardHandle.Get();
        if (!board) co_return;
        const BoardPosition ahead = {c.x + i * SideOffsetX(forward), c.y + i * SideOffsetY(forward)};
        const BoardPosition behind = {c.x + i * SideOffsetX(backward), c.y + i * SideOffsetY(backward)};
        BurstAt(*board, ahead.x, ahead.y, forward);
        BurstAt(*board, behind.x, behind.y, backward);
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
    BurstAt(*board, c.x, c.y, Side::Null);
    if (radius == 1) {
        for (Side side : Utils::straightSides)
            BurstAt(*board, c.x + SideOffsetX(side), c.y + SideOffsetY(side), Side::Null);
    } else {
        for (Side side : Utils::allSides)
            BurstAt(*board, c.x + SideOffsetX(side), c.y + SideOffsetY(side), Side::Null);
    }
    if (radius == 2) {
        for (Side side : Utils::straightSides)
            BurstAt(*board, c.x + 2 * SideOffsetX(side), c.y + 2 * SideOffsetY(side), Side::Null);
    }
    if (radius == 3) {
        // Two steps along each side and up to one across it, then three steps along it.
        for (Side side : Utils::straightSides) {
            const int32_t dx = SideOffsetX(side);
            const int32_t dy = SideOffsetY(side);
            for (int32_t j = -1; j <= 1; ++j)
                BurstAt(*board, c.x + 2 * dx + j * dy * dy, c.y + 2 * dy + j * dx * dx, Side::Null);
        }
        for (Side side : Utils::straightSides)
            BurstAt(*board, c.x + 3 * SideOffsetX(side), c.y + 3 * SideOffsetY(side), Side::Null);
    }
    if (Cell* own = self.Get()) own->SetStatusOfBursting(false);
    PowerUpReport::SetPowerUpGaugeValue(points);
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

void VerticalBomb::BurstSpecialChip() {
    FireLine(FiringCell(), true);
}

void RoundBomb::BurstSpecialChip() {
    Cell* cell = FiringCell();
    if (!cell || RemovedByOwnBurst(*cell)) return;
    BoardHandler* board = cell->boardHandler.Get();
    if (!board) return;
    const Handle<Cell> self = cell;
    const BoardPosition c = cell->pos;
    BoardSound::PlayEffect("pt_sfx_ingame_block_3x3_use");
    cell->SetStatusOfBursting(true);
    GameObject* effect = ChipSupport::SpawnOnCell(IngameEffectType::EffRoundBomb, *cell);
    const Handle<GameObject> effectHandle = effect;
    BurstAt(*board, c.x, c.y, Side::Null);
    // A toy ball around the bomb rolls away from it.
    for (Side side : Utils::allSides) BurstAt(*board, c.x + SideOffsetX(side), c.y + SideOffsetY(side), side);
    SpawnStringIngameEffect::Despawn(effectHandle.Get(), kRoundEffectSeconds);
    if (Cell* own = self.Get()) own->SetStatusOfBursting(false);
}

void Popper::BurstSpecialChip() {
    FireDiamond(FiringCell(), 1, powerUpPoints);
}

void PopperPack::BurstSpecialChip() {
    FireDiamond(FiringCell(), 2, powerUpPoints);
}

void RocketPack::BurstSpecialChip() {
    FireDiamond(FiringCell(), 3, powerUpPoints);
}

}  // namespace Quorvane
