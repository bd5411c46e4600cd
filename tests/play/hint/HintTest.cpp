// The move search and the hint loop. Boards are pictures of their bottom rows (see BoardFixture.h):
// the last string is row 0, x counts columns from the left.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Pool.h"
#include "engine/Random.h"
#include "play/chips/SpecialChipTemplates.h"
#include "play/hint/HintApi.h"
#include "play/hint/MoveSearch.h"

namespace Quorvane {
namespace {

using BoardTesting::Picture;

Solution Line(int x, int y, int ox, int oy, int negH, int posH, int negV, int posV) {
    const int H = negH + posH;
    const int V = negV + posV;
    return {.x = x,
            .y = y,
            .originX = ox,
            .originY = oy,
            .h = H > 1,
            .v = V > 1,
            .count = (H >= 2 ? H + 1 : 1) + (V >= 2 ? V : 0),
            .negH = negH,
            .negV = negV,
            .posH = posH,
            .posV = posV};
}

Solution Square(int x, int y, int ox, int oy, int k) {
    return {.x = x, .y = y, .originX = ox, .originY = oy, .b = true, .count = 4, .boxCombinationPos = k};
}

Solution Special(int x, int y, int ox, int oy) {
    return {.x = x, .y = y, .originX = ox, .originY = oy, .s = true, .count = 1};
}

std::string Describe(const std::vector<Solution>& list) {
    std::ostringstream text;
    for (const Solution& s : list) {
        text << "(" << s.x << "," << s.y << " from " << s.originX << "," << s.originY << " count " << s.count;
        if (s.b) text << " square " << s.boxCombinationPos;
        if (s.s) text << " special";
        text << " H-" << s.negH << "+" << s.posH << " V-" << s.negV << "+" << s.posV << ") ";
    }
    return text.str();
}

class HintTest : public BoardTesting::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The game's own special chips and pairs: what counts as a move is what the game takes.
        SpecialChipTemplates::Register();
        Board::SetPairingRule();
    }
    std::vector<Solution> Find() { return FindSolutions(handler()); }
    std::vector<Solution> FindLive() {
        std::vector<Solution> found;
        HintSearch::FindSolutionsLive(handler(), found);
        return found;
    }

    // The hint outlines standing on a cell.
    int OutlinesOn(int x, int y) {
        Cell* cell = CellAt(x, y);
        if (!cell) return 0;
        int count = 0;
        for (const auto& child : cell->gameObject()->children())
            if (child->name() == "eff_hint_outline" && child->activeSelf() &&
                SpawnStringIngameEffect::IsSpawned(child.get()))
                ++count;
        return count;
    }
    int OutlinesOnBoard() {
        int count = 0;
        for (int x = 0; x < Board::width; ++x)
            for (int y = 0; y < Board::height; ++y) count += OutlinesOn(x, y);
        return count;
    }

    // A new board of random cells, each a picture character drawn from `kinds`, with `moving` chips
    // picked at random set falling and popping in turn.
    void LoadRandomBoard(Random& random, const std::string& kinds, int moving) {
        std::vector<std::string> rows(Board::height, std::string(Board::width, '.'));
        for (auto& row : rows)
            for (char& c : row)
                c = kinds[static_cast<size_t>(random.Range(0, static_cast<int>(kinds.size())))];
        handler().RemoveBoard();
        Load(Picture(rows));
        for (int i = 0; i < moving; ++i) {
            if (Chip* chip = ChipAt(random.Range(0, Board::width), random.Range(0, Board::height))) {
                (i % 2 ? chip->isDropping : chip->isPopping) = true;
            }
        }
    }

    RoutineHandle StartHints() {
        return levelRoot->StartRoutine(ShowHintRoutine(&handler(), [this] { return running; }));
    }

    bool running = true;
};

// --- the three passes

struct PassCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Solution> expected;
    std::map<char, std::string> extra = {};
};

TEST_F(HintTest, ThePassesFindEachMoveInTheirOrderKeepingDuplicates) {
    const std::vector<PassCase> cases{
        {"a standing match is reported twice by its cells and again by the swaps that keep it",
         {"gbg", "rrr"},
         {Line(0, 0, 0, 0, 0, 2, 0, 0), Line(0, 0, 0, 0, 0, 2, 0, 0), Line(1, 0, 1, 0, 1, 1, 0, 0),
          Line(1, 0, 1, 0, 1, 1, 0, 0), Line(2, 0, 2, 0, 2, 0, 0, 0), Line(2, 0, 2, 0, 2, 0, 0, 0),
          Line(0, 0, 1, 0, 0, 2, 0, 0), Line(1, 0, 0, 0, 1, 1, 0, 0), Line(1, 0, 2, 0, 1, 1, 0, 0),
          Line(2, 0, 1, 0, 2, 0, 0, 0)}},
        {"a vertical swap that completes a row", {"bgr", "rrg"}, {Line(2, 0, 2, 1, 2, 0, 0, 0)}},
        {"a square, then a row and a line made by vertical swaps",
         {"brr", "rgr"},
         {Square(1, 0, 0, 0, 2), Line(0, 1, 0, 0, 0, 2, 0, 0), Line(1, 0, 1, 1, 1, 1, 0, 0)}},
        {"a chip moved into an empty cell", {"r_rr"}, {Line(1, 0, 0, 0, 0, 2, 0, 0)}},
        {"a jailed chip partners a line but is never swapped",
         {"bbr", "Rrb"},
         {Line(2, 0, 2, 1, 2, 0, 0, 0), Line(2, 1, 2, 0, 2, 0, 0, 0)}},
        {"a box is never swapped", {"rXr", "brb"}, {}},
        {"a special chip counts wherever it stands",
         {"gb", "Hr"},
         {Special(0, 0, 0, 0), Special(0, 0, 0, 0), Special(1, 0, 0, 0), Special(0, 1, 0, 0)}},
        // The analyses call these moves, but the swap control sends them back whichever chip is
        // dragged, so promising them would leave the board without a move and without a shuffle.
        {"a rainbow yarn is no move onto a toy mouse or an empty cell beside a colour chip",
         {"bM", "_W"},
         {}},
        {"a jailed toy ball still rolls when dragged", {"gt"}, {Special(1, 0, 1, 0), Special(1, 0, 1, 0)},
         {{'t', "TA:BB:LA"}}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler().RemoveBoard();
        Load(Picture(c.rows, c.extra));
        const std::vector<Solution> found = Find();
        EXPECT_EQ(found, c.expected) << Describe(found);
        // The live trial swaps give the same list.
        EXPECT_EQ(FindLive(), c.expected);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(HintTest, TheQuickSearchAgreesWithTrialSwapsOnTheLiveBoard) {
    // Dense boards of few colours with every kind of cell, some chips falling or popping.
    const std::string kinds = "rrrrggggbbbbyyRGXHWTM_.";
    Random random(77);
    int boardsWithMoves = 0;
    for (int round = 0; round < 40; ++round) {
        LoadRandomBoard(random, kinds, 6);
        HintSearch::MoveSearch search;
        ASSERT_TRUE(search.Read(handler()));
        std::vector<Solution> quick;
        search.FindSolutions(quick);
        const std::vector<Solution> live = FindLive();
        ASSERT_EQ(quick, live) << "round " << round << "\nquick " << Describe(quick) << "\nlive  "
                               << Describe(live);
        EXPECT_EQ(search.HasAnyMove(), !live.empty());
        boardsWithMoves += live.empty() ? 0 : 1;
    }
    EXPECT_GT(boardsWithMoves, 30);
}

TEST_F(HintTest, TheQuickMoveCheckSaysWhetherTheSearchFindsAnything) {
    // A table of random boards from full boards of six colours to sparse boards of holes, boxes
    // and jails, some chips falling or popping: both answers come up often.
    struct Mix {
        const char* kinds;
        int rounds;
    };
    const std::vector<Mix> mixes{
        {"rygcbp", 150},                       // full boards of six colours
        {"rygcb", 100},                        // five
        {"rrrrggggbbbbyyRGXHWTM_.", 150},      // dense, every kind of cell
        {"rgbcypRGBCYPXXXX____....", 200},     // sparse: jails, boxes, empty cells, holes
        {"rgbcypRGBCYPXXXX____....WWT", 150},  // the same with rainbow yarns and toy balls
        {"rgbcypXX..", 150},                   // colour chips between boxes and holes
        {"rgbcypRGBCYPX_......", 300},         // a few chips among holes
    };
    Random random(1414);
    int withMoves = 0, without = 0;
    for (const Mix& mix : mixes) {
        for (int round = 0; round < mix.rounds; ++round) {
            LoadRandomBoard(random, mix.kinds, 4);
            const bool found = !Find().empty();
            ASSERT_EQ(HasAnyMove(handler()), found) << mix.kinds << " round " << round;
            ASSERT_EQ(HintSearch::HasAnyMoveByCells(handler()), found) << mix.kinds << " round " << round;
            ASSERT_EQ(HintSearch::HasAnyMoveByPlanes(handler()), found) << mix.kinds << " round " << round;
            // The shuffle asks the board copy's own stop-at-first check after each rearrangement.
            HintSearch::MoveSearch copy;
            if (copy.Read(handler())) {
                ASSERT_EQ(copy.HasAnyMove(), found) << mix.kinds << " round " << round;
            }
            (found ? withMoves : without) += 1;
        }
    }
    EXPECT_GT(withMoves, 200);
    EXPECT_GT(without, 150) << withMoves;
}

TEST_F(HintTest, ABoardWhoseNeighbourMapsDisagreeIsSearchedOnTheLiveCells) {
    Load(Picture({"gWb", "rgr"}));
    // A rainbow yarn decides by its own neighbour map; forget the one below it.
    Cell* yarnCell = CellAt(1, 1);
    yarnCell->nearCell[static_cast<size_t>(Side::Bottom)].Reset();
    HintSearch::MoveSearch search;
    EXPECT_FALSE(search.Read(handler()));
    EXPECT_EQ(Find(), FindLive());
    EXPECT_EQ(HasAnyMove(handler()), !FindLive().empty());
    EXPECT_EQ(HintSearch::HasAnyMoveByPlanes(handler()), !FindLive().empty());
}

// --- the trial swap leaves the board as it was

struct CellState {
    ObjectId chip, base, layered, chipCell, chipParent;
    int siblingIndex = -1;
    Vec3 local, world;
    Color color;
    uint32_t analyses = 0;
    bool fixed = false, swapping = false, gravity = false, bursting = false, dropping = false,
         popping = false;
    bool operator==(const CellState&) const = default;
};

std::vector<CellState> Capture(BoardHandler& board) {
    std::vector<CellState> states;
    for (const Handle<Cell>& handle : board.board.cells) {
        CellState state;
        if (Cell* cell = handle.Get()) {
            state.base = cell->SlotBase.id();
            state.layered = cell->SlotLayered.id();
            state.analyses = cell->matchAnalyzer->analysisCount;
            state.fixed = cell->isFixed;
            state.swapping = cell->isSwapping;
            state.gravity = cell->isGravity;
            state.bursting = cell->isBursting;
            if (Chip* chip = cell->GetChip()) {
                state.chip = chip->id();
                state.chipCell = chip->curCell.id();
                state.chipParent = chip->gameObject()->parent()->id();
                state.siblingIndex = chip->gameObject()->GetSiblingIndex();
                state.local = chip->gameObject()->localPosition();
                state.world = chip->gameObject()->position();
                state.color = chip->Sprite()->color;
                state.dropping = chip->isDropping;
                state.popping = chip->isPopping;
            }
        }
        states.push_back(state);
    }
    return states;
}

TEST_F(HintTest, TrialSwapsLeaveChipsSlotsFlagsAndPicturesAsTheyWere) {
    Load(Picture({"gR_Wb", "rgXHy", "rrbgr"}));
    CellAt(4, 0)->GetChip()->gameObject()->SetLocalPosition({3.5f, -1.25f, 0});
    const std::vector<CellState> before = Capture(handler());
    const std::size_t spawned = SpawnStringIngameEffect::Pool()->spawnedCount();
    const std::size_t effectsBefore = effects.size();

    std::vector<Solution> found;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 3; ++y) {
            FindTheSolution(CellAt(x, y), CellAt(x, y), found);
            FindTheSolution(CellAt(x, y), CellAt(x + 1, y), found);
            FindTheSolution(CellAt(x, y), CellAt(x, y + 1), found);
        }
    }
    FindSolutions(handler(), found);
    Step();

    EXPECT_FALSE(found.empty());
    EXPECT_EQ(Capture(handler()), before);
    EXPECT_EQ(SpawnStringIngameEffect::Pool()->spawnedCount(), spawned);
    EXPECT_EQ(effects.size(), effectsBefore);
    EXPECT_TRUE(errors().empty());
}

TEST_F(HintTest, FindTheSolutionAppendsTheFirstCellsFindBeforeTheSecondsAndSkipsHolesAndCovers) {
    Load(Picture({"rgYr", "grrg"}));
    std::vector<Solution> found;
    // (0,1) takes the green of (0,0), which lines up with nothing; (0,0) takes red and lines up.
    FindTheSolution(CellAt(0, 1), CellAt(0, 0), found);
    EXPECT_EQ(found, (std::vector<Solution>{Line(0, 0, 0, 1, 0, 2, 0, 0)}));
    found.clear();
    // (2,1) and (2,0) both line up after the exchange: the first cell's find comes first.
    handler().RemoveBoard();
    Load(Picture({"ggrg", "rrgr"}));
    FindTheSolution(CellAt(2, 1), CellAt(2, 0), found);
    EXPECT_EQ(found, (std::vector<Solution>{Line(2, 1, 2, 0, 2, 1, 0, 0), Line(2, 0, 2, 1, 2, 1, 0, 0)}))
        << Describe(found);
    found.clear();
    FindTheSolution(CellAt(0, 0), nullptr, found);
    FindTheSolution(nullptr, CellAt(0, 0), found);
    FindTheSolution(CellAt(-1, 0), CellAt(0, 0), found);
    EXPECT_TRUE(found.empty());
}

// --- the hint loop

TEST_F(HintTest, AHintOutlinesTheMoveAfterExactlyFiveStillSecondsForTwoSeconds) {
    Load(Picture({"bgr", "rrg"}));
    StartHints();
    // The frame the wait begins on only resets the count; 300 still frames are exactly 5 s,
    // and the wait ends once more than that has passed.
    Step(300);
    EXPECT_EQ(OutlinesOnBoard(), 0);
    Step();
    // The only move: the red of (2,1) comes down to (2,0) beside (1,0) and (0,0). The cell the
    // chip moves from is outlined, not the one the match stands on.
    EXPECT_EQ(OutlinesOn(2, 1), 1);
    EXPECT_EQ(OutlinesOn(1, 0), 1);
    EXPECT_EQ(OutlinesOn(0, 0), 1);
    EXPECT_EQ(OutlinesOnBoard(), 3);
    for (const auto& child : CellAt(2, 1)->gameObject()->children()) {
        if (child->name() == "eff_hint_outline") {
            EXPECT_EQ(child->localPosition(), Vec3(0, 0, 0));
        }
    }
    Step(119);
    EXPECT_EQ(OutlinesOnBoard(), 3);
    Step();
    EXPECT_EQ(OutlinesOnBoard(), 0);
    // The next round begins at once: the next hint comes five still seconds after the first.
    Step(301 - 120 - 1);
    EXPECT_EQ(OutlinesOnBoard(), 0);
    Step();
    EXPECT_EQ(OutlinesOnBoard(), 3);
    EXPECT_TRUE(errors().empty());
}

TEST_F(HintTest, TheHintedSwapsTwoChipsLeanTowardsEachOtherAndAreAtRestWhenTheOutlineGoes) {
    Load(Picture({"bgr", "rrg"}));
    StartHints();
    auto picture = [this](int x, int y) { return ChipAt(x, y)->Picture()->localPosition(); };
    Step(301);
    Step(15);  // a quarter second: the first lean at its farthest
    // The red of (2,1) leans down towards (2,0), whose green leans up; the rest stand still.
    EXPECT_LT(picture(2, 1).y, -5.0f);
    EXPECT_GT(picture(2, 0).y, 5.0f);
    EXPECT_EQ(picture(2, 1).x, 0.0f);
    EXPECT_EQ(picture(0, 0), Vec3(0, 0, 0));
    EXPECT_EQ(picture(1, 0), Vec3(0, 0, 0));
    Step(105);
    EXPECT_EQ(OutlinesOnBoard(), 0);
    EXPECT_NEAR(picture(2, 1).y, 0.0f, 1e-3f);
    EXPECT_NEAR(picture(2, 0).y, 0.0f, 1e-3f);
    EXPECT_EQ(TypeAt(2, 1), BoardIngredient::RedChip) << "look only: nothing moved on the board";
}

TEST_F(HintTest, AnyMovementOnTheBoardStartsTheFiveSecondsAgain) {
    Load(Picture({"bgr", "rrg"}));
    StartHints();
    Step(250);
    ChipAt(0, 1)->isDropping = true;
    Step();
    ChipAt(0, 1)->isDropping = false;
    Step(250);
    CellAt(1, 1)->isSwapping = true;
    Step(2);
    CellAt(1, 1)->isSwapping = false;
    Step(300);
    EXPECT_EQ(OutlinesOnBoard(), 0);
    Step();
    EXPECT_EQ(OutlinesOnBoard(), 3);
}

TEST_F(HintTest, NoHintIsShownWhileTheLevelHoldsInputOrWhenThereIsNoMove) {
    Load(Picture({"bgr", "rrg"}));
    running = false;
    StartHints();
    Step(900);
    EXPECT_EQ(OutlinesOnBoard(), 0);
    running = true;
    // Play resumes: the five seconds start over.
    EXPECT_TRUE(StepUntil([this] { return OutlinesOnBoard() > 0; }, 320));

    handler().RemoveBoard();
    Load(Picture({"rgb", "gbr"}));
    ASSERT_TRUE(Find().empty());
    const RoutineHandle loop = StartHints();
    Step(900);
    EXPECT_EQ(OutlinesOnBoard(), 0);
    EXPECT_TRUE(loop.IsRunning());
}

TEST_F(HintTest, EveryHintOutlinesOneOfTheMovesOnTheBoard) {
    Load(Picture({"bgrgg", "rrgyy", "gbyrg"}));
    const std::vector<Solution> moves = Find();
    ASSERT_GT(moves.size(), 2u);
    StartHints();
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(StepUntil([this] { return OutlinesOnBoard() > 0; }, 320));
        bool matches = false;
        for (const Solution& move : moves) {
            const std::vector<Cell*> cells = handler().GetAvailableCellInSolution(move, true, true);
            int outlined = 0;
            for (Cell* cell : cells) outlined += OutlinesOn(cell->pos.x, cell->pos.y);
            matches = matches || (outlined == static_cast<int>(cells.size()) &&
                                  OutlinesOnBoard() == static_cast<int>(cells.size()));
        }
        EXPECT_TRUE(matches) << "round " << round;
        ASSERT_TRUE(StepUntil([this] { return OutlinesOnBoard() == 0; }, 130));
    }
}

TEST_F(HintTest, TheHintLoopEndsQuietlyWhenItsBoardIsRemoved) {
    Load(Picture({"bgr", "rrg"}));
    const RoutineHandle loop = StartHints();
    Step(301);
    ASSERT_EQ(OutlinesOnBoard(), 3);
    handler().RemoveBoard();
    Step(400);
    EXPECT_FALSE(loop.IsRunning());
    // A new board does not revive it.
    Load(Picture({"bgr", "rrg"}));
    Step(400);
    EXPECT_EQ(OutlinesOnBoard(), 0);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace Quorvane
