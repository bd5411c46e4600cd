// The level's main loop from the start sequence to its ends, played through the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "RedMoveBoard.h"
#include "app/headless/PointerGestures.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/model/BoardIngredient.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Time.h"
#include "framework/LocalizationText.h"
#include "play/level/ClearCondition.h"
#include "play/level/Game.h"
#include "play/level/IngameUIManager.h"
#include "play/level/LevelSceneLink.h"
#include "play/level/PopupGameClear.h"
#include "play/level/PopupGameFail.h"
#include "play/level/PopupGameStartSlide.h"
#include "play/level/PopupOutOfMoves.h"
#include "play/level/PopupPause.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;

// One swap, (3, 0) with (3, 1), and a cascade of sixteen matches without a generator: the swap
// pops the three blues of row 0, columns 1 to 3 drop by one, and then every row holds a line of
// three in columns 0-2 and (from row 1 on) another in columns 3-5. Column 0 runs r y g c ...,
// columns 4 and 5 two colours further on, and the dropping columns are one row behind.
std::string CascadeBoard() {
    const std::array<char, 4> cycle{'r', 'y', 'g', 'c'};
    auto C = [&](int r) { return cycle[static_cast<size_t>(r % 4)]; };
    auto D = [&](int r) { return cycle[static_cast<size_t>((r + 2) % 4)]; };
    std::vector<std::string> rows;
    for (int docRow = 0; docRow < 9; ++docRow) {
        const int y = 8 - docRow;
        std::string row(6, '?');
        row[0] = C(y);
        row[1] = row[2] = y == 0 ? 'b' : C(y - 1);
        row[3] = y == 0 ? 'p' : y == 1 ? 'b' : D(y - 1);
        row[4] = row[5] = D(y);
        rows.push_back(row);
    }
    return Picture(rows);
}

class LevelLoopTest : public LevelScenarioTest {
protected:
    std::vector<std::string> ComboSounds(int64_t since) const {
        std::vector<std::string> combos;
        for (const std::string& name : EffectsSince(since))
            if (name.rfind("pt_sfx_ingame_block_break_", 0) == 0) combos.push_back(name);
        return combos;
    }
};

TEST_F(LevelLoopTest, TheStartSequenceHoldsInputForItsTimeAndShowsTheGoals) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:9-BA.C2:4", 20);
    Step(2);
    EXPECT_FALSE(manager().isRunning);
    EXPECT_EQ(session->popupsShown(), std::vector<std::string>{"PopupGameStartSlide"});
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front().name, "pt_sfx_ingame_level_start");
    ASSERT_NE(Shown<PopupGameStartSlide>(), nullptr);
    std::vector<ClearCondition*> copies;
    Shown<PopupGameStartSlide>()->gameObject()->GetComponentsInChildren(copies);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->conditionType, BoardIngredient::RedChip);
    EXPECT_EQ(copies[1]->conditionCount, 4);

    // 4.4 s of game time (264 frames); the slide itself closes at 3.2 s.
    int frames = 2;
    bool slideClosedFirst = false;
    while (!manager().isRunning && frames < 400) {
        Step();
        ++frames;
        if (!manager().isRunning) slideClosedFirst = Shown<PopupGameStartSlide>() == nullptr;
    }
    EXPECT_NEAR(frames, 264, 1);
    EXPECT_TRUE(slideClosedFirst);

    IngameUIManager* hud = IngameUIManager::Existing();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->TxtLevel->text, "Lv.7");
    EXPECT_EQ(hud->TxtMoveCount->text, "20");
    EXPECT_EQ(hud->FindClearCondition(BoardIngredient::YellowChip)->txtClearConditionCount->text, "4");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LevelLoopTest, EveryGoalKindShowsAPictureOfItsOwnAndAColourGoalTheChipsPicture) {
    StartLevel(Picture({"pcpc", "gcyb", "cybg", "rryr"}), "BA.C1:9", 20);
    Step(2);
    // A colour goal's icon is the picture the board draws that colour with.
    std::set<BoardIngredient> colours;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            Cell* cell = board().GetCell(x, y);
            Chip* chip = cell ? cell->GetChip() : nullptr;
            if (!chip || !chip->Sprite()) continue;
            SCOPED_TRACE(std::string(ToString(chip->type)));
            EXPECT_EQ(ClearCondition::IconOf(chip->type), chip->Sprite()->sprite);
            colours.insert(chip->type);
        }
    }
    EXPECT_EQ(colours.size(), 6u);
    // Every kind a goal can count down has a picture no other goal shows.
    std::map<std::string, BoardIngredient> shownBy;
    for (const char* code : {"BA.C1", "BA.C2", "BA.C3", "BA.C4", "BA.C5", "BA.C6", "BF", "BG", "LA", "MA", "YA"}) {
        const BoardIngredient kind = GetBoardIngredient(code);
        const std::string icon = ClearCondition::IconOf(kind);
        EXPECT_FALSE(icon.empty()) << code;
        const auto [it, fresh] = shownBy.emplace(icon, kind);
        EXPECT_TRUE(fresh) << code << " shows " << icon << " as " << ToString(it->second) << " does";
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(LevelLoopTest, TheMoveThatCompletesTheGoalsWithTheLastMoveRunsTheFinaleNotTheOutOfMovesPopup) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:3", 1);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    StepSeconds(0.25);  // the swap resolves once its movement is over
    EXPECT_EQ(level().MoveCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return session->stage() == App::LevelSession::Stage::Cleared; }, 1200));
    EXPECT_EQ(session->popupsShown(), (std::vector<std::string>{"PopupGameStartSlide", "PopupGameClear"}));
    EXPECT_FALSE(manager().isRunning);

    // The goal display catches up with the flights; then the clear popup leaves for the lobby.
    Step(90);
    IngameUIManager* hud = IngameUIManager::Existing();
    EXPECT_TRUE(hud->FindClearCondition(BoardIngredient::RedChip)->objCheckIcon->activeSelf());
    Press(Shown<PopupGameClear>()->btnClaim);
    EXPECT_EQ(session->leftWith(), SceneParamData::State::CLEAR);
    EXPECT_FALSE(board().boardObj);
    EXPECT_FALSE(Game::Instance()->objPoolOfIngameEffects);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LevelLoopTest, TheLevelClearToastShowsForTwoSecondsBeforeTheFinaleGoesOn) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:3", 6);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    GameObject* hud = IngameUIManager::Existing()->gameObject();
    const auto toastShown = [&] {
        GameObject* toast = hud->Find("ToastMessageLevelClear");
        return toast && toast->activeSelf() && SpawnStringIngameEffect::IsSpawned(toast);
    };
    ASSERT_TRUE(StepUntil(toastShown, 600));
    const int64_t shownOn = Time::frameCount();
    const auto clearSound = std::find_if(effects.begin(), effects.end(), [](const PlayedEffect& e) {
        return e.name == "pt_sfx_ingame_level_clear";
    });
    ASSERT_NE(clearSound, effects.end());
    EXPECT_EQ(clearSound->frame, shownOn);
    // 120 frames of 1/60 s: still up on the last of them, gone on the next.
    Step(119);
    EXPECT_TRUE(toastShown());
    Step();
    EXPECT_FALSE(toastShown()) << "after " << Time::frameCount() - shownOn << " frames";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LevelLoopTest, ATurnThatLeavesNoMoveShufflesOnceTheBoardHasBeenStillForHalfASecond) {
    // The swap pops the bottom reds; what falls after them has no move left.
    StartLevel(Picture({"cpgg", "gcpy", "rrbr"}), "BA.C1:10", 20);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    int64_t lastMoving = -1;
    int64_t shuffledOn = -1;
    for (int frame = 0; frame < 600 && shuffledOn < 0; ++frame) {
        Step();
        if (!board().IsStableBoard()) lastMoving = Time::frameCount();
        for (const PlayedEffect& e : effects)
            if (e.name == "pt_sfx_ingame_block_shuffle") shuffledOn = e.frame;
    }
    ASSERT_GE(shuffledOn, 0) << "no shuffle";
    // From the last frame anything moved: the first still frame, the decorations' wait (more than
    // 0.03 s still: 2 frames), then more than half a second still (31 frames).
    EXPECT_EQ(shuffledOn - lastMoving, 1 + 2 + 31);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LevelLoopTest, AfterTheFinaleTheTimeScaleIsExactlyOne) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:3", 6);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    float fastest = 1;
    ASSERT_TRUE(StepUntil(
        [&] {
            fastest = std::max(fastest, Time::timeScale());
            return session->stage() == App::LevelSession::Stage::Cleared;
        },
        3000));
    // Five moves were left: five steps of 1.08, and then exactly 1 again.
    EXPECT_NEAR(fastest, 1.08f * 1.08f * 1.08f * 1.08f * 1.08f, 1e-4);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(level().MoveCount(), 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LevelLoopTest, TheEleventhMatchOfOneSwapPlaysTheEighthComboSound) {
    StartLevel(CascadeBoard(), "BA.C6:99", 10);
    WaitForPlay();
    const int64_t start = Time::frameCount();
    Swap({3, 0}, {3, 1});
    ASSERT_TRUE(SettleBoard());

    const std::vector<std::string> combos = ComboSounds(start);
    ASSERT_GE(combos.size(), 11u);
    for (size_t i = 0; i < combos.size(); ++i) {
        const std::string expected =
            "pt_sfx_ingame_block_break_" + std::to_string(std::min<size_t>(8, i + 1));
        EXPECT_EQ(combos[i], expected) << "match " << i + 1;
    }
    EXPECT_EQ(combos[10], "pt_sfx_ingame_block_break_8");
    EXPECT_GE(manager().ComboCount, 11);
    EXPECT_EQ(level().MoveCount(), 9);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LevelLoopTest, ARetryRebuildsTheLevelFromFreshDataAndPlaysTheStartSequenceAgain) {
    StartLevel(Picture(kRedMoveBoard), "BA.C2:3", 1);
    WaitForPlay();
    const Handle<GameObject> firstPool = Game::Instance()->objPoolOfIngameEffects;
    const Handle<GameObject> firstBoard = board().boardObj;
    Swap({2, 0}, {3, 0});
    ASSERT_TRUE(StepUntil([&] { return Shown<PopupOutOfMoves>() != nullptr; }, 600));
    EXPECT_FALSE(manager().isRunning);
    Step(2);

    Press(Shown<PopupOutOfMoves>()->btnClose);
    ASSERT_NE(Shown<PopupGameFail>(), nullptr);
    EXPECT_EQ(Shown<PopupOutOfMoves>(), nullptr);
    Step(2);
    Press(Shown<PopupGameFail>()->btnRetry);

    EXPECT_EQ(session->popupsShown(), (std::vector<std::string>{"PopupGameStartSlide", "PopupOutOfMoves",
                                                                "PopupGameFail", "PopupGameStartSlide"}));
    EXPECT_FALSE(session->leftWith());
    EXPECT_FALSE(firstBoard);
    EXPECT_FALSE(firstPool);
    EXPECT_TRUE(Game::Instance()->objPoolOfIngameEffects);
    EXPECT_EQ(level().MoveCount(), 1);
    EXPECT_EQ(level().FindClearCondition(BoardIngredient::YellowChip)->conditionCount, 3);
    EXPECT_EQ(TypeAt(2, 0), BoardIngredient::YellowChip);
    EXPECT_EQ(TypeAt(3, 0), BoardIngredient::RedChip);
    IngameUIManager* hud = IngameUIManager::Existing();
    std::vector<ClearCondition*> displays;
    hud->TrfmClearCondition->GetComponentsInChildren(displays, true);
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0]->txtClearConditionCount->text, "3");

    // And the level plays again.
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    StepSeconds(0.25);
    EXPECT_EQ(level().MoveCount(), 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LevelLoopTest, ARefusedDocumentBuildsNothingAndSaysWhyOnce) {
    StartLevel("TA:BA.C1-TA:QQ", "BA.C1:3", 5);
    Step(300);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Level document refused"), std::string::npos) << errors()[0];
    EXPECT_FALSE(board().boardObj);
    EXPECT_FALSE(manager().isRunning);
    EXPECT_TRUE(session->popupsShown().empty());
    EXPECT_FALSE(Game::Instance()->objPoolOfIngameEffects);
}

struct CoinCase {
    int32_t coins;
    bool granted;
};

class AddMovesTest : public LevelLoopTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(AddMovesTest, FiveMoreMovesCostAtLeastThreeHundredCoins) {
    App::LevelSessionOptions options;
    options.coins = GetParam().coins;
    StartLevel(Picture(kRedMoveBoard), "BA.C2:3", 1, options);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    ASSERT_TRUE(StepUntil([&] { return Shown<PopupOutOfMoves>() != nullptr; }, 600));
    Step(2);
    const Handle<GameObject> button(Shown<PopupOutOfMoves>()->btnAddMoves->gameObject());
    const Vec3 rest = button->localPosition();
    EXPECT_FALSE(Shown<PopupOutOfMoves>()->txtShortOfCoins->activeInHierarchy()) << "said only on a press";
    Press(Shown<PopupOutOfMoves>()->btnAddMoves);
    // A refused offer shakes its button from side to side, never up and down.
    float sideways = 0;
    int grantedOn = -1;
    for (int frame = 0; frame < 72 && button; ++frame) {
        Step();
        if (grantedOn < 0 && level().MoveCount() == 5) grantedOn = frame;
        if (!button) break;
        EXPECT_FLOAT_EQ(button->localPosition().y, rest.y) << "frame " << frame;
        sideways = std::max(sideways, std::abs(button->localPosition().x - rest.x));
    }
    EXPECT_EQ(sideways > 1, !GetParam().granted);
    if (GetParam().granted) {
        EXPECT_EQ(Shown<PopupOutOfMoves>(), nullptr);
        EXPECT_TRUE(manager().isRunning);
        EXPECT_EQ(level().MoveCount(), 5);
        // The coins fly for a second (60 frames from the release) before the moves are given.
        EXPECT_EQ(grantedOn, 59);
    } else {
        PopupOutOfMoves* offer = Shown<PopupOutOfMoves>();
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(manager().isRunning);
        EXPECT_EQ(level().MoveCount(), 0);
        // Short of coins, the popup says so in words, and its price was greyed from the start.
        ASSERT_TRUE(offer->txtShortOfCoins);
        EXPECT_TRUE(offer->txtShortOfCoins->activeInHierarchy());
        EXPECT_EQ(offer->txtShortOfCoins->GetComponent<LocalizationText>()->GetText(), "Not enough coins!");
        EXPECT_EQ(offer->trfmPrice->GetComponentInChildren<Image>()->color, PopupOutOfMoves::greyedPrice);
        EXPECT_EQ(LevelSceneLink::MyInfo().coin, GetParam().coins) << "nothing is spent";
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Coins, AddMovesTest, ::testing::Values(CoinCase{300, true}, CoinCase{299, false}),
                         [](const auto& info) { return std::to_string(info.param.coins); });

// Leaving by the option button (through the pause) at a frame of the swap and its cascade: during the swap, while the
// first match pops, while rows fall, while the after-turn routine waits; or not at all, so that
// the engine goes down with the cascade still running.
class TeardownTest : public LevelLoopTest, public ::testing::WithParamInterface<int> {};

TEST_P(TeardownTest, TeardownInTheMiddleOfACascadeIsQuiet) {
    StartLevel(CascadeBoard(), "BA.C6:99", 10);
    WaitForPlay();
    Swap({3, 0}, {3, 1});
    const int leaveAfter = GetParam();
    if (leaveAfter < 0) {
        Step(20);
        EXPECT_FALSE(board().IsStableBoard());
        return;  // the fixture shuts the engine down mid-cascade
    }
    Step(leaveAfter);
    Press(IngameUIManager::Existing()->btnOption);
    // Leaving goes through the pause and its question, with the cascade standing still meanwhile.
    ASSERT_NE(Shown<PopupPause>(), nullptr);
    Step(30);
    Press(Shown<PopupPause>()->btnExit);
    // The option button's call (also Escape's) does nothing while the pause is open.
    IngameUIManager::Existing()->OnClickOption();
    ASSERT_NE(Shown<PopupPause>(), nullptr);
    EXPECT_TRUE(Shown<PopupPause>()->isAsking());
    Press(Shown<PopupPause>()->btnConfirm);
    EXPECT_EQ(session->leftWith(), SceneParamData::State::OUT);
    EXPECT_FALSE(board().boardObj);
    EXPECT_FALSE(manager().isRunning);
    EXPECT_EQ(IngameLink::levelProperty->ClearConditionOrder().size(), 0u);
    Step(600);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Moments, TeardownTest, ::testing::Values(-1, 0, 12, 20, 40));

}  // namespace
}  // namespace Quorvane::LevelTesting
