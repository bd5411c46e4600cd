// The board's queries about colour and special chips, for the finale, the shuffle and the
// power-up.
#include <array>
#include <vector>

#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/elements/chips/SpecialChip.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace Quorvane {
namespace {

constexpr int32_t kColorChipDraws = 100;

}  // namespace

// When no cell is found, the position is (-1, -1), which GetCell turns into null, and the board
// stays unchanged. The colour chip is destroyed first so that the ball does not meet it in the
// cell.
void BoardHandler::MakePowerUp() {
    const BoardPosition pos = GetRandomPositionOfColorChip();
    Cell* cell = GetCell(pos);
    if (!cell) return;
    cell->DestroyChip();
    MakeElementOnBoard(BoardIngredient::RainbowBall, cell);
}

BoardPosition BoardHandler::GetRandomPositionOfColorChip() {
    // The keys of the cells that exist, so that each draw is uniform over the board's cells.
    std::array<int32_t, Board::maxCells> keys{};
    int32_t count = 0;
    // Packs the existing keys at the front: cells at keys 3, 7 and 20 give count 3, and holes
    // never use up a draw.
    for (int32_t key = 0; key < Board::maxCells; ++key)
        if (board.CellAtKey(key)) keys[static_cast<size_t>(count++)] = key;
    if (count == 0) return {-1, -1};
    // Draws may repeat a cell, so a miss does not prove that no colour chip exists: with one
    // suitable cell among 50, all 100 draws miss about 13% of the time.
    for (int32_t attempt = 0; attempt < kColorChipDraws; ++attempt) {
        const int32_t key = keys[static_cast<size_t>(Engine::random().Range(0, count))];
        const Cell* cell = board.CellAtKey(key);
        if (cell && cell->IsThereOnlyColorChip()) return cell->pos;
    }
    return {-1, -1};
}

std::vector<Handle<Cell>> BoardHandler::GetListCellIncludingOnlyColorChip() const {
    std::vector<Handle<Cell>> cells;
    for (const Handle<Cell>& handle : board.cells)
        if (const Cell* cell = handle.Get(); cell && cell->IsThereOnlyColorChip()) cells.push_back(handle);
    return cells;
}

std::vector<Handle<SpecialChip>> BoardHandler::GetRemainSpecialChips() const {
    std::vector<Handle<SpecialChip>> chips;
    for (const Handle<Cell>& handle : board.cells) {
        const Cell* cell = handle.Get();
        // An empty cell gives a null chip, which the cast passes on as null, so it is skipped like
        // an ordinary chip.
        if (auto* special = cell ? dynamic_cast<SpecialChip*>(cell->GetChip()) : nullptr)
            chips.push_back(special);
    }
    return chips;
}

}  // namespace Quorvane

namespace Quorvane {

void BoardHandler::NoteSpecialChipLeft(ObjectId chip, Cell* lastCell) {
    if (chip.IsNull() || !lastCell) return;
    specialChipsLeft_.push_back({chip, lastCell});
}

// Searches from the newest record back, so the latest cell wins if an id was noted twice. The
// result is also null once the recorded cell itself is gone.
Cell* BoardHandler::CellSpecialChipLeft(ObjectId chip) const {
    for (auto it = specialChipsLeft_.rbegin(); it != specialChipsLeft_.rend(); ++it)
        if (it->chip == chip) return it->lastCell.Get();
    return nullptr;
}

void BoardHandler::NoteRunStarted(const Chip& chip) {
    // Entries whose chip has gone without its end being noted are dropped here, so the list stays
    // as long as the runs under way.
    std::erase_if(runningChips_, [](const Handle<Chip>& each) { return !each.Get(); });
    runningChips_.push_back(&chip);
}

void BoardHandler::NoteRunEnded(ObjectId chip) {
    // One entry per run: a chip running twice keeps the other.
    for (auto it = runningChips_.begin(); it != runningChips_.end(); ++it) {
        if (it->id() == chip) {
            runningChips_.erase(it);
            return;
        }
    }
}

}  // namespace Quorvane
