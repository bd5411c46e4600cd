#pragma once
// One bot game, as the statistics need it and as a worker process reports it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvane::App {

// One game as the summary needs it.
struct GameResult {
    uint64_t seed = 0;
    bool won = false;
    int32_t movesLeft = 0;
    std::vector<std::pair<std::string, int32_t>> goalsLeft;  // BoardIngredient name -> count, in goal order
    int64_t frames = 0;                                      // frames the game simulated
    double seconds = 0;                                      // wall-clock seconds the worker spent on it
    std::string error;  // not empty: the game could not be played to its end

    friend bool operator==(const GameResult&, const GameResult&) = default;
};

}  // namespace Quorvane::App
