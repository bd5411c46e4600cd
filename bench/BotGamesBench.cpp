// Whole bot games on the headless backend, one worker: the greedy bot plays a fixed set of seeds
// (1 to 4) to the end of the level, through the real input path, with every engine frame of the
// level scene. The figure is the frames simulated per second of one core.
//
// Levels (copies kept with the benchmark, so that a redesign of the shipped levels does not move
// the figures):
//   level9     the shipped level 9: 30 moves, a biscuit and toy-mouse goal, five colours
//   full12x9   every one of the 12 x 9 cells, generators on the top row, six colours, 25 moves
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/headless/HeadlessRun.h"
#include "board/document/LevelDocument.h"
#include "platform/Paths.h"

namespace {
using namespace Quorvane;

constexpr uint64_t kFirstSeed = 1;
constexpr uint64_t kGames = 4;

PacketGameInfo ReadLevel(const std::string& name) {
    std::ifstream file(std::string(QUORVANE_BENCH_LEVELS) + "/" + name + ".json");
    std::stringstream text;
    text << file.rdbuf();
    LevelDocumentResult result = ParseLevelDocument(text.str());
    return result ? result.Value().info : PacketGameInfo{};
}

void PlayBotGames(benchmark::State& state, const std::string& levelName) {
    // The game's sounds come from the source tree's content, wherever the benchmark is run
    // from: a game whose sounds are missing logs every one it plays.
    Paths::SetContentDirForTesting(QUORVANE_SOURCE_DATA);
    const PacketGameInfo level = ReadLevel(levelName);
    if (level.board_data.empty()) {
        state.SkipWithError(("cannot read the level " + levelName).c_str());
        return;
    }
    int64_t frames = 0, wins = 0, games = 0;
    for (auto _ : state) {
        for (uint64_t seed = kFirstSeed; seed < kFirstSeed + kGames; ++seed) {
            const App::GameResult game = App::PlayBotGame(level, App::BotStrategy::Greedy, seed);
            if (!game.error.empty()) state.SkipWithError(game.error.c_str());
            frames += game.frames;
            wins += game.won ? 1 : 0;
            ++games;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(games);
    state.counters["wins_per_game"] = static_cast<double>(wins) / static_cast<double>(games);
}

void BM_BotGames_Level9(benchmark::State& state) {
    PlayBotGames(state, "level9");
}
BENCHMARK(BM_BotGames_Level9)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BotGames_Full12x9(benchmark::State& state) {
    PlayBotGames(state, "full12x9");
}
BENCHMARK(BM_BotGames_Full12x9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
