// Bot runs play their games on several workers at once. Are forked worker processes still the
// faster choice now that engines can run side by side in one process? The same work both ways:
// each of J workers builds the scene of EngineFrameBench (200 objects with an Update, 50
// routines, 50 tweens) on an engine of its own and runs 3 000 frames of it, either on a thread
// of this process or in a forked child. The figure is frames per second of all workers together.
//
// Whole bot games cannot run on threads yet: the game's own links, tables and caches are still
// one per process. This measures the engine's part of a worker, the part the choice touches.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "BusyScene.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace {
using namespace Quorvane;

constexpr int kFrames = 3000;

// One worker's share: an engine of its own, current on the calling thread while it runs.
void RunWorker() {
    EngineInstance engine(std::make_unique<HeadlessBackend>());
    EngineScope scope(engine);
    QuorvaneBench::BuildBusyScene();
    for (int f = 0; f < kFrames; ++f) engine.RunFrame();
}

void BM_Workers_Threads(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w) threads.emplace_back(RunWorker);
        for (auto& t : threads) t.join();
    }
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * workers * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Workers_Threads)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Workers_Forks(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<pid_t> children;
        for (int w = 0; w < workers; ++w) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                RunWorker();
                ::_exit(0);
            }
            if (pid < 0) state.SkipWithError("fork failed");
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            if (pid > 0 && (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
                state.SkipWithError("a worker failed");
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * workers * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Workers_Forks)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
