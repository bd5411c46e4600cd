// Whole-board behaviour over many frames: a burst in the middle of a full board is refilled from
// the generators, every chip that lands is analysed a frame later, and teardown mid-cascade is safe.
#include <gtest/gtest.h>

#include <map>

#include "../BoardFixture.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/rules/GravityReactor.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace Quorvane::BoardTesting {
namespace {

using RefillScenarioTest = BoardTest;

// A full board of `width` columns with a colour-chip generator on top of every column.
std::string FullBoardWithGenerators(int width) {
    std::vector<std::string> rows(9, std::string(static_cast<size_t>(width), '?'));
    rows[0] = std::string(static_cast<size_t>(width), 'Z');
    return Picture(rows, {{'Z', "TA.S1:BA"}});
}

bool HasReadyMatch(BoardTest& test, int width) {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 9; ++y) {
            const BoardIngredient t = test.TypeAt(x, y);
            if (!IsColorChip(t)) continue;
            const auto same = [&](int dx, int dy) { return test.TypeAt(x + dx, y + dy) == t; };
            if ((same(1, 0) && same(2, 0)) || (same(0, 1) && same(0, 2)) ||
                (same(1, 0) && same(0, 1) && same(1, 1)))
                return true;
        }
    return false;
}

TEST_F(RefillScenarioTest, ABurstInTheMiddleIsRefilledAndEveryLandingChipIsAnalysed) {
    for (uint64_t seed : {3u, 17u, 2026u}) {
        SCOPED_TRACE(seed);
        Engine::random().Seed(seed);
        handler().RemoveBoard();
        level.ClearDatas();
        Load(FullBoardWithGenerators(9), "20,20,20,20,20,0,0,0");
        ASSERT_FALSE(HasReadyMatch(*this, 9));
        // Let the board settle as the level does before play.
        ASSERT_TRUE(SettleBoard());
        ASSERT_FALSE(HasReadyMatch(*this, 9));

        for (int x = 3; x <= 5; ++x)
            for (int y = 3; y <= 5; ++y) handler().BurstCell(CellAt(x, y), false, Side::Null, false);
        EXPECT_FALSE(handler().IsStableBoard());

        // Follow every chip: when one comes to rest in a cell, that cell must be analysed on the
        // next frame.
        std::map<uint32_t, bool> wasDropping;         // by chip object slot
        std::vector<std::pair<Cell*, uint32_t>> due;  // landings of the last frame: cell, count then
        int landings = 0;
        int stableFrames = 0;
        runGravity = true;
        for (int frame = 0; frame < 2000 && stableFrames < 3; ++frame) {
            Step();
            for (const auto& [cell, before] : due) EXPECT_GT(cell->matchAnalyzer->analysisCount, before);
            due.clear();
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) {
                    Cell* cell = CellAt(x, y);
                    Chip* chip = cell->GetChip();
                    if (!chip) continue;
                    const uint32_t id = chip->id().index;
                    const auto it = wasDropping.find(id);
                    if (it != wasDropping.end() && it->second && !chip->isDropping) {
                        ++landings;
                        due.emplace_back(cell, cell->matchAnalyzer->analysisCount);
                    }
                    wasDropping[id] = chip->isDropping;
                }
            stableFrames = handler().IsStableBoard() ? stableFrames + 1 : 0;
        }
        runGravity = false;
        ASSERT_EQ(stableFrames, 3) << "the board never settled";
        // In each of the three columns the three chips above the gap came down, and three new ones.
        EXPECT_GE(landings, 3 * 6);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) ASSERT_TRUE(IsColorChip(TypeAt(x, y))) << x << "," << y;
        // Every match the refill made was found and resolved.
        EXPECT_FALSE(HasReadyMatch(*this, 9));
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
}

TEST_F(RefillScenarioTest, RemovingTheBoardInTheMiddleOfFallsAndLandingsIsSafe) {
    Load(FullBoardWithGenerators(9), "20,20,20,20,20,0,0,0");
    for (int x = 0; x < 9; ++x) handler().BurstCell(CellAt(x, 2), false, Side::Null, false);
    GravityFrame(20);  // chips are falling and landing now
    bool falling = false;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) falling = falling || (ChipAt(x, y) && ChipAt(x, y)->isDropping);
    ASSERT_TRUE(falling);
    handler().RemoveBoard();
    EXPECT_EQ(SpawnStringIngameEffect::Pool()->spawnedCount(), 0u);
    GravityFrame(120);
    EXPECT_EQ(handler().boardObj.Get(), nullptr);
    EXPECT_TRUE(errors().empty()) << errors().front();
    // The same handler builds the next level at once.
    Load(FullBoardWithGenerators(3), "20,20,20,0,0,0,0,0");
    ASSERT_TRUE(SettleBoard());
    EXPECT_TRUE(IsColorChip(TypeAt(2, 8)));
}

TEST_F(RefillScenarioTest, AChipTakenOffTheBoardInMidFallEndsItsFallQuietly) {
    Load(Picture({"r", "_", "_", "_"}));
    Handle<Chip> chip = ChipAt(0, 3);
    GravityFrame(5);
    ASSERT_TRUE(chip->isDropping);
    Cell* cell = chip->CurrentCell();
    cell->DestroyChip();
    GravityFrame(3);
    EXPECT_FALSE(cell->gravityReactor->isRunningDown);
    // The cell takes the next chip as if nothing had happened.
    PutChip(0, 3, BoardIngredient::BlueChip);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::BlueChip);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace Quorvane::BoardTesting
