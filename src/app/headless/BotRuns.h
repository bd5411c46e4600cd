#pragma once
// Many bot games at once: N games with the seeds seed, seed + 1, ... played by J worker processes
// (BotStatistics.h sums them up).
//
// Workers are fork()ed processes rather than threads because the game keeps process-wide state
// (the engine, the singletons, the sound and popup listeners): each worker plays its games one
// after another in its own copy of that state. Worker j plays the games j, j + J, j + 2J, ... and
// sends one JSON line per game back through a pipe; a worker that dies leaves its unplayed games
// as errors rather than hanging or losing the others.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/headless/GameResult.h"

namespace Quorvane::App {

// One JSON line per game, as the workers send it; decoding refuses what it cannot read.
std::string EncodeGameResult(const GameResult& result);
bool DecodeGameResult(const std::string& line, GameResult& out);

// Plays game i (seed firstSeed + i) for i in [0, runs) on `jobs` forked workers and returns the
// results in seed order. `play` runs in the worker; an exception it throws becomes that game's
// error. A worker that ends before sending all its games gives each missing one an error naming
// how the worker ended.
using PlayGame = std::function<GameResult(uint64_t seed)>;
std::vector<GameResult> RunInWorkers(int32_t runs, int32_t jobs, uint64_t firstSeed, const PlayGame& play);

}  // namespace Quorvane::App
