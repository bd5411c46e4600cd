// Levels with decorations (the documents in levels/ beside this file): each builds, settles and
// goes through several turns of its decorations with gravity and cascades running, and the board
// stays whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../DecorationTesting.h"
#include "board/document/LevelDocument.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/decorations/Biscuit.h"
#include "board/elements/decorations/Conveyor.h"
#include "board/rules/Generator.h"
#include "engine/GameObject.h"

namespace Quorvane::BoardTesting {
namespace {

// Loads whole levels from JSON, plays turns on them and checks the board after each turn.
// LoadLevel parses a document and passes its strings to Load, which builds the board; CountOnBoard
// then finds decorations by component type. The parameterised test compares each level with its
// DecoratedLevel row and plays six turns, while the two later tests follow chosen boxes, a jail
// and moving cells from place to place. The order within a turn matters: RunAfterTurn, then
// SettleBoard, and only then the checks, because chips may still be falling before that.
struct DecoratedLevel {
    const char* name;
    // Counts the starting conveyors, not the belt tiles: the seven tiles of open-belt make one
    // path.
    size_t conveyorPaths;
    size_t rotatingCells;
    size_t movingCells;
    int biscuits;
};

class DecoratedLevelTest : public DecorationTest, public ::testing::WithParamInterface<DecoratedLevel> {
protected:
    // Returns void because the ASSERT macros can only be used in such a function.
    void LoadLevel(const std::string& name) {
        std::ifstream in(std::filesystem::path(QUORVANE_TEST_SOURCE) / "board/rules/levels" / (name + ".json"));
        ASSERT_TRUE(in) << name;
        std::ostringstream text;
        text << in.rdbuf();
        const LevelDocumentResult document = ParseLevelDocument(text.str());
        ASSERT_TRUE(document.IsOk()) << document.Error().ToString();
        // This refers into document, which has to outlive the Load call.
        const PacketGameInfo& info = document.Value().info;
        Load(info.board_data, info.drop_data, info.clear_condition, info.system_data, info.mission_data);
    }

    template <class T>
    int CountOnBoard() {
        int n = 0;
        for (const auto& cell : handler().board.cells) {
            if (!cell) continue;
            // A fresh list for each cell keeps the sum right whether or not the call clears the
            // list it is given.
            std::vector<T*> found;
            cell->gameObject()->GetComponentsInChildren<T>(found, true);
            n += static_cast<int>(found.size());
        }
        return n;
    }
};

TEST_P(DecoratedLevelTest, BuildsSettlesAndKeepsItsBoardWholeThroughItsTurns) {
    const DecoratedLevel& expected = GetParam();
    LoadLevel(expected.name);
    EXPECT_EQ(handler().board.startingConveyors.size(), expected.conveyorPaths);
    EXPECT_EQ(handler().board.rotatingCells.size(), expected.rotatingCells);
    EXPECT_EQ(handler().board.movingCells.size(), expected.movingCells);
    EXPECT_EQ(CountOnBoard<Biscuit>(), expected.biscuits);
    ASSERT_TRUE(SettleBoard());
    int generators = 0;
    // && binds tighter than ?:, so a missing cell adds 0 and its generator is not read.
    for (const auto& cell : handler().board.cells) generators += cell && cell->generator.Get() ? 1 : 0;
    const int conveyors = CountOnBoard<Conveyor>();
    const int grass = CountOnBoard<GrassTile>();

    for (int turn = 0; turn < 6; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn + 1));
        RunAfterTurn(true);
        ASSERT_TRUE(SettleBoard());
        ExpectConsistentBoard();
        // Generators keep their number (and rotating squares their positions, below); decorations
        // stay on their cells.
        int now = 0;
        for (const auto& cell : handler().board.cells) now += cell && cell->generator.Get() ? 1 : 0;
        EXPECT_EQ(now, generators);
        EXPECT_EQ(CountOnBoard<Conveyor>(), conveyors);
        // Cascades may clear grass during the turns, so the count may fall but must not grow.
        EXPECT_LE(CountOnBoard<GrassTile>(), grass);
        for (const auto& handle : handler().board.cells) {
            const Cell* cell = handle.Get();
            if (!cell) continue;
            // A fixed cell may stand without a chip; any other cell still empty here means that
            // the refill stopped short.
            if (!cell->isFixed) {
                EXPECT_NE(cell->GetChip(), nullptr) << cell->gameObject()->name();
            }
            EXPECT_FALSE(cell->isThisCellWorking);
        }
    }
    // Every column still refills from its top row.
    for (int x = 0; x < 7; ++x) EXPECT_NE(CellAt(x, Board::height - 1)->generator.Get(), nullptr) << x;
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// A level added here needs at least seven columns with a generator in the top row of each, or the
// last loop of the test fails.
INSTANTIATE_TEST_SUITE_P(Levels, DecoratedLevelTest,
                         ::testing::Values(DecoratedLevel{"belt-loop", 1, 0, 0, 0},
                                           DecoratedLevel{"open-belt", 1, 0, 0, 0},
                                           DecoratedLevel{"rotating-squares", 0, 17, 0, 0},
                                           DecoratedLevel{"shuttles", 0, 0, 2, 0},
                                           DecoratedLevel{"biscuits", 0, 0, 0, 2}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // belt-loop becomes belt_loop.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

using DecoratedLevelStoryTest = DecoratedLevelTest;

// Being a TEST_F, this runs once without a parameter, so it must not call GetParam.
TEST_F(DecoratedLevelStoryTest, TheOpenBeltCarriesItsBoxesAndJailRoundThroughThePortal) {
    LoadLevel("open-belt");
    ASSERT_TRUE(SettleBoard());
    // Row 6 of the document is board row 2; the boxes start at columns 1 and 4, the jail at 2.
    struct Rider {
        // The handle reads null once its element is gone, so a box broken by a cascade drops out
        // of the checks below.
        Handle<Element> element;
        int start;
    };
    const Rider riders[] = {{CellAt(1, 2)->SlotBase.Get(), 1},
                            {CellAt(4, 2)->SlotBase.Get(), 4},
                            {CellAt(2, 2)->SlotLayered.Get(), 2}};
    for (const Rider& rider : riders) ASSERT_TRUE(rider.element);
    for (int turn = 1; turn <= 7; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        RunAfterTurn(true);
        ASSERT_TRUE(SettleBoard());
        // Whatever is still standing is one tile further on, and holds its cell.
        for (const Rider& rider : riders) {
            Element* element = rider.element.Get();
            if (!element) continue;
            const Cell* cell = element->CurrentCell();
            ASSERT_NE(cell, nullptr);
            // The portal joins column 6 to column 0: the box from column 4 is at 5 after turn 1,
            // at 0 after turn 3 and back at 4 after turn 7.
            EXPECT_EQ(cell->pos, (BoardPosition{(rider.start + turn) % 7, 2}));
            EXPECT_TRUE(cell->isFixed);
        }
        for (int x = 0; x < 7; ++x) {
            const Cell* cell = CellAt(x, 2);
            const bool blocked = dynamic_cast<Box*>(cell->SlotBase.Get()) || cell->SlotLayered.Get();
            // This works both ways: a blocked cell must be fixed, and a cell that its box or jail
            // has left must be free again.
            EXPECT_EQ(cell->isFixed, blocked) << x;
        }
    }
}

TEST_F(DecoratedLevelStoryTest, TheShuttlesSwapPlacesWithTheHolesBesideThem) {
    LoadLevel("shuttles");
    ASSERT_TRUE(SettleBoard());
    // Document row 4 is board row 4.
    Cell* left = CellAt(0, 4);
    // The pointers are taken once, before the turns, so finding them at another position shows
    // that the cell itself moved, not just its contents.
    Cell* right = CellAt(6, 4);
    for (int turn = 1; turn <= 4; ++turn) {
        RunAfterTurn(true);
        ASSERT_TRUE(SettleBoard());
        // After odd turns the shuttles stand one column inward, at 1 and 5; after even turns they
        // are home at 0 and 6. The place each has left must hold no cell.
        const bool out = turn % 2 == 1;
        EXPECT_EQ(CellAt(out ? 1 : 0, 4), left);
        EXPECT_EQ(CellAt(out ? 0 : 1, 4), nullptr);
        EXPECT_EQ(CellAt(out ? 5 : 6, 4), right);
        EXPECT_EQ(CellAt(out ? 6 : 5, 4), nullptr);
    }
}

}  // namespace
}  // namespace Quorvane::BoardTesting
