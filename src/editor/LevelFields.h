#pragma once
// The small text languages of a level document's fields, in forms a designer edits: goals as a
// list, draw weights as numbers, conveyor paths as a first tile and its steps, rotating squares,
// groups of moving cells and of biscuits as their cells. Positions are as the document writes them
// (column, row counted from the top). Each form reads its text leniently and writes it canonically;
// the editor writes a field again only when it was edited, so unedited fields keep their text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::Editor {

struct DocPos {
    int32_t column = 0;
    int32_t row = 0;  // from the top
    friend bool operator==(const DocPos&, const DocPos&) = default;
};

// `clear_condition`: CODE ":" COUNT, separated by "-".
struct Goal {
    std::string code;  // "BA.C1", "YA", "BF", ...
    int32_t count = 0;
    friend bool operator==(const Goal&, const Goal&) = default;
};
std::vector<Goal> ReadGoals(std::string_view text);
std::string WriteGoals(const std::vector<Goal>& goals);

// `drop_data`: six colour weights (red first), toy mice at most on the board at once, toy-mouse weight.
struct DropWeights {
    int32_t colors[6] = {0, 0, 0, 0, 0, 0};
    int32_t maxToyMiceOnBoard = 0;
    int32_t toyMouseWeight = 0;
    friend bool operator==(const DropWeights&, const DropWeights&) = default;
};
DropWeights ReadDrop(std::string_view text);
std::string WriteDrop(const DropWeights& drop);

// `system_data` and `mission_data`.
struct ConveyorPathText {
    DocPos start;
    std::string steps;  // R L U D, one a step
    friend bool operator==(const ConveyorPathText&, const ConveyorPathText&) = default;
};
struct RotatingSquare {
    DocPos corner;  // top-left cell
    bool clockwise = true;
    int32_t size = 2;
    friend bool operator==(const RotatingSquare&, const RotatingSquare&) = default;
};
struct CellGroup {
    std::vector<DocPos> cells;
    int32_t a = 0;  // moving cells: the Side of the first move; biscuits: 1 horizontal, else vertical
    int32_t b = 1;  // moving cells: cells per move; biscuits: magnification
    friend bool operator==(const CellGroup&, const CellGroup&) = default;
};
struct Decorations {
    std::vector<ConveyorPathText> conveyors;
    std::vector<RotatingSquare> squares;
    std::vector<CellGroup> movers;
    std::vector<std::string> otherSections;  // sections the game skips, kept as they are
    friend bool operator==(const Decorations&, const Decorations&) = default;
};
Decorations ReadSystem(std::string_view text);
std::string WriteSystem(const Decorations& system);
std::vector<CellGroup> ReadBiscuits(std::string_view text);
std::string WriteBiscuits(const std::vector<CellGroup>& biscuits);

// The tiles a conveyor path covers, first first, as the game lays them (an open path ends one step
// past its last letter).
std::vector<DocPos> ConveyorTiles(const ConveyorPathText& path);
// The letters that walk a chain of picked cells, each a straight neighbour of the one before; empty
// when two picked cells in a row are not neighbours. A chain that ends on its first cell is a loop.
std::string StepsThrough(const std::vector<DocPos>& cells);

}  // namespace Quorvane::Editor
