// The board's per-frame walks and a refill, on the headless backend. CheckAllGravity and
// IsStableBoard run every frame of a level (and every stable wait asks the second), so a resting
// board must cost them no allocation at all; the refill is reported for scale.
//
// Every board here is a full 12 x 9 board of colour chips drawn from five colours (red to blue,
// equal weights, as most levels start), drawn without standing matches and left to settle; the
// refill's board has a generator on every column.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "backends/headless/HeadlessBackend.h"
#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/assets/BoardSound.h"
#include "board/assets/BoardTemplates.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/assets/TemplateStorage.h"
#include "board/document/LevelProperty.h"
#include "board/elements/Cell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "engine/Random.h"

namespace {
using namespace Quorvane;

// A level scene cut down to the board: templates, effect pool, storage, handler, level definition.
class BoardScene {
public:
    static constexpr const char* kLabel = "full 12x9, 5 colours";
    static constexpr uint64_t kSeed = 20261223;

    explicit BoardScene(bool generators) {
        Engine::Start(std::make_unique<HeadlessBackend>());
        BoardSound::enabled = false;
        BoardTemplates::Register();
        PoolManager::Create(SpawnStringIngameEffect::poolName);
        GameObject* root = GameObject::Create("Level");
        root->AddComponent<TemplateStorage>()->Configure(BoardTemplates::TemplateStorageItems());
        handler_ = root->AddComponent<BoardHandler>();
        IngameLink::levelProperty = &level_;

        PacketGameInfo info;
        info.move_cnt = 20;
        info.clear_condition = "BA.C1:10";
        info.drop_data = "20,20,20,20,20,0,0,0";
        std::string board;
        for (int x = 0; x < Board::width; ++x)
            for (int r = 0; r < Board::height; ++r) {
                if (!board.empty()) board += '-';
                board += (generators && r == 0) ? "TA.S1:BA" : "TA:BA";
            }
        info.board_data = board;
        level_.SetLevelProperty(info);
        boardData_ = info.board_data;
        Rebuild();
    }
    ~BoardScene() {
        IngameLink::levelProperty = nullptr;
        Engine::Shutdown();
        BoardSound::enabled = true;
    }

    BoardHandler& handler() { return *handler_.Get(); }

    // The board as it first came: the same draws from the same seed, settled.
    void Rebuild() {
        Engine::random().Seed(kSeed);
        handler_->RemoveBoard();
        handler_->CreateBoard(boardData_);
        Settle();
    }

    // One level frame: the main loop's gravity pass, then the engine frame.
    void Frame() {
        handler_->CheckAllGravity();
        Engine::RunFrame();
    }
    // Frames until the board has been still for three frames; the number of frames it took.
    int Settle() {
        int frames = 0, still = 0;
        while (still < 3 && frames < 5000) {
            Frame();
            ++frames;
            still = handler_->IsStableBoard() ? still + 1 : 0;
        }
        return frames;
    }

private:
    LevelProperty level_;
    Handle<BoardHandler> handler_;
    std::string boardData_;
};

// Whether every cell of the block holds only a colour chip at rest, so that a burst pops nine.
bool BlockOfColourChips(BoardHandler& handler, int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const Cell* cell = handler.GetCell(x, y);
            if (!cell || !cell->IsThereOnlyColorChip() || !cell->IsMatchable()) return false;
        }
    return true;
}

void ReportAllocations(benchmark::State& state, long long before, long long iterations) {
    state.counters["allocs_per_iter"] =
        static_cast<double>(QuorvaneBench::g_allocations.load() - before) / static_cast<double>(iterations);
}

void BM_CheckAllGravity_FullRestingBoard(benchmark::State& state) {
    BoardScene scene(false);
    scene.handler().CheckAllGravity();  // warm up
    const long long before = QuorvaneBench::g_allocations.load();
    long long iterations = 0;
    for (auto _ : state) {
        scene.handler().CheckAllGravity();
        ++iterations;
    }
    ReportAllocations(state, before, iterations);
    state.counters["stable"] = scene.handler().IsStableBoard() ? 1 : 0;
    state.SetLabel(BoardScene::kLabel);
}
BENCHMARK(BM_CheckAllGravity_FullRestingBoard)->Unit(benchmark::kMicrosecond);

void BM_IsStableBoard_FullRestingBoard(benchmark::State& state) {
    BoardScene scene(false);
    const long long before = QuorvaneBench::g_allocations.load();
    long long iterations = 0;
    bool stable = true;
    for (auto _ : state) {
        stable = scene.handler().IsStableBoard() && stable;
        benchmark::DoNotOptimize(stable);
        ++iterations;
    }
    ReportAllocations(state, before, iterations);
    state.counters["stable"] = stable ? 1 : 0;
    state.SetLabel(BoardScene::kLabel);
}
BENCHMARK(BM_IsStableBoard_FullRestingBoard)->Unit(benchmark::kMicrosecond);

// Bursts the 3 x 3 block in the middle of a full 12 x 9 board with generators on every column and
// runs level frames until the board is still again (cascades included). The cascades leave special
// chips behind, which a burst does not pop the same way, so every iteration starts from the same
// freshly built board, made outside the timed part: each one measures the same refill.
void BM_RefillAfter3x3Burst(benchmark::State& state) {
    BoardScene scene(true);
    long long allocations = 0, iterations = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Rebuild();
        if (!BlockOfColourChips(scene.handler(), 4, 3, 6, 5)) {
            state.SkipWithError("the block to burst does not hold nine colour chips");
            break;
        }
        const long long before = QuorvaneBench::g_allocations.load();
        state.ResumeTiming();
        for (int x = 4; x <= 6; ++x)
            for (int y = 3; y <= 5; ++y)
                scene.handler().BurstCell(scene.handler().GetCell(x, y), false, Side::Null, false);
        frames += scene.Settle();
        allocations += QuorvaneBench::g_allocations.load() - before;
        ++iterations;
    }
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(iterations);
    state.counters["frames_per_refill"] = static_cast<double>(frames) / static_cast<double>(iterations);
    state.SetLabel(BoardScene::kLabel);
}
BENCHMARK(BM_RefillAfter3x3Burst)->Unit(benchmark::kMillisecond);

}  // namespace
