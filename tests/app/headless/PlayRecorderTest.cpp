// A game played by hand, touch by touch on the headless backend as a player's mouse would do it
// (held presses, slow drags, click-then-click swaps, a firework tapped twice with a pause, a popup
// button held down), is recorded; the recording replayed as a script gives the same trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "../../board/BoardFixture.h"
#include "PlayerHand.h"
#include "RunSandboxTest.h"
#include "SmallLevel.h"
#include "StartedEngine.h"
#include "app/LevelSession.h"
#include "app/headless/HeadlessPlay.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/PlayRecorder.h"
#include "app/headless/PointerGestures.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "framework/PopupManager.h"
#include "play/level/ControlManager.h"
#include "play/level/PopupOutOfMoves.h"

namespace Quorvane::App {
namespace {

constexpr uint64_t kSeed = 41;

// Two moves: the horizontal bomb at (1, 1) fired by two taps, the toy ball at (2, 0) rolled right.
// No triple anywhere, so the two colour swaps before them are taken and swapped back.
PacketGameInfo TwoMoveLevel() {
    return Testing::SmallLevel(BoardTesting::Picture({"rgbcy", "gbcyr", "bHyrg", "cyTgb"}), "BA.C1:30", 2, 4);
}

class PlayRecorderTest : public Testing::RunSandboxTest {
protected:
    std::ostringstream played;  // the trace of the game played by hand
    std::string recording;
};

// A recording played back headless as `--headless --script` plays it: its own seed, its trace
// written to replayed.
HeadlessRunReport Replay(const PacketGameInfo& level, const std::string& recording, std::ostringstream& replayed) {
    ScriptParseResult parsed = ParseScript(recording);
    if (!parsed.script) {
        ADD_FAILURE() << parsed.error->ToString();
        return {};
    }
    HeadlessRunSettings settings;
    settings.level = level;
    settings.seed = *parsed.script->Seed();
    settings.script = parsed.script;
    settings.trace = &replayed;
    return PlayHeadless(settings);
}

// A level played by hand on an engine of its own and recorded from its first frame, with its trace
// going to `played`. The engine goes last, once the level and its listeners have gone.
struct RecordedLevel {
    RecordedLevel(const PacketGameInfo& level, const std::string& file, std::ostream& played)
        : session(level),
          trace(&played),
          recorder(kSeed, file),
          play(engine.backend(), session.levelStage(), trace) {
        recorder.Begin();
        play.SetLevel(level);
        session.Start();
    }
    // Ends the trace and gives the recording.
    std::string End() {
        play.WriteEnd();
        return recorder.Text();
    }

    Testing::StartedEngine engine{kSeed};
    LevelSession session;
    Trace trace;
    PlayRecorder recorder;
    HeadlessPlay play;
    Testing::Hand hand{engine.backend(), play};
};

using Testing::Hand;

TEST_F(PlayRecorderTest, AGamePlayedByHandReplaysFromItsRecordingToTheSameTrace) {
    {
        RecordedLevel game(TwoMoveLevel(), "two-moves.json", played);
        Hand& hand = game.hand;
        ASSERT_TRUE(game.play.WaitStable());

        // Click on a cyan chip, a pause, click on its neighbour: swapped and back, no move.
        hand.Click(Hand::At(3, 3), 4, 20);
        hand.Click(Hand::At(4, 3), 2, 0);
        ASSERT_TRUE(game.play.WaitStable());
        // A touch on nothing, then a slow drag from the top-left chip over its own cell onto the
        // one below, held before and after: swapped and back.
        hand.Click(Vec2{5, 5}, 3, 5);
        hand.Down(Hand::At(0, 3), 7);
        hand.Move(Hand::At(0, 3) + Vec2{3, -4}, 2);
        hand.Move(Hand::At(0, 2), 9);
        hand.Up(Hand::At(0, 2), 30);
        // The bomb tapped once, left selected for a while, and tapped again: it fires.
        hand.Click(Hand::At(1, 1), 5, 37);
        hand.Click(Hand::At(1, 1), 1, 0);
        ASSERT_TRUE(game.play.WaitStable());
        // The toy ball dragged right: it rolls, and the moves are spent.
        hand.Down(Hand::At(2, 0), 3);
        hand.Move(Hand::At(3, 0), 4);
        hand.Up(Hand::At(3, 0), 0);
        ASSERT_TRUE(game.play.WaitStable());
        ASSERT_EQ(game.session.stage(), LevelSession::Stage::OutOfMoves);

        // The offer's close button held down a while: the fail popup.
        auto* offer = dynamic_cast<PopupOutOfMoves*>(PopupManager::Instance()->currentPopup());
        ASSERT_TRUE(offer);
        const std::optional<ButtonTarget> close = FindButton(ObjectPath(*offer->btnClose->gameObject()));
        ASSERT_TRUE(close);
        hand.Click(close->screen, 6, 40);
        EXPECT_EQ(game.session.stage(), LevelSession::Stage::Failed);
        EXPECT_EQ(game.play.turns(), 2);
        recording = game.End();
        EXPECT_EQ(game.recorder.late(), 0);
    }

    // Four swaps (two swapped back and the roll), the firework's two taps and the press. Each
    // selection is tapped on the frame the game took it, and each action on its own frame: the
    // held and slow drags become a tap on the first cell and, later, one on the second.
    for (const char* expected : {"seed 41\n", "tap 3 3\nframes 24\ntap 4 3\n", "tap 0 3\nframes 9\ntap 0 2\n",
                                 "tap 1 1\nframes 42\ntap 1 1\n", "tap 2 0\nframes 2\ntap 3 0\n", "press "})
        EXPECT_NE(recording.find(expected), std::string::npos) << expected << " in\n" << recording;

    std::ostringstream replayed;
    const HeadlessRunReport report = Replay(TwoMoveLevel(), recording, replayed);
    EXPECT_EQ(report.exitStatus, 0) << report.error;
    EXPECT_EQ(report.outcome, RunOutcome::Failed);
    EXPECT_EQ(replayed.str(), played.str()) << recording;
}

// A top row that nothing refills: red chips at (0, 3) and (1, 3), and the blue between them and
// the red below it swapped make three.
PacketGameInfo TopRowLevel() {
    return Testing::SmallLevel(BoardTesting::Picture({"rrbyc", "gbrcy", "bcygr", "cygrb"}), "BA.C1:30", 5, 4);
}

TEST_F(PlayRecorderTest, AChipSelectedAndBurstBeforeItsSwapWasTakenReplaysAsPlayed) {
    {
        RecordedLevel game(TopRowLevel(), "top-row.json", played);
        Hand& hand = game.hand;
        ASSERT_TRUE(game.play.WaitStable());

        // The blue dragged down: the three reds will burst once the chips have traded places.
        hand.Down(Hand::At(2, 3), 0);
        hand.Move(Hand::At(2, 2), 0);
        hand.Up(Hand::At(2, 2), 1);
        // Meanwhile the red at (0, 3) is clicked, and the game selects it.
        hand.Click(Hand::At(0, 3), 1, 0);
        const ControlManager* control = ControlManager::Existing();
        ASSERT_TRUE(control && control->pressed1stCell);
        ASSERT_TRUE(game.play.WaitStable());
        // It has burst, and nothing fills its cell; the selection stays on the empty cell.
        const Cell* selected = control->pressed1stCell.Get();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->GetChip(), nullptr);
        // The green below is clicked: the game swaps it with the empty cell (and back).
        hand.Click(Hand::At(0, 2), 1, 0);
        ASSERT_TRUE(game.play.WaitStable());
        recording = game.End();
    }
    // The empty cell cannot be selected by a touch at the swap; the recording selects it when the
    // game did, while its chip was still there.
    EXPECT_NE(recording.find("swap 2 3 2 2\nframes 1\ntap 0 3\n"), std::string::npos) << recording;

    std::ostringstream replayed;
    const HeadlessRunReport report = Replay(TopRowLevel(), recording, replayed);
    EXPECT_EQ(report.exitStatus, 0) << report.error;
    EXPECT_EQ(replayed.str(), played.str()) << recording;
    EXPECT_NE(played.str().find("pt_sfx_ingame_block_miss"), std::string::npos) << "the swap with the empty cell";
}

}  // namespace
}  // namespace Quorvane::App
