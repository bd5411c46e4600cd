// One engine frame on the headless backend, without drawing. Reports heap allocations per frame
// once the scene has settled.
//   BM_EngineFrame                    200 live objects, each with an Update; 50 running routines
//                                     and 50 tweens
//   BM_EngineFrame_Objects50Busy/N    N live objects (cells with a picture each, half of them
//                                     nested one deeper), of which 50 have an Update; nothing
//                                     else runs. The cost should follow the 50, not N: 200 and
//                                     2 000 should cost about the same.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BusyScene.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace {
using namespace Quorvane;

using QuorvaneBench::Spinner;

// Lets the scene settle for two seconds of frames (buffers grown, routines and tweens under way),
// then times one frame per iteration, with the heap allocations per frame and the live objects.
void MeasureFrames(benchmark::State& state) {
    for (int i = 0; i < 120; ++i) Engine::RunFrame();
    const long long before = QuorvaneBench::g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        Engine::RunFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(QuorvaneBench::g_allocations.load() - before) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(Object::LiveCount());
}

void BM_EngineFrame(benchmark::State& state) {
    Engine::Start(std::make_unique<HeadlessBackend>());
    QuorvaneBench::BuildBusyScene();
    MeasureFrames(state);
    state.counters["routines"] = static_cast<double>(Routines::Count());
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    Engine::Shutdown();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

struct Idle : Component {
    int frames = 0;
};

void BM_EngineFrame_Objects50Busy(benchmark::State& state) {
    Engine::Start(std::make_unique<HeadlessBackend>());
    GameObject* board = GameObject::Create("board");
    const int objects = static_cast<int>(state.range(0));
    const int half = objects / 2;
    const int every = (objects - 1) / 50;  // 50 of them with an Update
    for (int i = 0; i < objects - 1; ++i) {
        GameObject* cell = GameObject::Create(
            "cell", i < half ? board : board->GetChild(static_cast<std::size_t>(i % half)));
        cell->AddComponent<SpriteRenderer>()->sprite = "Tile";
        cell->AddComponent<Idle>();
        if (i % every == 0 && i / every < 50) cell->AddComponent<Spinner>();
    }
    MeasureFrames(state);
    int busy = 0;
    for (std::size_t i = 0; i < board->childCount(); ++i) {
        GameObject* cell = board->GetChild(i);
        busy += cell->GetComponent<Spinner>() ? 1 : 0;
        for (std::size_t j = 0; j < cell->childCount(); ++j)
            busy += cell->GetChild(j)->GetComponent<Spinner>() ? 1 : 0;
    }
    state.counters["with_update"] = busy;
    Engine::Shutdown();
}
BENCHMARK(BM_EngineFrame_Objects50Busy)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
