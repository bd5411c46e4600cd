#pragma once
// A player that needs no script: on a still board it lists the moves the hint search finds
// (FindSolutions) and picks one, which the headless run then plays through the real input path as
// script commands (a swap, or two taps on a firework).
//
//   random   every listed move is equally likely
//   greedy   the move whose trial makes the largest match (a line of four, a square, an L or a
//            line of five are the matches that leave a special chip); among equals, the one whose
//            two cells together match the most chips; remaining ties by lot
//   smart    the move that does the most for the level's open goals (BotGoalScore.h: goal items
//            hit, obstacles on goal cells, special chips made or fired, toy mice brought nearer
//            the bottom); among equals, greedy's order; remaining ties by lot
//
// The bot draws its lots from a generator of its own, seeded from the run's seed, so the game's
// own draws are the same as when the bot's moves are replayed from a script.
//
// What a solution of the search means as a move: a solution found on cell (x, y) with its origin
// elsewhere is the swap of the two cells, dragged from the origin onto (x, y) unless the game takes
// it only the other way round (the pairing table is ordered; a toy ball dragged rolls); a solution
// of a cell against itself is a move for a firework, which is tapped twice, and for a toy ball,
// which is dragged onto a neighbour (a match already standing falls by itself, and the rainbow
// yarn is moved by the swaps the search also lists).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/BotStrategy.h"
#include "app/headless/Script.h"
#include "board/model/Solution.h"
#include "engine/Random.h"

namespace Quorvane {

class BoardHandler;

namespace App {


struct BotMove {
    enum class Kind { Swap, Fire };
    Kind kind = Kind::Swap;
    int32_t x1 = 0, y1 = 0;  // the cell touched first
    int32_t x2 = 0, y2 = 0;  // the cell dragged onto (Fire: the same cell)
    int32_t largest = 0;     // the largest count among the move's trial solutions
    int32_t total = 0;       // the counts of both cells together
    int32_t goalScore = 0;   // what it does for the level's goals (smart only)

    bool SameAction(const BotMove& other) const {
        return kind == other.kind && x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
    // The script commands that play it: "swap X1 Y1 X2 Y2", or "tap X Y" twice.
    std::vector<ScriptCommand> Commands() const;
    // The commands as script text, one a line.
    std::string ScriptText() const;
};

// The distinct moves the solutions describe, in the order they are first found. A swap found from
// both of its cells is one move, whose direction is that of its larger solution (the first one on
// equal counts); `board` tells fireworks from other chips.
std::vector<BotMove> ListMoves(const BoardHandler& board, const std::vector<Solution>& solutions);

class Bot {
public:
    Bot(BotStrategy strategy, uint64_t seed);

    // A move on the board as it is now, or nothing when no move is left that the game has not
    // refused since the last turn.
    std::optional<BotMove> Choose(BoardHandler& board);
    // The game took no move for the last chosen one (a swap back, a pair it does not list): it is
    // not chosen again until a turn has ended.
    void Refused(const BotMove& move) { refused_.push_back(move); }
    void TurnEnded() { refused_.clear(); }

    BotStrategy strategy() const { return strategy_; }

    // The bot's generator's seed for a run's seed.
    static uint64_t SeedFor(uint64_t runSeed) { return runSeed ^ 0xB07B07B07ull; }

private:
    BotStrategy strategy_;
    Random random_;
    std::vector<Solution> solutions_;  // reused between choices
    std::vector<BotMove> refused_;
};

}  // namespace App
}  // namespace Quorvane
