/*
 * Turns the system_data text into conveyor, rotation and movement records. ParseSystemData sorts
 * the sections by kind and hands each value to one reader, which appends to the shared SystemData,
 * so repeated sections of a kind add up. The readers keep positions in document rows for their
 * messages and convert them with ToBoard for the stored records. Several faults are reported
 * without dropping the record, so the result can hold out-of-range values.
 */
#include "board/document/SystemDataParser.h"

#include <algorithm>
#include <utility>

#include "board/document/LevelPositions.h"
#include "board/document/LevelText.h"

namespace Quorvane {
namespace {

using LevelPositions::ErrorSite;
constexpr const char* kField = "system_data";

bool IsStepLetter(char c) {
    return c == 'R' || c == 'L' || c == 'U' || c == 'D';
}

// A path may pass each tile once, and an open path's first tile takes its contents from the last
// one through the portal: with the last tile diagonally next to the first the belt there would
// have no picture. (A closed loop always ends one straight step from its start.)
void CheckPathShape(const ConveyorPath& records, const ErrorSite& site, BoardPosition docStart,
                    DocumentProblems* problems) {
    // Each tile keeps its index along the path, because sorting loses the order and the message
    // names both visits.
    std::vector<std::pair<BoardPosition, size_t>> tiles;
    tiles.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) tiles.emplace_back(records[i].Cur(), i);
    // Equal tiles end up side by side, the earlier visit first, so comparing neighbours finds a
    // repeat. From (0, 0), "RXR" gives (0, 0), (1, 0), (1, 0), (2, 0): X moves nothing, and tiles
    // 1 and 2 are reported.
    std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
        if (a.first.x != b.first.x) return a.first.x < b.first.x;
        if (a.first.y != b.first.y) return a.first.y < b.first.y;
        return a.second < b.second;
    });
    for (size_t i = 1; i < tiles.size(); ++i) {
        if (tiles[i].first == tiles[i - 1].first) {
            LevelPositions::Report(problems, site,
                                   "the path visits the tile at " + LevelPositions::Describe(tiles[i].first) +
                                       " twice (tiles " + std::to_string(tiles[i - 1].second) + " and " +
                                       std::to_string(tiles[i].second) + ")",
                                   docStart);
            // One repeat is enough for a path; the diagonal test below is then skipped.
            return;
        }
    }
    // Needs at least one record; ReadConveyors drops empty paths before it calls this.
    const BoardPosition first = records.front().Cur();
    const BoardPosition last = records.back().Cur();
    // 64-bit: the lenient reading lets absurd positions through to here.
    const int64_t dx = int64_t{first.x} - last.x;
    const int64_t dy = int64_t{first.y} - last.y;
    // Both differences are 1 or -1 only for a diagonal neighbour: start (2, 2) and end (3, 1) give
    // dx -1 and dy 1.
    if (dx * dx == 1 && dy * dy == 1) {
        LevelPositions::Report(problems, site,
                               "the open path ends at " + LevelPositions::Describe(last) +
                                   ", diagonal to its start; end it on a straight neighbour, further away, "
                                   "or back on the start to close the loop",
                               docStart);
    }
}

void ReadConveyors(std::string_view value, SystemData& data, DocumentProblems* problems) {
    for (const std::string_view path : LevelText::Split(value, '-')) {
        // The number is the index the path will get in data.conveyors, running on across B
        // sections. A path that gives no records is not stored, so the next one takes the same
        // number.
        const ErrorSite site{kField, "conveyor path", static_cast<int32_t>(data.conveyors.size())};
        const auto parts = LevelText::Split(path, ':');
        if (problems && parts.size() != 2) {
            LevelPositions::Report(problems, site, LevelText::Quote(path) + " is not X.Y:STEPS");
        }
        const BoardPosition docStart = LevelPositions::ReadDocumentPosition(parts[0], problems, site);
        // A path without ":" gets empty steps, so it is reported below and then yields no records.
        // Parts after the second are ignored.
        const std::string_view steps = parts.size() > 1 ? parts[1] : std::string_view();
        if (steps.empty()) {
            LevelPositions::Report(problems, site, "the path has no steps", docStart);
        }
        // This scan serves only the messages; BuildConveyorPath copes with odd letters itself
        // through ConveyorStepOf.
        for (size_t i = 0; problems && i < steps.size(); ++i) {
            if (!IsStepLetter(steps[i])) {
                LevelPositions::Warn(problems, site,
                                     "step " + std::to_string(i) + " " + LevelText::Quote(steps.substr(i, 1)) +
                                         " is not R, L, U or D; read as a step of zero",
                                     docStart);
            }
        }

        ConveyorPath records = BuildConveyorPath(LevelPositions::ToBoard(docStart), steps);
        if (records.empty()) continue;  // nothing the board could build

        if (problems) CheckPathShape(records, site, docStart, problems);
        data.conveyors.push_back(std::move(records));
    }
}

void ReadRotations(std::string_view value, SystemData& data, DocumentProblems* problems) {
    for (const std::string_view square : LevelText::Split(value, '-')) {
        const ErrorSite site{kField, "rotating square", static_cast<int32_t>(data.rotations.size())};
        const auto parts = LevelText::Split(square, ':');
        if (parts.size() != 3) {
            LevelPositions::Report(problems, site, LevelText::Quote(square) + " is not X.Y:D:S");
            // Too few fields end the record here, but extra ones do not: "1.2:0:3:9" is reported,
            // then read by its first three fields.
            if (parts.size() < 3) continue;
        }
        const BoardPosition doc = LevelPositions::ReadDocumentPosition(parts[0], problems, site);
        const int32_t d = LevelPositions::ReadNumberField(parts[1], "direction", problems, site, doc);
        const int32_t size = LevelPositions::ReadNumberField(parts[2], "size", problems, site, doc);
        if (size < 1) {
            LevelPositions::Report(problems, site, "size " + std::to_string(size) + " is less than one cell",
                                   doc);
        }
        const BoardPosition pos = LevelPositions::ToBoard(doc);
        // A size below 1 was reported above but is stored all the same.
        data.rotations.push_back({pos.x, pos.y, d == 0, size});
    }
}

void ReadMovements(std::string_view value, SystemData& data, DocumentProblems* problems) {
    int32_t group = 0;
    for (const std::string_view text : LevelText::Split(value, '-')) {
        // One group can store several movements, so the vector's size cannot number groups as it
        // does for conveyors and squares. The counter starts again at 0 in each M section.
        const ErrorSite site{kField, "moving-cell group", group++};
        const auto record = LevelPositions::ReadPositionsRecord(text, "POSITIONS:DIR:DIST", "direction",
                                                                "distance", problems, site);
        if (!record) continue;
        const int32_t dir = record->a;
        const int32_t distance = record->b;
        if (dir < 0 || dir > 7) {
            LevelPositions::Report(problems, site,
                                   "direction " + std::to_string(dir) +
                                       " is not a side 0-7 (right, left, top, bottom, right-top, left-top, "
                                       "right-bottom, left-bottom)",
                                   record->first);
        }
        for (const BoardPosition doc : record->documentPositions) {
            const BoardPosition pos = LevelPositions::ToBoard(doc);
            // A direction outside 0-7 was reported but can still reach the stored Side, so code
            // that indexes by side must check the range first, as Cell's operator[] does.
            data.movements.push_back({pos.x, pos.y, static_cast<Side>(dir), distance});
        }
    }
}

}  // namespace

// Each record holds the previous tile and its own. The first tile's predecessor is known only when
// the walk ends, so it starts as the tile itself and is patched last. From (2, 3), "RR" gives (2,
// 3), (3, 3), (4, 3), the first fed from (4, 3). From (0, 0), "RULD" returns to its start and
// gives four records, the first fed from (0, 1).
ConveyorPath BuildConveyorPath(BoardPosition first, std::string_view steps) {
    ConveyorPath records;
    if (steps.empty()) return records;
    // The extra place is for the end tile of an open path.
    records.reserve(steps.size() + 1);
    BoardPosition cur = first;
    BoardPosition prev = cur;
    for (const char letter : steps) {
        records.push_back({prev.x, prev.y, cur.x, cur.y});
        prev = cur;
        const BoardPosition step = ConveyorStepOf(letter);
        cur = {LevelText::SaturatingAdd(cur.x, step.x), LevelText::SaturatingAdd(cur.y, step.y)};
    }
    // cur is now one step past the last appended tile.
    const BoardPosition last = prev;
    // Only the end of the walk is compared with the start; crossing the start midway does not
    // close the loop.
    if (cur == records.front().Cur()) {
        records.front().prevX = last.x;
        records.front().prevY = last.y;
    } else {
        records.front().prevX = cur.x;
        records.front().prevY = cur.y;
        records.push_back({last.x, last.y, cur.x, cur.y});
    }
    return records;
}

SystemData ParseSystemData(std::string_view text, DocumentProblems* problems) {
    SystemData data;
    if (text.empty()) return data;
    int32_t index = 0;
    for (const LevelText::Section& section : LevelText::SplitSections(text)) {
        const int32_t sectionIndex = index++;
        // Unknown kinds leave before the "=" test, so they go unreported, yet they have already
        // used up an index.
        const bool known = section.kind == 'B' || section.kind == 'R' || section.kind == 'M';
        if (!known) continue;
        if (!section.hasValue) {
            if (problems) {
                problems->Report({kField, "section", sectionIndex, -1, -1,
                                  LevelText::Quote(section.text) + " has no \"=\" before its records"});
            }
            continue;
        }
        switch (section.kind) {
            case 'B':
                ReadConveyors(section.value, data, problems);
                break;
            case 'R':
                ReadRotations(section.value, data, problems);
                break;
            // Only M is left here. A new kind needs its own case as well as a place in `known`, or
            // it would be read as movements.
            default:
                ReadMovements(section.value, data, problems);
                break;
        }
    }
    return data;
}

}  // namespace Quorvane
