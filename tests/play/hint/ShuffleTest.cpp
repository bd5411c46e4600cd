// The shuffle: the check, the rearrangement within one frame, the slide, the matches it lines up,
// the toast, and the board that cannot be helped. Boards are pictures of their bottom rows (see
// BoardFixture.h): the last string is row 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "play/chips/SpecialChipTemplates.h"
#include "play/hint/HintApi.h"

namespace Quorvane {
namespace {

using BoardTesting::Picture;

constexpr const char* kShuffleSound = "pt_sfx_ingame_block_shuffle";

float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

class ShuffleTest : public BoardTesting::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The game's own special chips and pairs: what counts as a move is what the game takes.
        SpecialChipTemplates::Register();
        Board::SetPairingRule();
        // The toast is HUD content; a plain picture stands in when the HUD has not registered it.
        if (!Templates::Has("ToastMessageShuffle"))
            Templates::Register("ToastMessageShuffle",
                                [](GameObject& object) { object.AddComponent<SpriteRenderer>(); });
        hud = GameObject::Create("IngameUIManager");
    }

    RoutineHandle StartShuffle() { return levelRoot->StartRoutine(ShuffleRoutine(&handler(), hud)); }

    int Toasts() {
        int count = 0;
        for (const auto& child : hud->children())
            if (child->name() == "ToastMessageShuffle" && SpawnStringIngameEffect::IsSpawned(child.get()))
                ++count;
        return count;
    }
    int ShuffleSounds() {
        return static_cast<int>(std::count(effects.begin(), effects.end(), kShuffleSound));
    }

    // Which chip (by id) each cell holds, and the cells that hold only a colour chip.
    std::map<int, ObjectId> Chips() {
        std::map<int, ObjectId> chips;
        for (int key = 0; key < Board::maxCells; ++key)
            if (Cell* cell = handler().board.CellAtKey(key)) chips[key] = cell->SlotBase.id();
        return chips;
    }
    std::vector<int> OnlyColorCells() {
        std::vector<int> keys;
        for (int key = 0; key < Board::maxCells; ++key)
            if (Cell* cell = handler().board.CellAtKey(key); cell && cell->IsThereOnlyColorChip())
                keys.push_back(key);
        return keys;
    }

    // Every chip stands on its cell, drawn in full.
    void ExpectEveryChipDrawnInItsCell() {
        for (const Handle<Cell>& handle : handler().board.cells) {
            Cell* cell = handle.Get();
            Chip* chip = cell ? cell->GetChip() : nullptr;
            if (!chip) continue;
            SCOPED_TRACE("cell " + std::to_string(cell->pos.x) + "," + std::to_string(cell->pos.y));
            EXPECT_EQ(chip->CurrentCell(), cell);
            EXPECT_EQ(chip->gameObject()->parent(), cell->gameObject());
            EXPECT_LT(Distance(chip->gameObject()->localPosition(), {0, 0, 0}), 1e-3f);
            EXPECT_EQ(chip->Sprite()->color, Color::White());
        }
    }

    Handle<GameObject> hud;
};

TEST_F(ShuffleTest, ABoardWithAMoveIsLeftAlone) {
    const std::vector<std::vector<std::string>> boards{
        {"bgr", "rrg"},  // one swap lines up three
        {"gbr", "rrr"},  // a match already standing
        {"rgb", "gbH"},  // no swap lines up anything, but the bomb counts as a move
    };
    for (const auto& rows : boards) {
        SCOPED_TRACE(rows.front());
        handler().RemoveBoard();
        Load(Picture(rows));
        const std::map<int, ObjectId> before = Chips();
        const RoutineHandle shuffle = StartShuffle();
        EXPECT_FALSE(shuffle.IsRunning());
        Step(60);
        EXPECT_EQ(Chips(), before);
        EXPECT_EQ(Toasts(), 0);
        EXPECT_EQ(ShuffleSounds(), 0);
    }
}

TEST_F(ShuffleTest, ABoardWithoutMovesIsRearrangedAtOnceAndKeepsItsObstaclesAndEmptyCells) {
    Load(Picture({"brbrg", "yXcrg", "pR_yc"}));
    ASSERT_TRUE(FindSolutions(handler()).empty());
    const std::map<int, ObjectId> before = Chips();
    const std::vector<int> listed = OnlyColorCells();
    std::map<uint32_t, Vec3> worldBefore;  // by chip
    for (int key : listed) {
        Chip* chip = handler().board.CellAtKey(key)->GetChip();
        worldBefore[chip->id().index] = chip->gameObject()->position();
    }

    StartShuffle();

    // Within the same frame: a move exists, the toast is up, and the listed cells hold the same
    // chips in some order, each chip under its new cell but still where it stood.
    EXPECT_FALSE(FindSolutions(handler()).empty());
    EXPECT_EQ(Toasts(), 1);
    EXPECT_EQ(ShuffleSounds(), 1);
    const std::map<int, ObjectId> after = Chips();
    std::vector<ObjectId> listedBefore, listedAfter;
    for (const auto& [key, id] : before) {
        if (std::find(listed.begin(), listed.end(), key) != listed.end()) {
            listedBefore.push_back(id);
            listedAfter.push_back(after.at(key));
        } else {
            EXPECT_EQ(after.at(key), id) << "cell " << key;  // the box, the jail, the empty cell
        }
    }
    const auto byIndex = [](const ObjectId& a, const ObjectId& b) { return a.index < b.index; };
    std::sort(listedBefore.begin(), listedBefore.end(), byIndex);
    std::sort(listedAfter.begin(), listedAfter.end(), byIndex);
    EXPECT_EQ(listedAfter, listedBefore);
    EXPECT_NE(after, before);
    for (int key : listed) {
        Cell* cell = handler().board.CellAtKey(key);
        Chip* chip = cell->GetChip();
        EXPECT_EQ(chip->CurrentCell(), cell);
        EXPECT_EQ(chip->gameObject()->parent(), cell->gameObject());
        EXPECT_LT(Distance(chip->gameObject()->position(), worldBefore.at(chip->id().index)), 1e-3f);
    }

    // A second check in the same frame (a second after-turn routine) sees the new board.
    EXPECT_FALSE(StartShuffle().IsRunning());
    EXPECT_EQ(Toasts(), 1);

    // The toast stays for one second.
    Step(59);
    EXPECT_EQ(Toasts(), 1);
    Step();
    EXPECT_EQ(Toasts(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ShuffleTest, ChipsFadeOutTowardsTheirNewCellsAndSlideInFromTheSideTheyCameFrom) {
    Load(Picture({"rgbr", "gbrg"}));
    ASSERT_TRUE(FindSolutions(handler()).empty());
    StartShuffle();

    struct Slide {
        Handle<Chip> chip;
        Vec3 start, offset;
    };
    std::vector<Slide> slides;
    int moved = 0;
    for (const Handle<Cell>& handle : handler().board.cells) {
        Cell* cell = handle.Get();
        Chip* chip = cell ? cell->GetChip() : nullptr;
        if (!chip) continue;
        const Vec3 toCell = cell->gameObject()->position() - chip->gameObject()->position();
        const float distance = toCell.Length();
        const Vec3 offset = distance > 1e-3f ? toCell * (Board::cellSize * 0.5f / distance) : Vec3{};
        moved += distance > 1e-3f ? 1 : 0;
        slides.push_back({chip, chip->gameObject()->localPosition(), offset});
    }
    ASSERT_GT(moved, 0);

    // Nearly 0.25 s: almost half a cell on the way, and almost invisible.
    Step(14);
    for (const Slide& slide : slides) {
        EXPECT_LT(Distance(slide.chip->gameObject()->localPosition(), slide.start + slide.offset), 0.5f);
        EXPECT_LT(slide.chip->Sprite()->color.a, 0.05f);
    }
    // At 0.25 s: half a cell before the centre on the side it came from, starting to fade in.
    Step(1);
    for (const Slide& slide : slides) {
        EXPECT_LT(Distance(slide.chip->gameObject()->localPosition(), slide.offset * -1.0f), 4.0f);
        EXPECT_LT(slide.chip->Sprite()->color.a, 0.2f);
    }
    Step(16);
    ExpectEveryChipDrawnInItsCell();
    EXPECT_EQ(ShuffleSounds(), 1);
}

TEST_F(ShuffleTest, MatchesTheRearrangementLinesUpBurstAfterTheSlideAndCountTowardsTheGoals) {
    // Every free chip stands between two jailed ones, so no swap can be tried: the shuffle goes on
    // until the red chip lands between the jailed reds, where it stands in a line of three.
    Load(Picture({"rRgRb"}));
    ASSERT_TRUE(FindSolutions(handler()).empty());
    const int redsToCollect = level.listClearCondition.at(BoardIngredient::RedChip).conditionCount;
    StartShuffle();
    ASSERT_EQ(TypeAt(2, 0), BoardIngredient::RedChip);
    Step(29);
    EXPECT_FALSE(ChipAt(2, 0)->isPopping);
    EXPECT_EQ(IngameLink::ComboCount, 0);
    Step();
    // The line of three bursts: the free red pops and counts, the jails take the hits.
    ASSERT_NE(ChipAt(2, 0), nullptr);
    EXPECT_TRUE(ChipAt(2, 0)->isPopping);
    EXPECT_EQ(IngameLink::ComboCount, 1);
    EXPECT_EQ(level.listClearCondition.at(BoardIngredient::RedChip).conditionCount, redsToCollect - 1);
    EXPECT_EQ(CellAt(1, 0)->SlotLayered.Get(), nullptr);
    EXPECT_EQ(CellAt(3, 0)->SlotLayered.Get(), nullptr);
    EXPECT_EQ(TypeAt(1, 0), BoardIngredient::RedChip);
    EXPECT_EQ(TypeAt(3, 0), BoardIngredient::RedChip);

    // Two reds with a gap between them can never line up: the next check shuffles in vain and
    // ends at once, without a second sound or slide.
    Step(120);
    EXPECT_EQ(ShuffleSounds(), 1);
    Step(600);
    EXPECT_EQ(ShuffleSounds(), 1);
    ExpectEveryChipDrawnInItsCell();
    EXPECT_TRUE(errors().empty());
}

TEST_F(ShuffleTest, AHopelessBoardKeepsTheLastArrangementOnItsCellsWithoutTheSoundOrTheFade) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::size_t listed;
        int draws;  // one partner for each listed cell per rearrangement
    };
    const Case cases[] = {
        // Two chips of each colour: no arrangement has a line of three or a square.
        {"1001 fruitless rearrangements", {"rgbc", "cbgr"}, 8, 1001 * 8},
        {"nothing to rearrange", {"XXX", "X_X"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler().RemoveBoard();
        effects.clear();
        Load(Picture(c.rows));
        EXPECT_EQ(OnlyColorCells().size(), c.listed);
        const std::map<int, ObjectId> before = Chips();
        Random expected = Engine::random();
        for (int i = 0; i < c.draws; ++i) expected.Range(0, static_cast<int>(c.listed));
        const RoutineHandle shuffle = StartShuffle();
        EXPECT_EQ(Engine::random().NextUInt(), expected.NextUInt()) << "exactly 1001 rearrangements";
        EXPECT_TRUE(FindSolutions(handler()).empty());
        EXPECT_FALSE(shuffle.IsRunning()) << "ends within its first frame";
        EXPECT_EQ(Toasts(), 1);
        EXPECT_EQ(ShuffleSounds(), 0);
        // The chips keep the last arrangement tried, drawn in full on their cells at once.
        std::vector<ObjectId> a, b;
        for (const auto& [key, id] : before) a.push_back(id);
        for (const auto& [key, id] : Chips()) b.push_back(id);
        const auto byIndex = [](const ObjectId& x, const ObjectId& y) { return x.index < y.index; };
        std::sort(a.begin(), a.end(), byIndex);
        std::sort(b.begin(), b.end(), byIndex);
        EXPECT_EQ(a, b);
        ExpectEveryChipDrawnInItsCell();
        // Another check after the next turn shows the toast again, and still no sound.
        Step(90);
        EXPECT_EQ(Toasts(), 0);
        StartShuffle();
        EXPECT_EQ(Toasts(), 1);
        EXPECT_EQ(ShuffleSounds(), 0);
        Step(90);
        EXPECT_TRUE(errors().empty());
    }
}

TEST_F(ShuffleTest, AShuffleEndsQuietlyWhenTheBoardIsRemovedDuringTheSlide) {
    Load(Picture({"rgbr", "gbrg"}));
    const RoutineHandle shuffle = StartShuffle();
    Step(5);
    handler().RemoveBoard();
    Step(120);
    EXPECT_FALSE(shuffle.IsRunning());
    // A board built afterwards is not touched by the old run.
    Load(Picture({"rgbr", "gbrg"}));
    const std::map<int, ObjectId> rebuilt = Chips();
    Step(120);
    EXPECT_EQ(Chips(), rebuilt);
    EXPECT_EQ(ShuffleSounds(), 1);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace Quorvane
