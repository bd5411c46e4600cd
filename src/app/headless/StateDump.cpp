/*
 * Turns a snapshot of the running level, and single events such as a sound or a turn, into JSON
 * records. StateRecord does the main work: it reads the LevelStateView, takes the goals from
 * GoalsRecord and walks the board grid once, sorting positions into cells and holes and passing
 * each cell's three slots to SlotRecord. Nothing is kept between calls. Trace::Record is an
 * ordered JSON type, so the order of the assignments is the order of the fields in the output.
 */
#include "app/headless/StateDump.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/document/LevelProperty.h"
#include "board/elements/Cell.h"
#include "board/elements/Element.h"
#include "board/elements/blocks/Block.h"
#include "board/model/BoardIngredient.h"

namespace Quorvane::App {

Trace::Record SlotRecord(const Element* element) {
    // A null pointer becomes a JSON null, so an empty slot still has its key in the cell's record.
    if (!element) return nullptr;
    Trace::Record slot;
    slot["type"] = std::string(ToString(element->type));
    // Only obstacles have levels worth reading; a chip's level would always be 0.
    if (const auto* block = dynamic_cast<const Block*>(element)) slot["level"] = block->curLevel;
    return slot;
}

Trace::Record GoalsRecord(const LevelProperty& level) {
    Trace::Record goals = Trace::Record::object();
    for (BoardIngredient type : level.ClearConditionOrder()) {
        const LevelGoal* goal = level.FindClearCondition(type);
        if (!goal) continue;
        // A goal can be overshot: a count of -2 is written as 0.
        goals[std::string(ToString(type))] = std::max<int32_t>(0, goal->conditionCount);
    }
    return goals;
}

int32_t BoardColumns(const BoardHandler& board) {
    // Scans from the rightmost column and stops at the first cell found: a last cell at x = 6
    // gives 7.
    for (int32_t x = Board::width - 1; x >= 0; --x)
        for (int32_t y = 0; y < Board::height; ++y)
            if (board.GetCell(x, y)) return x + 1;
    return 0;
}

Trace::Record StateRecord(const LevelStateView& view) {
    Trace::Record state;
    state["moves"] = view.level ? view.level->MoveCount() : 0;
    state["running"] = view.running;
    state["stable"] = view.stable;
    // Three decimals, like the times: the finale's float steps (x 1.08) would otherwise print
    // as long binary expansions that differ in the last digits between builds.
    state["timeScale"] = std::round(static_cast<double>(view.timeScale) * 1000.0) / 1000.0;
    // A scale of 1.1664 becomes 1166.4, rounds to 1166 and is written as 1.166.
    state["combo"] = view.combo;
    state["goals"] = view.level ? GoalsRecord(*view.level) : Trace::Record::object();
    Trace::Record cells = Trace::Record::array();
    Trace::Record holes = Trace::Record::array();
    if (view.board) {
        // The clamp limits only the search for holes; the loops cover the full board, so a cell
        // beyond the level's columns is still listed.
        const int32_t columns = std::clamp<int32_t>(view.columns, 0, Board::width);
        for (int32_t x = 0; x < Board::width; ++x) {
            for (int32_t y = 0; y < Board::height; ++y) {
                const Cell* cell = view.board->GetCell(x, y);
                if (!cell) {
                    // With 7 columns, a missing cell at x = 6 is a hole, while one at x = 7 lies
                    // outside the level and is left out.
                    if (x < columns) holes.push_back(Trace::Record{{"x", x}, {"y", y}});
                    continue;
                }
                Trace::Record record;
                record["x"] = x;
                record["y"] = y;
                record["base"] = SlotRecord(cell->SlotBase.Get());
                record["layered"] = SlotRecord(cell->SlotLayered.Get());
                record["carpet"] = SlotRecord(cell->SlotCarpet.Get());
                cells.push_back(std::move(record));
            }
        }
    }
    state["cells"] = std::move(cells);
    state["holes"] = std::move(holes);
    if (view.guided) {
        const auto& [a, b] = *view.guided;
        state["guided"] = Trace::Record::array({a.x, a.y, b.x, b.y});
    }
    if (view.cursor)
        state["cursor"] = Trace::Record{{"x", view.cursor->x}, {"y", view.cursor->y}, {"picked", view.cursor->picked}};
    return state;
}

Trace::Record SoundRecord(const SoundEvent& event) {
    return Trace::Record{{"kind", std::string(SoundEvent::KindName(event.kind))}, {"name", event.name}};
}

Trace::Record PopupRecord(std::string_view popupName) {
    return Trace::Record{{"name", std::string(popupName)}};
}

Trace::Record TurnRecord(int32_t movesLeft) {
    return Trace::Record{{"moves", movesLeft}};
}

std::string_view OutcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Cleared:
            return "cleared";
        case RunOutcome::OutOfMoves:
            return "outOfMoves";
        case RunOutcome::Failed:
            return "failed";
        // Running shares the return after the switch, which also covers a value outside the enum.
        case RunOutcome::Running:
            break;
    }
    return "running";
}

Trace::Record ResultRecord(RunOutcome outcome) {
    return Trace::Record{{"outcome", std::string(OutcomeName(outcome))}};
}

}  // namespace Quorvane::App
