// Special chips set off by the player through the pointer on whole levels, watched frame by frame:
// a rainbow yarn swapped with a red chip, two vertical bombs in one column chaining, and a toy ball
// dragged towards a neighbour that bounces off another toy ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "app/headless/PointerGestures.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "play/level/ClearCondition.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;
using I = BoardIngredient;

constexpr int kPassFrames = 3;   // a line bomb's 0.04 s pass ends on the third frame of 1/60 s
constexpr int kSweepPasses = 8;  // a column of nine cells
constexpr int kRollFrames = 6;   // a toy ball's 0.1 s per cell
constexpr int kRollEndFrames = 18;

// 0.3 s of spin before the targets, 0.1 s per target, 0.3 s after them.
constexpr int YarnRunFrames(int targets) {
    return 18 + 6 * targets + 18;
}

class SpecialSwapScenarioTest : public LevelScenarioTest {
protected:
    using Watcher = std::function<void(int64_t frame)>;

    // Plays the gesture one event per frame; `watch` sees the level after every frame.
    void PlayWatched(App::PointerGesture gesture, const Watcher& watch) {
        while (!gesture.done()) {
            gesture.FeedNext(backend());
            Step();
            watch(Time::frameCount());
        }
    }
    void WatchFrames(int frames, const Watcher& watch) {
        for (int i = 0; i < frames; ++i) {
            Step();
            watch(Time::frameCount());
        }
    }
    App::PointerGesture SwapGesture(BoardPosition from, BoardPosition to) {
        const std::optional<Vec2> a = App::CellScreenPosition(from);
        const std::optional<Vec2> b = App::CellScreenPosition(to);
        EXPECT_TRUE(a && b) << "no cell at one end of the swap";
        return App::PointerGesture::Swap(a.value_or(Vec2{}), b.value_or(Vec2{}));
    }
    App::PointerGesture TapGesture(BoardPosition at) {
        const std::optional<Vec2> p = App::CellScreenPosition(at);
        EXPECT_TRUE(p) << "no cell to tap";
        return App::PointerGesture::Tap(p.value_or(Vec2{}));
    }
    // Frames on which the sound was played, in order.
    std::vector<int64_t> FramesOf(const std::string& sound) const {
        std::vector<int64_t> frames;
        for (const PlayedEffect& e : effects)
            if (e.name == sound) frames.push_back(e.frame);
        return frames;
    }
    int32_t Goal(I type) { return level().FindClearCondition(type)->conditionCount; }
    int32_t BoxLevelAt(int x, int y) {
        const Cell* cell = board().GetCell(x, y);
        const Block* box = cell ? dynamic_cast<const Block*>(cell->SlotBase.Get()) : nullptr;
        return box ? box->curLevel : 0;
    }
};

// The first frame on which each watched chip was burst (popping, or no longer there).
class BurstFrames {
public:
    void Watch(const std::string& name, Chip* chip) { chips_[name] = {chip, -1}; }
    void Look(int64_t frame) {
        for (auto& [name, entry] : chips_) {
            const Chip* chip = entry.chip.Get();
            if (entry.frame < 0 && (!chip || chip->isPopping)) entry.frame = frame;
        }
    }
    int64_t operator[](const std::string& name) const { return chips_.at(name).frame; }

private:
    struct Entry {
        Handle<Chip> chip;
        int64_t frame;
    };
    std::map<std::string, Entry> chips_;
};

std::string At(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// ---------------------------------------------------------------------------------------------
// A rainbow yarn and a red chip swapped, in either order.

struct YarnSwap {
    const char* name;
    BoardPosition from, to;
};
void PrintTo(const YarnSwap& p, std::ostream* out) {
    *out << p.name;
}

class ARainbowYarnSwappedWithARedChip : public SpecialSwapScenarioTest,
                                        public ::testing::WithParamInterface<YarnSwap> {};

TEST_P(ARainbowYarnSwappedWithARedChip, PopsEveryRedTogetherAfterItsSpinsOfPointSixPlusPointOnePerRed) {
    // Four reds; after the swap the red stands at (0, 0) and the yarn at (1, 0), and neither
    // makes a line.
    StartLevel(Picture({
                   "rgybc",
                   "ycrgb",
                   "Wrgyr",
               }),
               "BA.C1:9", 20);
    WaitForPlay();
    ASSERT_EQ(TypeAt(0, 0), I::RainbowBall);
    const Handle<Chip> yarn = board().GetCell(0, 0)->GetChip();

    std::vector<Handle<Chip>> reds;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            if (TypeAt(x, y) == I::RedChip) reds.push_back(board().GetCell(x, y)->GetChip());
    ASSERT_EQ(reds.size(), 4u);

    // Per frame: how many of the reds have been burst, and the red goal.
    std::map<int64_t, int> poppedByFrame;
    std::map<int64_t, int32_t> goalByFrame;
    const Watcher watch = [&](int64_t frame) {
        poppedByFrame[frame] = static_cast<int>(std::count_if(
            reds.begin(), reds.end(), [](const Handle<Chip>& c) { return !c || c->isPopping; }));
        goalByFrame[frame] = Goal(I::RedChip);
    };
    const int64_t touched = Time::frameCount() + 1;
    PlayWatched(SwapGesture(GetParam().from, GetParam().to), watch);
    WatchFrames(YarnRunFrames(4) + 20, watch);

    // The swap carries the chips over for 0.2 s from the frame of the drag, then fires the yarn.
    const std::vector<int64_t> fired = FramesOf("pt_sfx_ingame_block_5x1_use");
    ASSERT_EQ(fired.size(), 1u);
    const std::vector<int64_t> moved = FramesOf("pt_sfx_ingame_block_move");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], touched + 1);
    EXPECT_EQ(fired[0], moved[0] + 12);
    EXPECT_EQ(level().MoveCount(), 19);

    const int64_t pop = fired[0] + YarnRunFrames(4);
    for (int64_t frame = touched; frame < pop; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame - fired[0]) + " after the yarn was fired");
        EXPECT_EQ(poppedByFrame.at(frame), 0);
        EXPECT_EQ(goalByFrame.at(frame), 9);
    }
    // All four at once, the swapped one included, and the yarn leaves with them.
    EXPECT_EQ(poppedByFrame.at(pop), 4);
    EXPECT_EQ(goalByFrame.at(pop), 5);
    EXPECT_EQ(goalByFrame.rbegin()->second, 5);

    ASSERT_TRUE(SettleBoard());
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) {
            EXPECT_NE(TypeAt(x, y), I::RedChip) << At(x, y);
            EXPECT_NE(TypeAt(x, y), I::RainbowBall) << At(x, y);
        }
    EXPECT_FALSE(yarn && yarn->CurrentCell() && yarn->type == I::RainbowBall);
    EXPECT_EQ(level().MoveCount(), 19);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(EitherWay, ARainbowYarnSwappedWithARedChip,
                         ::testing::Values(YarnSwap{"YarnDraggedOntoTheRed", {0, 0}, {1, 0}},
                                           YarnSwap{"RedDraggedOntoTheYarn", {1, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Two vertical bombs in column 1, at rows 1 and 5, the lower one set off by the player.

// Column 0 runs r g b, column 2 g b r, column 1 yellow and purple around the bombs: no lines.
std::vector<std::string> TwoBombColumn() {
    std::vector<std::string> rows;
    for (int y = 8; y >= 0; --y) {
        std::string row(3, '?');
        row[0] = "rgb"[y % 3];
        row[1] = y == 1 || y == 5 ? 'V' : y % 2 == 0 ? 'y' : 'p';
        row[2] = "gbr"[y % 3];
        rows.push_back(row);
    }
    return rows;
}

struct BombFiring {
    const char* name;
    bool doubleTap;
    BoardPosition from, to;  // the swap, or the cell tapped twice
    int firedAtRow;          // where the lower bomb stands when it fires
};
void PrintTo(const BombFiring& p, std::ostream* out) {
    *out << p.name;
}

class TwoVerticalBombsInOneColumn : public SpecialSwapScenarioTest,
                                    public ::testing::WithParamInterface<BombFiring> {};

TEST_P(TwoVerticalBombsInOneColumn, TheFirstSweepFiresTheSecondWhichSweepsFromItsOwnCellAtOnce) {
    const BombFiring& p = GetParam();
    StartLevel(Picture(TwoBombColumn(), {{'V', "TA:BD"}}), "BA.C1:99", 20);
    WaitForPlay();
    ASSERT_EQ(TypeAt(1, 1), I::VerticalBomb);
    ASSERT_EQ(TypeAt(1, 5), I::VerticalBomb);

    const int64_t start = Time::frameCount();
    BurstFrames burst;
    // The chips of the column are taken as they stand on the frame the lower bomb fires, after a
    // swap has moved it; from then on each is watched for the frame on which it is burst.
    bool columnTaken = false;
    std::map<int64_t, std::pair<bool, bool>> burstingByFrame;  // the two bombs' cells
    std::map<int64_t, bool> upperBombThere;
    std::map<int64_t, std::pair<bool, bool>> sweepEffectByFrame;  // the two bombs' cells
    const int lowerRow = p.firedAtRow;
    const Watcher watch = [&](int64_t frame) {
        if (!columnTaken && !FramesOf("pt_sfx_ingame_block_4x1_use").empty()) {
            columnTaken = true;
            for (int y = 0; y < 9; ++y)
                if (y != lowerRow && y != 5) burst.Watch(At(1, y), board().GetCell(1, y)->GetChip());
        }
        burst.Look(frame);
        burstingByFrame[frame] = {board().GetCell(1, lowerRow)->IsAlreadyBursting(),
                                  board().GetCell(1, 5)->IsAlreadyBursting()};
        upperBombThere[frame] = TypeAt(1, 5) == I::VerticalBomb;
        sweepEffectByFrame[frame] = {board().GetCell(1, lowerRow)->gameObject()->Find("eff_1x4") != nullptr,
                                     board().GetCell(1, 5)->gameObject()->Find("eff_1x4") != nullptr};
    };
    if (p.doubleTap) {
        PlayWatched(TapGesture(p.from), watch);
        PlayWatched(TapGesture(p.from), watch);
    } else {
        PlayWatched(SwapGesture(p.from, p.to), watch);
    }
    WatchFrames(80, watch);

    const std::vector<int64_t> fired = FramesOf("pt_sfx_ingame_block_4x1_use");
    ASSERT_EQ(fired.size(), 2u) << "each bomb plays its own sweep";
    ASSERT_TRUE(columnTaken);
    EXPECT_GT(fired[0], start);
    EXPECT_EQ(level().MoveCount(), 19);

    // The first sweep reaches row 5 on pass d (d cells away); the second fires on that frame.
    const int d = 5 - lowerRow;
    const int64_t F = fired[0];
    const int64_t G = F + kPassFrames * (d - 1);
    EXPECT_EQ(fired[1], G);
    EXPECT_TRUE(upperBombThere.at(G - 1));
    EXPECT_FALSE(upperBombThere.at(G));
    // Each sweep shows its own effect on its own cell.
    EXPECT_EQ(sweepEffectByFrame.at(F), std::make_pair(true, false));
    EXPECT_EQ(sweepEffectByFrame.at(G - 1), std::make_pair(true, false));
    EXPECT_EQ(sweepEffectByFrame.at(G), std::make_pair(true, true));

    // Every other cell of the column is burst by whichever sweep reaches it first.
    auto firstPass = [&](int y) {
        const int64_t byFirst = F + kPassFrames * (std::abs(y - lowerRow) - 1);
        const int64_t bySecond = G + kPassFrames * (std::abs(y - 5) - 1);
        return std::min(byFirst, bySecond);
    };
    for (int y = 0; y < 9; ++y) {
        if (y == lowerRow || y == 5) continue;
        EXPECT_EQ(burst[At(1, y)], firstPass(y)) << "row " << y;
    }
    // Above the second bomb its own sweep is a pass ahead of the first.
    EXPECT_EQ(burst[At(1, 6)], G);
    EXPECT_EQ(burst[At(1, 8)], G + 2 * kPassFrames);
    EXPECT_LT(burst[At(1, 8)], F + kPassFrames * (8 - lowerRow - 1));

    // Each bomb's cell stays bursting for its own eight passes.
    for (int64_t frame = F; frame < F + 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame - F) + " after the first bomb fired");
        EXPECT_EQ(burstingByFrame.at(frame).first, frame < F + kPassFrames * kSweepPasses);
        EXPECT_EQ(burstingByFrame.at(frame).second, frame >= G && frame < G + kPassFrames * kSweepPasses);
    }

    ASSERT_TRUE(SettleBoard());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(FiredByThePlayer, TwoVerticalBombsInOneColumn,
                         ::testing::Values(BombFiring{"TappedTwice", true, {1, 1}, {1, 1}, 1},
                                           BombFiring{"DraggedUpOntoAChip", false, {1, 1}, {1, 2}, 2},
                                           BombFiring{"AChipDraggedUpOntoIt", false, {1, 0}, {1, 1}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A toy ball dragged right along a row holding a box of two levels and another toy ball.

TEST_F(SpecialSwapScenarioTest, AToyBallDraggedRightRollsACellATenthAndBouncesBackOffAnotherToyBall) {
    // Row 0 only: ball A, a box of two levels, a red, ball B, then yellow, green, blue.
    StartLevel(Picture({"T2rTygb"}, {{'2', "TA:BG.L2"}}), "BA.C1:5-BG:1", 20);
    WaitForPlay();
    ASSERT_EQ(TypeAt(0, 0), I::SpecialChip2x2);
    ASSERT_EQ(TypeAt(3, 0), I::SpecialChip2x2);
    ASSERT_EQ(BoxLevelAt(1, 0), 2);

    BurstFrames burst;
    for (int x : {2, 4, 5, 6}) burst.Watch(At(x, 0), board().GetCell(x, 0)->GetChip());
    std::map<int64_t, std::set<int>> rollingByFrame;
    std::map<int64_t, int32_t> boxByFrame, boxGoalByFrame;
    const Watcher watch = [&](int64_t frame) {
        burst.Look(frame);
        for (int x = 0; x < 7; ++x)
            if (board().GetCell(x, 0)->isRolling) rollingByFrame[frame].insert(x);
        rollingByFrame[frame];
        boxByFrame[frame] = BoxLevelAt(1, 0);
        boxGoalByFrame[frame] = Goal(I::Box);
    };
    // The drag onto the box cell rolls the ball towards it; the box itself is never swapped.
    PlayWatched(SwapGesture({0, 0}, {1, 0}), watch);
    WatchFrames(70, watch);

    const std::vector<int64_t> starts = FramesOf("pt_sfx_ingame_block_2x2_start");
    // Each ball's start plays twice: its own cell's burst reaches it once more.
    ASSERT_EQ(starts.size(), 4u);
    const int64_t F = starts[0];
    EXPECT_EQ(starts[1], F);
    EXPECT_EQ(starts[2], F + 2 * kRollFrames);  // B is set rolling when A reaches (2, 0)
    EXPECT_EQ(starts[3], F + 2 * kRollFrames);
    EXPECT_EQ(level().MoveCount(), 19);

    // Where the balls are, by tenth of a second after the drag: A goes 0, 1, 2, is turned back by
    // B at 3 and comes back 1, 0, where it ends and holds its cell 0.3 s more; B goes 3, 4, 5, 6.
    const int R = kRollFrames;
    struct Span {
        int from, to;  // frames after F, `to` excluded
        std::set<int> cells;
    };
    const std::vector<Span> spans{
        {0, R, {0}},
        {R, 2 * R, {1}},
        {2 * R, 3 * R, {2, 3}},
        {3 * R, 4 * R, {1, 4}},
        {4 * R, 5 * R, {0, 5}},
        {5 * R, 5 * R + kRollEndFrames, {0, 6}},
        {5 * R + kRollEndFrames, 6 * R + kRollEndFrames, {6}},
        {6 * R + kRollEndFrames, 6 * R + kRollEndFrames + 10, {}},
    };
    for (const Span& span : spans)
        for (int r = span.from; r < span.to; ++r)
            EXPECT_EQ(rollingByFrame.at(F + r), span.cells) << "frame " << r << " after the drag";

    // The cells it clears: the box takes one hit on the way out and its last on the way back.
    for (int r = 0; r < R; ++r) EXPECT_EQ(boxByFrame.at(F + r), 2) << r;
    for (int r = R; r < 3 * R; ++r) {
        EXPECT_EQ(boxByFrame.at(F + r), 1) << r;
        EXPECT_EQ(boxGoalByFrame.at(F + r), 1) << r;
    }
    EXPECT_EQ(boxByFrame.at(F + 3 * R), 0);
    EXPECT_EQ(boxGoalByFrame.at(F + 3 * R), 0);
    EXPECT_EQ(burst[At(2, 0)], F + 2 * R);
    EXPECT_EQ(burst[At(4, 0)], F + 3 * R);
    EXPECT_EQ(burst[At(5, 0)], F + 4 * R);
    EXPECT_EQ(burst[At(6, 0)], F + 5 * R);
    EXPECT_EQ(Goal(I::RedChip), 4);
    EXPECT_EQ(FramesOf("pt_sfx_ingame_block_2x2_end"), (std::vector<int64_t>{F + 5 * R, F + 6 * R}));

    ASSERT_TRUE(SettleBoard());
    for (int x = 0; x < 7; ++x) EXPECT_EQ(TypeAt(x, 0), I::None) << x;
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace Quorvane::LevelTesting
