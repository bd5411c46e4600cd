// The move search and the shuffle on a full 12 x 9 board, on the headless backend. FindSolutions runs
// for every hint and after every turn, and up to 1001 times within one frame while shuffling, so it
// must cost a few microseconds and allocate nothing but the list it returns; a shuffle that tries
// all 1001 rearrangements must still fit in one 60 fps frame (16.7 ms).
//
// The boards (each benchmark's label names its own):
//   full board     every one of the 12 x 9 cells holds a colour chip drawn from all six colours
//                  (equal weights), without standing matches, as a level starts
//   fruitless      free chips of four colours on every other cell, jailed chips of the two others
//                  between them (see BM_Shuffle_1001FruitlessRearrangements)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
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
#include "engine/Templates.h"
#include "play/hint/HintApi.h"
#include "play/hint/MoveSearch.h"

namespace {
using namespace Quorvane;

// A level scene cut down to the board, built from one token per cell (x outer, document rows top
// first inner).
class HintScene {
public:
    template <class TokenOf>
    explicit HintScene(TokenOf tokenOf) {
        Engine::Start(std::make_unique<HeadlessBackend>());
        BoardSound::enabled = false;
        BoardTemplates::Register();
        if (!Templates::Has("ToastMessageShuffle"))
            Templates::Register("ToastMessageShuffle", [](GameObject&) {});
        PoolManager::Create(SpawnStringIngameEffect::poolName);
        GameObject* root = GameObject::Create("Level");
        root_ = root;
        root->AddComponent<TemplateStorage>()->Configure(BoardTemplates::TemplateStorageItems());
        handler_ = root->AddComponent<BoardHandler>();
        hud_ = GameObject::Create("IngameUIManager");
        IngameLink::levelProperty = &level_;

        PacketGameInfo info;
        info.move_cnt = 20;
        info.clear_condition = "BA.C1:10";
        info.drop_data = "20,20,20,20,20,20,0,0";  // all six colours
        std::string board;
        for (int x = 0; x < Board::width; ++x) {
            for (int r = 0; r < Board::height; ++r) {
                if (!board.empty()) board += '-';
                board += tokenOf(x, r);
            }
        }
        info.board_data = board;
        level_.SetLevelProperty(info);
        boardData_ = info.board_data;
        handler_->CreateBoard(info.board_data);
        Engine::RunFrame();
    }
    ~HintScene() {
        IngameLink::levelProperty = nullptr;
        Engine::Shutdown();
        BoardSound::enabled = true;
    }

    BoardHandler& handler() { return *handler_.Get(); }
    GameObject& root() { return *root_.Get(); }
    Handle<GameObject> hud() const { return hud_; }

    // The board drawn again from the generator seeded with `seed`.
    void Redraw(uint64_t seed) {
        Engine::random().Seed(seed);
        handler_->RemoveBoard();
        handler_->CreateBoard(boardData_);
        Engine::RunFrame();
    }

private:
    std::string boardData_;
    LevelProperty level_;
    Handle<BoardHandler> handler_;
    Handle<GameObject> root_, hud_;
};

constexpr const char* kFullBoard = "full 12x9, 6 colours";
constexpr const char* kFruitlessBoard = "12x9, 4 free colours, 2 jailed";

// A full board of random colours, drawn without standing matches, as a level starts.
HintScene FullColourBoard() {
    return HintScene([](int, int) { return std::string("TA:BA"); });
}

// How many of the six colours the board shows: the figures are for all six.
int ColoursOn(BoardHandler& handler) {
    bool seen[kColorChipCount] = {};
    for (const Handle<Cell>& cell : handler.board.cells)
        if (const Cell* live = cell.Get(); live && live->GetChip() && IsColorChip(live->GetChip()->type))
            seen[ColorIndexOf(live->GetChip()->type)] = true;
    int count = 0;
    for (bool s : seen) count += s ? 1 : 0;
    return count;
}

// Free chips of four colours on every other cell, jailed chips of the two other colours between
// them: no line or square can ever mix the two sets and no free chip has a free neighbour to be
// swapped with, so the board has no move however its free chips are arranged.
HintScene FruitlessBoard() {
    return HintScene([](int x, int r) {
        static const char* const freeColours[] = {"TA:BA.C3", "TA:BA.C4", "TA:BA.C5", "TA:BA.C6"};
        static const char* const jailedColours[] = {"TA:BA.C1:LA", "TA:BA.C2:LA"};
        if ((x + r) % 2 == 0) return std::string(freeColours[(x + r / 2) % 4]);
        return std::string(jailedColours[(x / 2 + r) % 2]);
    });
}

// Runs `body` once per iteration and reports the heap allocations the iterations made, per
// iteration.
template <class Body>
void MeasureAllocations(benchmark::State& state, Body body) {
    const long long before = QuorvaneBench::g_allocations.load();
    long long iterations = 0;
    for (auto _ : state) {
        body();
        ++iterations;
    }
    state.counters["allocs_per_iter"] =
        static_cast<double>(QuorvaneBench::g_allocations.load() - before) / static_cast<double>(iterations);
}

// A search that fills one kept list, timed on the full board once the list has grown, with how
// many moves it lists.
template <class Search>
void MeasureListSearch(benchmark::State& state, Search search) {
    HintScene scene = FullColourBoard();
    std::vector<Solution> solutions;
    search(scene.handler(), solutions);  // the list grows once
    MeasureAllocations(state, [&] {
        search(scene.handler(), solutions);
        benchmark::DoNotOptimize(solutions.data());
    });
    state.counters["solutions"] = static_cast<double>(solutions.size());
    state.counters["colours"] = ColoursOn(scene.handler());
    state.SetLabel(kFullBoard);
}

// A yes-or-no move check timed on `scene`'s board (named by `board`), with the answer it gave.
template <class Ask>
void MeasureMoveCheck(benchmark::State& state, HintScene scene, const char* board, Ask ask) {
    bool any = false;
    MeasureAllocations(state, [&] {
        any = ask(scene.handler());
        benchmark::DoNotOptimize(any);
    });
    state.counters["any_move"] = any ? 1 : 0;
    state.counters["colours"] = ColoursOn(scene.handler());
    state.SetLabel(board);
}

void BM_FindSolutions_FullBoard(benchmark::State& state) {
    MeasureListSearch(state, [](BoardHandler& board, std::vector<Solution>& solutions) {
        FindSolutions(board, solutions);
    });
}
BENCHMARK(BM_FindSolutions_FullBoard)->Unit(benchmark::kMicrosecond);

// The form that returns a new list: its growth is all it allocates.
void BM_FindSolutions_FullBoard_NewList(benchmark::State& state) {
    HintScene scene = FullColourBoard();
    std::size_t found = 0;
    MeasureAllocations(state, [&] {
        const std::vector<Solution> solutions = FindSolutions(scene.handler());
        found = solutions.size();
        benchmark::DoNotOptimize(solutions.data());
    });
    state.counters["solutions"] = static_cast<double>(found);
    state.SetLabel(kFullBoard);
}
BENCHMARK(BM_FindSolutions_FullBoard_NewList)->Unit(benchmark::kMicrosecond);

// For scale: the same three passes as trial swaps on the live cells (FindTheSolution on every pair).
void BM_FindSolutions_FullBoard_LiveTrialSwaps(benchmark::State& state) {
    MeasureListSearch(state, [](BoardHandler& board, std::vector<Solution>& solutions) {
        solutions.clear();
        HintSearch::FindSolutionsLive(board, solutions);
    });
}
BENCHMARK(BM_FindSolutions_FullBoard_LiveTrialSwaps)->Unit(benchmark::kMicrosecond);

// The quick "is any move left?" check on the same board: the shuffle's check asks only that. It
// stops at the first move it finds and reads only the cells it has looked at.
void BM_HasAnyMove_FullBoard(benchmark::State& state) {
    MeasureMoveCheck(state, FullColourBoard(), kFullBoard,
                     [](BoardHandler& board) { return HasAnyMove(board); });
}
BENCHMARK(BM_HasAnyMove_FullBoard)->Unit(benchmark::kNanosecond);

// The same over 64 different full boards (seeds 1 to 64), each asked 1 024 times in turn: the
// figure for a random board rather than for one.
void BM_HasAnyMove_64FullBoards(benchmark::State& state) {
    HintScene scene = FullColourBoard();
    long long calls = 0, boards = 0, withMoves = 0;
    for (auto _ : state) {
        if ((calls & 1023) == 0) {
            state.PauseTiming();
            scene.Redraw(static_cast<uint64_t>(boards++ % 64 + 1));
            withMoves += HasAnyMove(scene.handler()) ? 1 : 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(HasAnyMove(scene.handler()));
        ++calls;
    }
    state.counters["boards_with_a_move"] =
        static_cast<double>(withMoves) / static_cast<double>(boards);  // of those asked
    state.SetLabel(kFullBoard);
}
BENCHMARK(BM_HasAnyMove_64FullBoards)->Unit(benchmark::kNanosecond);

// The two ways the check can answer, each on its own (HasAnyMove takes the faster).
void BM_HasAnyMove_FullBoard_ByCells(benchmark::State& state) {
    MeasureMoveCheck(state, FullColourBoard(), kFullBoard,
                     [](BoardHandler& board) { return HintSearch::HasAnyMoveByCells(board); });
}
BENCHMARK(BM_HasAnyMove_FullBoard_ByCells)->Unit(benchmark::kNanosecond);
void BM_HasAnyMove_FullBoard_ByPlanes(benchmark::State& state) {
    MeasureMoveCheck(state, FullColourBoard(), kFullBoard,
                     [](BoardHandler& board) { return HintSearch::HasAnyMoveByPlanes(board); });
}
BENCHMARK(BM_HasAnyMove_FullBoard_ByPlanes)->Unit(benchmark::kNanosecond);
void BM_HasAnyMove_NoMoveLeft_ByCells(benchmark::State& state) {
    MeasureMoveCheck(state, FruitlessBoard(), kFruitlessBoard,
                     [](BoardHandler& board) { return HintSearch::HasAnyMoveByCells(board); });
}
BENCHMARK(BM_HasAnyMove_NoMoveLeft_ByCells)->Unit(benchmark::kNanosecond);
void BM_HasAnyMove_NoMoveLeft_ByPlanes(benchmark::State& state) {
    MeasureMoveCheck(state, FruitlessBoard(), kFruitlessBoard,
                     [](BoardHandler& board) { return HintSearch::HasAnyMoveByPlanes(board); });
}
BENCHMARK(BM_HasAnyMove_NoMoveLeft_ByPlanes)->Unit(benchmark::kNanosecond);

// For scale: the same question through a copy of the whole board (the way the shuffle's
// rearrangements are searched).
void BM_HasAnyMove_FullBoard_BoardCopy(benchmark::State& state) {
    MeasureMoveCheck(state, FullColourBoard(), kFullBoard, [](BoardHandler& board) {
        HintSearch::MoveSearch search;
        return search.Read(board) && search.HasAnyMove();
    });
}
BENCHMARK(BM_HasAnyMove_FullBoard_BoardCopy)->Unit(benchmark::kNanosecond);

// The slowest answer: a board without a move, where every cell is read and every trial made.
void BM_HasAnyMove_NoMoveLeft(benchmark::State& state) {
    MeasureMoveCheck(state, FruitlessBoard(), kFruitlessBoard,
                     [](BoardHandler& board) { return HasAnyMove(board); });
}
BENCHMARK(BM_HasAnyMove_NoMoveLeft)->Unit(benchmark::kNanosecond);

// One live trial swap in the middle of the board.
void BM_FindTheSolution_OneTrial(benchmark::State& state) {
    HintScene scene = FullColourBoard();
    Cell* a = scene.handler().GetCell(5, 4);
    Cell* b = scene.handler().GetCell(6, 4);
    std::vector<Solution> solutions;
    solutions.reserve(2);
    MeasureAllocations(state, [&] {
        solutions.clear();
        FindTheSolution(a, b, solutions);
        benchmark::DoNotOptimize(solutions.data());
    });
    state.SetLabel(kFullBoard);
}
BENCHMARK(BM_FindTheSolution_OneTrial)->Unit(benchmark::kNanosecond);

// The shuffle that never finds a move (FruitlessBoard): all 1001 rearrangements of the 54 free chips
// are tried, each followed by a full search. One iteration is the frame on which a shuffle starts:
// the check, the toast, the rearrangements, the chips put on their cells and the slide started.
void BM_Shuffle_1001FruitlessRearrangements(benchmark::State& state) {
    HintScene scene = FruitlessBoard();
    int movesAfter = 0;
    for (auto _ : state) {
        scene.root().StartRoutine(ShuffleRoutine(&scene.handler(), scene.hud()));
        state.PauseTiming();
        movesAfter += FindSolutions(scene.handler()).empty() ? 0 : 1;
        for (int i = 0; i < 40; ++i) Engine::RunFrame();  // the slide ends and the run with it
        state.ResumeTiming();
    }
    state.counters["runs_that_found_a_move"] = movesAfter;
    state.counters["listed_chips"] =
        static_cast<double>(scene.handler().GetListCellIncludingOnlyColorChip().size());
    state.SetLabel(kFruitlessBoard);
}
BENCHMARK(BM_Shuffle_1001FruitlessRearrangements)->Unit(benchmark::kMillisecond);

// An upper bound beyond any real board: all 108 cells rearranged 1001 times, each time followed by a
// full search that lists every move (the shuffle itself stops at the first move it finds).
void BM_Shuffle_UpperBound_108Chips_FullSearches(benchmark::State& state) {
    HintScene scene = FullColourBoard();
    HintSearch::MoveSearch search;
    if (!search.Read(scene.handler())) state.SkipWithError("the board copy was refused");
    std::vector<Solution> solutions;
    Random random(9);
    long long found = 0;
    for (auto _ : state) {
        for (int iterator = 0; iterator <= 1000; ++iterator) {
            for (int key = 0; key < Board::maxCells; ++key)
                search.SwapChips(key, random.Range(0, Board::maxCells));
            solutions.clear();
            search.FindSolutions(solutions);
            found += static_cast<long long>(solutions.size());
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["solutions_per_search"] =
        static_cast<double>(found) / static_cast<double>(state.iterations()) / 1001.0;
    state.SetLabel(kFullBoard);
}
BENCHMARK(BM_Shuffle_UpperBound_108Chips_FullSearches)->Unit(benchmark::kMillisecond);

}  // namespace
