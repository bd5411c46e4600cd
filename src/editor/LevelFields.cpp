/*
 * Turns the text of level fields into structs and back, one reader and one writer for each kind of
 * field. The readers cut the text by nested separators, "^" between sections, "-" between entries,
 * ":" between the parts of an entry, "," between cells and "." inside a position, and fill missing
 * parts with zero or empty text instead of failing. The writers put every part back, so a
 * shortened entry comes out in full form. Two further functions convert between a conveyor's step
 * letters and the cells it runs over. Nothing here keeps state between calls.
 */
#include "editor/LevelFields.h"

#include "board/document/LevelText.h"

namespace Quorvane::Editor {
namespace {

// The pieces of a field, none for an empty one (an empty field holds no entry).
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // Without this test an empty field could come back as one empty piece, and the readers would
    // make an entry out of it.
    if (text.empty()) return {};
    return LevelText::Split(text, separator);
}

// A number as the game reads one: 0 when it does not parse.
int32_t Number(std::string_view text) { return LevelText::NumberOrZero(text); }

// "3.4" gives column 3, row 4. A missing part is 0, so "3" gives 3.0 and an empty text gives 0.0;
// parts after the second are ignored.
DocPos Position(std::string_view text) {
    const auto xy = Split(text, '.');
    return {xy.size() > 0 ? Number(xy[0]) : 0, xy.size() > 1 ? Number(xy[1]) : 0};
}

std::string PositionText(DocPos p) {
    return std::to_string(p.column) + "." + std::to_string(p.row);
}

// Reads entries such as "1.2,2.2:0:3", which becomes the cells 1.2 and 2.2 with a = 0 and b = 3.
// An entry without cells still makes a group, so the number of groups equals the number of
// entries.
std::vector<CellGroup> ReadGroups(std::string_view value) {
    std::vector<CellGroup> groups;
    for (std::string_view entry : Split(value, '-')) {
        const auto fields = Split(entry, ':');
        CellGroup group;
        if (!fields.empty())
            for (std::string_view cell : Split(fields[0], ',')) group.cells.push_back(Position(cell));
        group.a = fields.size() > 1 ? Number(fields[1]) : 0;
        // A missing third part reads as 0, not as the 1 that a freshly made CellGroup holds.
        group.b = fields.size() > 2 ? Number(fields[2]) : 0;
        groups.push_back(std::move(group));
    }
    return groups;
}

// Writes both numbers even when they are 0, so "1.2" read and written again becomes "1.2:0:0".
std::string WriteGroups(const std::vector<CellGroup>& groups) {
    std::string text;
    for (const CellGroup& group : groups) {
        if (!text.empty()) text += "-";
        for (std::size_t i = 0; i < group.cells.size(); ++i) text += (i ? "," : "") + PositionText(group.cells[i]);
        text += ":" + std::to_string(group.a) + ":" + std::to_string(group.b);
    }
    return text;
}

// Joins the written items with "-" behind the key, giving for example "B=2.3:RRD-5.1:L". The
// separator depends on the text so far being non-empty, so `write` must return some text for each
// item; the callers' texts contain at least a ":".
template <class T, class F>
std::string Section(char key, const std::vector<T>& items, F write) {
    std::string text;
    for (const T& item : items) text += (text.empty() ? "" : "-") + write(item);
    return std::string(1, key) + "=" + text;
}

}  // namespace

// "BA.C1:20-YA:3" gives two goals, BA.C1 with 20 and YA with 3. The dot belongs to the code and is
// not split; a goal without a count gets 0.
std::vector<Goal> ReadGoals(std::string_view text) {
    std::vector<Goal> goals;
    for (std::string_view entry : Split(text, '-')) {
        const auto fields = Split(entry, ':');
        goals.push_back({fields.empty() ? std::string() : std::string(fields[0]),
                         fields.size() > 1 ? Number(fields[1]) : 0});
    }
    return goals;
}

std::string WriteGoals(const std::vector<Goal>& goals) {
    std::string text;
    for (const Goal& goal : goals) text += (text.empty() ? "" : "-") + goal.code + ":" + std::to_string(goal.count);
    return text;
}

DropWeights ReadDrop(std::string_view text) {
    DropWeights drop;
    const auto items = Split(text, ',');
    // The place in the list decides the meaning: items 0-5 are the colours, 6 and 7 the two
    // toy-mouse numbers. A short list leaves the rest at 0, and items from the ninth on are
    // ignored.
    for (std::size_t i = 0; i < items.size() && i < 8; ++i) {
        const int32_t value = Number(items[i]);
        if (i < 6) drop.colors[i] = value;
        if (i == 6) drop.maxToyMiceOnBoard = value;
        if (i == 7) drop.toyMouseWeight = value;
    }
    return drop;
}

// The result has eight numbers whatever the length of the text that was read.
std::string WriteDrop(const DropWeights& drop) {
    std::string text;
    for (int32_t weight : drop.colors) text += std::to_string(weight) + ",";
    return text + std::to_string(drop.maxToyMiceOnBoard) + "," + std::to_string(drop.toyMouseWeight);
}

// Only the first letter of a section selects its form, and the value is whatever follows the first
// "=". Entries of repeated B or R sections add up, while a later M section replaces the groups of
// an earlier one.
Decorations ReadSystem(std::string_view text) {
    Decorations system;
    for (std::string_view section : Split(text, '^')) {
        const std::size_t equals = section.find('=');
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : section.substr(equals + 1);
        const char key = section.empty() ? '\0' : section[0];
        if (key == 'B') {
            for (std::string_view entry : Split(value, '-')) {
                const auto fields = Split(entry, ':');
                system.conveyors.push_back({Position(fields.empty() ? std::string_view() : fields[0]),
                                            fields.size() > 1 ? std::string(fields[1]) : std::string()});
            }
        } else if (key == 'R') {
            for (std::string_view entry : Split(value, '-')) {
                const auto fields = Split(entry, ':');
                RotatingSquare square;
                square.corner = Position(fields.empty() ? std::string_view() : fields[0]);
                // The text stores the direction inverted against the field: 0 or a missing part is
                // clockwise, any other number is not. WriteSystem writes 0 or 1.
                square.clockwise = (fields.size() > 1 ? Number(fields[1]) : 0) == 0;
                square.size = fields.size() > 2 ? Number(fields[2]) : 0;
                system.squares.push_back(square);
            }
        } else if (key == 'M') {
            system.movers = ReadGroups(value);
        } else {
            // Kept whole, key and "=" included, so that WriteSystem can put it back unchanged.
            system.otherSections.emplace_back(section);
        }
    }
    return system;
}

// The order is fixed as B, R, M and then the other sections, whatever order the text had when it
// was read. A kind with no items gets no section, so empty decorations give an empty text.
std::string WriteSystem(const Decorations& system) {
    std::vector<std::string> sections;
    if (!system.conveyors.empty())
        sections.push_back(Section('B', system.conveyors, [](const ConveyorPathText& path) {
            return PositionText(path.start) + ":" + path.steps;
        }));
    if (!system.squares.empty())
        sections.push_back(Section('R', system.squares, [](const RotatingSquare& square) {
            return PositionText(square.corner) + ":" + (square.clockwise ? "0" : "1") + ":" +
                   std::to_string(square.size);
        }));
    if (!system.movers.empty()) sections.push_back("M=" + WriteGroups(system.movers));
    for (const std::string& other : system.otherSections) sections.push_back(other);
    std::string text;
    for (const std::string& section : sections) text += (text.empty() ? "" : "^") + section;
    return text;
}

// Takes the groups from the sections that start with C and have a "=", and passes over the rest.
// Several such sections end up in one list, which WriteBiscuits writes as a single section.
std::vector<CellGroup> ReadBiscuits(std::string_view text) {
    std::vector<CellGroup> biscuits;
    for (std::string_view section : Split(text, '^')) {
        const std::size_t equals = section.find('=');
        if (section.empty() || section[0] != 'C' || equals == std::string_view::npos) continue;
        for (CellGroup& group : ReadGroups(section.substr(equals + 1))) biscuits.push_back(std::move(group));
    }
    return biscuits;
}

std::string WriteBiscuits(const std::vector<CellGroup>& biscuits) {
    return biscuits.empty() ? std::string() : "C=" + WriteGroups(biscuits);
}

// Starting at 2.3, "RRD" covers 2.3, 3.3, 4.3 and 4.4, one tile more than there are letters.
// "RDLU" from the same start covers four tiles, because the last step returns to the first.
std::vector<DocPos> ConveyorTiles(const ConveyorPathText& path) {
    std::vector<DocPos> tiles{path.start};
    DocPos at = path.start;
    for (char letter : path.steps) {
        if (letter == 'R') ++at.column;
        if (letter == 'L') --at.column;
        if (letter == 'U') --at.row;  // up on screen is towards the top row
        if (letter == 'D') ++at.row;
        // Stops before the first tile is added a second time; letters after this point are not
        // walked.
        if (at == path.start) return tiles;  // a closed loop
        tiles.push_back(at);
    }
    return tiles;
}

// The cells 2.3, 3.3, 3.4 give "RD". For a loop the first cell must be repeated at the end, since
// the closing step is only found between two cells of the list. Fewer than two cells also give an
// empty text.
std::string StepsThrough(const std::vector<DocPos>& cells) {
    std::string steps;
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const int32_t dx = cells[i].column - cells[i - 1].column;
        const int32_t dy = cells[i].row - cells[i - 1].row;
        // A diagonal, a jump or the same cell twice fits none of the four cases and throws away
        // the letters gathered so far, so a caller gets a whole path or nothing.
        if (dx == 1 && dy == 0) steps += 'R';
        else if (dx == -1 && dy == 0) steps += 'L';
        else if (dx == 0 && dy == -1) steps += 'U';
        else if (dx == 0 && dy == 1) steps += 'D';
        else return {};
    }
    return steps;
}

}  // namespace Quorvane::Editor
