#pragma once
// What a move does for the level's goals, as the smart bot weighs it. The board is read as it
// stands (no trial play, no frame passes); the move's own solutions say which cells it bursts:
//
//   a match          its cells: goal-coloured chips, grass under them, jails over them; boxes
//                    next to them (a box cracks from a match beside it)
//   a special made   a line of four or a square, more for an L or T, most for a line of five
//   a special fired  the cells its pattern reaches, with the same goal items, every box hit
//                    directly, and the chips it clears
//   toy mice         each burst cell below a mouse in its column brings it one cell nearer the
//                    bottom, where the exits are
//
// Only goals still open count; items of a goal count at most up to what the goal still asks for,
// so a nearly met goal no longer draws every move to itself.
#include <cstdint>
#include <vector>

#include "board/model/Solution.h"

namespace Quorvane {

class BoardHandler;
class LevelProperty;

namespace App {

struct BotMove;

// Weights of one goal item and of the other things a move does.
struct BotGoalWeights {
    static constexpr int32_t goalItem = 10;    // a chip of a goal colour, a grass, jail or box level
    static constexpr int32_t mouseStep = 10;   // a mouse one cell nearer the bottom
    static constexpr int32_t special = 14;     // a line bomb, round bomb or toy ball made
    static constexpr int32_t rainbow = 30;     // a rainbow yarn made
    static constexpr int32_t fired = 4;        // a special chip fired (besides what its pattern hits)
    static constexpr int32_t clearedChip = 1;  // any chip cleared
};

// The score of `move`, whose solutions are among `solutions` (those found on its two cells);
// `level` may be null (no goals: only the chips and specials count).
int32_t GoalScore(const BoardHandler& board, const LevelProperty* level, const BotMove& move,
                  const std::vector<Solution>& solutions);

}  // namespace App
}  // namespace Quorvane
