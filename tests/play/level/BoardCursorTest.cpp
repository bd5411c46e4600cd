// Where an arrow takes the board cursor on a board with holes: the next cell that way, over the
// holes between, and nowhere when no cell lies that way.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "play/level/BoardCursor.h"

namespace Quorvane {
namespace {

// Row 3 on top, row 0 at the bottom; '.' is a hole, everything beyond the picture too.
const std::vector<std::string> kBoard = {
    "xx.x",
    "x..x",
    "....",
    "xx.x",
};

bool IsCell(BoardPosition p) {
    const int row = static_cast<int>(kBoard.size()) - 1 - p.y;
    if (p.x < 0 || p.y < 0 || row < 0 || p.x >= static_cast<int>(kBoard[0].size())) return false;
    return kBoard[static_cast<std::size_t>(row)][static_cast<std::size_t>(p.x)] == 'x';
}

TEST(BoardCursor, AnArrowSkipsHolesToTheNextCellThatWayOrStaysPut) {
    struct Case {
        BoardPosition from;
        int dx, dy;
        BoardPosition to;
    };
    const Case cases[] = {
        {{0, 0}, 1, 0, {1, 0}},   // a neighbour
        {{1, 0}, 1, 0, {3, 0}},   // over the hole at (2, 0)
        {{0, 0}, 0, 1, {0, 2}},   // over the empty row 1
        {{3, 0}, 0, 1, {3, 2}},   // the same on the right
        {{0, 2}, 1, 0, {3, 2}},   // over two holes
        {{1, 3}, 1, 0, {3, 3}},
        {{1, 0}, 0, 1, {1, 3}},   // over rows 1 and 2
        {{2, 0}, 1, 0, {3, 0}},   // from a hole (the start may be one)
        {{2, 0}, 0, 1, {2, 0}},   // only holes above
        {{3, 3}, 1, 0, {3, 3}},   // the edge of the picture: only holes beyond
        {{0, 3}, 0, 1, {0, 3}},   // the top row
        {{0, 0}, -1, 0, {0, 0}},  // the board's own edge
        {{1, 2}, 0, -1, {1, 0}},  // down from a hole, over row 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardCursor::Step(c.from, c.dx, c.dy, IsCell), c.to)
            << "from (" << c.from.x << ", " << c.from.y << ") by (" << c.dx << ", " << c.dy << ")";
}

}  // namespace
}  // namespace Quorvane
