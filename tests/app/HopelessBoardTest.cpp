// A board without a move that no shuffle can mend ends the level through the fail popup, which
// offers a retry, instead of waiting for a move that can never come.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RunSandboxTest.h"
#include "SmallLevel.h"
#include "app/headless/HeadlessRun.h"

namespace Quorvane::App {
namespace {

class HopelessBoardTest : public Testing::RunSandboxTest {};

// One column with a red and a yellow chip at the bottom and holes above: no swap matches and no
// rearrangement of two chips of two colours ever can.
PacketGameInfo TwoLoneChips() {
    return Testing::SmallLevel("O-O-O-O-O-O-O-TA:BA.C1-TA:BA.C2", "BA.C1:5", 10);
}

// The same column after its first fall: a red drops into the empty cell below it and clears with
// the two reds there, leaving the yellow alone. Before the fall the red had a move (into that
// empty cell), so the board is only hopeless once gravity has run.
PacketGameInfo LeftHopelessByItsFirstFall() {
    return Testing::SmallLevel("O-O-O-O-TA:BA.C1-TA-TA:BA.C1-TA:BA.C1-TA:BA.C2", "BA.C2:5", 10);
}

TEST_F(HopelessBoardTest, ABoardNoShuffleCanMendEndsTheLevelThroughTheFailPopup) {
    for (const auto& [name, level] : {std::pair{"two lone chips", TwoLoneChips()},
                                      std::pair{"left so by its first fall", LeftHopelessByItsFirstFall()}})
    for (const bool byBot : {false, true}) {
        SCOPED_TRACE(std::string(name) + (byBot ? ", the bot" : ", a script"));
        std::ostringstream trace;
        HeadlessRunSettings settings;
        settings.level = level;
        settings.trace = &trace;
        if (byBot) {
            settings.bot = BotStrategy::Random;
        } else {
            settings.script = ParseScript("stable\nstable\n").script;
        }
        const HeadlessRunReport report = PlayHeadless(settings);
        EXPECT_EQ(report.exitStatus, 0) << report.error;
        EXPECT_EQ(report.outcome, RunOutcome::Failed);
        // The start slide, then the fail popup at once: no out-of-moves offer for a board that
        // cannot be played.
        std::vector<std::string> popups;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) {
            const Trace::Record record = Trace::Record::parse(line);
            if (record["event"] == "popup") popups.push_back(record["name"]);
        }
        EXPECT_EQ(popups, (std::vector<std::string>{"PopupGameStartSlide", "PopupGameFail"})) << trace.str();
        // Within the start sequence and one shuffle's slide.
        EXPECT_LT(report.game.frames, 10 * 60);
    }
}

// The fail popup of a board that cannot be played offers a retry like any other: the old board
// goes, the level starts from its document again, and the same hopeless board fails again.
TEST_F(HopelessBoardTest, TheRetryOnItsFailPopupStartsTheLevelAgain) {
    std::ostringstream trace;
    HeadlessRunSettings settings;
    settings.level = TwoLoneChips();
    settings.trace = &trace;
    settings.script = ParseScript("stable\nstable\npress btnRetry\nstable\nstable\n").script;
    const HeadlessRunReport report = PlayHeadless(settings);
    EXPECT_EQ(report.exitStatus, 0) << report.error;
    EXPECT_EQ(report.outcome, RunOutcome::Failed);
    std::vector<std::string> popups;
    int levelStarts = 0;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const Trace::Record record = Trace::Record::parse(line);
        if (record["event"] == "popup") popups.push_back(record["name"]);
        if (record["event"] == "sound" && record["name"] == "pt_sfx_ingame_level_start") ++levelStarts;
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"PopupGameStartSlide", "PopupGameFail", "PopupGameStartSlide",
                                                "PopupGameFail"}))
        << trace.str();
    EXPECT_EQ(levelStarts, 2);
}

}  // namespace
}  // namespace Quorvane::App
