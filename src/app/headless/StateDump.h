#pragma once
// The records of a headless trace that describe the game rather than an event: the state of the
// level (moves, flags, goals, every cell's slots) written on `dump` and at the end of a run, and
// the small records for sounds, popups, turns and the result. Each function only formats: the
// caller writes the record through its Trace, which adds the frame and the time.
//
//   {"event":"state","moves":12,"running":true,"stable":true,"timeScale":1,"combo":0,
//    "goals":{"RedChip":4},
//    "cells":[{"x":0,"y":0,"base":{"type":"RedChip"},"layered":null,"carpet":{"type":"GrassTile","level":1}},
//    ...], "holes":[{"x":3,"y":8}], "cursor":{"x":0,"y":0,"picked":false}}
//
// Cells are listed in the board's own order (columns from the left, each from the bottom row),
// holes likewise, within the level's columns and the board's nine rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/headless/Trace.h"
#include "board/model/BoardPosition.h"
#include "framework/SoundManager.h"

namespace Quorvane {

class BoardHandler;
class Element;
class LevelProperty;

namespace App {

// What a state record shows of the running level; read by the caller at the moment of the dump.
struct LevelStateView {
    const LevelProperty* level = nullptr;  // null: no moves, no goals
    const BoardHandler* board = nullptr;   // null: no cells, no holes
    int32_t columns = 0;                   // the level's columns (holes are looked for up to here)
    bool running = false;                  // the level accepts input
    bool stable = false;                   // IsStableBoard
    float timeScale = 1;
    int32_t combo = 0;
    // The one swap a guided move takes, while one is guided (written as "guided": [x1, y1, x2, y2]).
    std::optional<std::pair<BoardPosition, BoardPosition>> guided;
    // The keys' board cursor, once a key press has shown it: its cell and whether a chip is
    // picked. Absent before, so pointer play writes the records it always wrote.
    struct Cursor {
        int32_t x = 0, y = 0;
        bool picked = false;
    };
    std::optional<Cursor> cursor;
};

// One slot: null when empty, else {"type": ingredient name} with "level" for an obstacle.
Trace::Record SlotRecord(const Element* element);
// BoardIngredient name -> count still to collect (never below 0), in the document's goal order.
Trace::Record GoalsRecord(const LevelProperty& level);
// The fields of a "state" record (without "event", "frame" and "time").
Trace::Record StateRecord(const LevelStateView& view);

// The columns a board spans: one more than the largest x of any cell, 0 for an empty board.
int32_t BoardColumns(const BoardHandler& board);

// --- the event records' fields
Trace::Record SoundRecord(const SoundEvent& event);
Trace::Record PopupRecord(std::string_view popupName);
Trace::Record TurnRecord(int32_t movesLeft);

// How a run ended, for the last record: "cleared", "outOfMoves", "failed" or "running".
enum class RunOutcome { Running, Cleared, OutOfMoves, Failed };
std::string_view OutcomeName(RunOutcome outcome);
Trace::Record ResultRecord(RunOutcome outcome);

}  // namespace App
}  // namespace Quorvane
