// The development overlay's state and cheats, without drawing: the stored open state, the views
// that exclude each other, the status line, the frame-rate figure and every cheat command.
#include "framework/DebugGUI.h"

#include <gtest/gtest.h>

#include <string>

#include "HeadlessTest.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "framework/Debug.h"
#include "framework/DebugGUISetting.h"

namespace Quorvane {
namespace {

// Cheats and clicks change state that outlives an overlay: stored preferences, the logging switch
// and the time scale. The fixture resets these around each test so that the order of tests does
// not matter.
class DebugGUITest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A leftover open key would decide whether a new overlay starts open, so the preferences
        // are emptied first.
        PlayerPrefs::DeleteAll();
        Debug::EnableLog(true);
    }
    void TearDown() override {
        Debug::EnableLog(true);
        Time::SetTimeScale(1);
        HeadlessTest::TearDown();
    }
    // Adds only DebugGUI yet returns the DebugGUISetting of the same object, so the one component
    // has to bring the other along. The pointer is null if it does not.
    DebugGUISetting* Make() {
        GameObject* object = GameObject::Create("DebugGUI");
        object->AddComponent<DebugGUI>();
        return object->GetComponent<DebugGUISetting>();
    }
    // Types the text into the field and presses the run button.
    static void Run(DebugGUISetting& setting, const std::string& text) {
        setting.SetInputCheat(text);
        setting.OnClickRunCheat();
    }
};

TEST_F(DebugGUITest, TheControlRowsOpenOnTheFirstStartAndRememberOpenOrClosed) {
    struct Case {
        const char* what;
        int stored;  // -1: no key
        bool open;
    };
    // Only a stored 1 opens the rows. A missing key counts as open, while 0 and an unexpected
    // value such as 7 count as closed.
    for (const Case c : {Case{"first start", -1, true}, Case{"stored open", 1, true}, Case{"stored closed", 0, false},
                         Case{"anything else", 7, false}}) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        if (c.stored >= 0) PlayerPrefs::SetInt(DebugGUISetting::KEY_OPEN, c.stored);
        // The overlay is made after the key is written, since the stored value has to be there
        // when it starts.
        DebugGUISetting* setting = Make();
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(setting->isOpen(), c.open);
        EXPECT_FALSE(setting->isHelpShown());
        EXPECT_FALSE(setting->isLogShown());
        GameObject::DestroyImmediate(setting->gameObject());
    }
    DebugGUISetting* setting = Make();
    setting->OnClickClose();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(DebugGUISetting::KEY_OPEN, -1), 0);
    setting->OnClickOpen();
    EXPECT_TRUE(setting->isOpen());
    EXPECT_EQ(PlayerPrefs::GetInt(DebugGUISetting::KEY_OPEN, -1), 1);
}

TEST_F(DebugGUITest, TheHelpAndTheLogViewExcludeEachOther) {
    DebugGUISetting* setting = Make();
    EXPECT_EQ(setting->helpText(), DebugGUI::HELP_TEXT);
    setting->OnClickLog();
    EXPECT_TRUE(setting->isLogShown());
    setting->OnClickHelp();
    EXPECT_TRUE(setting->isHelpShown());
    EXPECT_FALSE(setting->isLogShown());
    setting->OnClickLog();
    EXPECT_TRUE(setting->isLogShown());
    EXPECT_FALSE(setting->isHelpShown());
    // A second click on the same button closes its view, leaving neither shown.
    setting->OnClickLog();
    EXPECT_FALSE(setting->isLogShown());
    EXPECT_FALSE(setting->isHelpShown());
}

TEST_F(DebugGUITest, TheStatusLineStartsWithACommaAndTheFrameRateIsTakenEveryHalfSecond) {
    DebugGUISetting* setting = Make();
    DebugGUISetting::userID = "u1";
    DebugGUISetting::versionText = "1.0.0";
    setting->SetServer("dev");
    Time::SetTargetFrameRate(60);
    // Until a rate has been measured, the part before the slash stays empty.
    EXPECT_EQ(setting->StatusText(), ",dev,fps:/60\naos,1.0.0,userID:u1");
    // 1/60 s frames: the figure appears on the 30th frame.
    for (int frame = 1; frame <= 29; ++frame) setting->CheckFPS(1.0f / 60, 1);
    // 29 frames add up to about 0.483 s, just short of the half second.
    EXPECT_EQ(setting->fpsText(), "");
    setting->CheckFPS(1.0f / 60, 1);
    EXPECT_EQ(setting->fpsText(), "60");
    EXPECT_EQ(setting->StatusText(), ",dev,fps:60/60\naos,1.0.0,userID:u1");

    struct Case {
        const char* what;
        float deltaTime[2];  // alternating
        float timeScale;
        const char* fps;
    };
    // Real frames per second whatever the time scale; a frozen frame adds nothing to divide by.
    for (const Case c : {Case{"twice as fast", {2.0f / 60, 2.0f / 60}, 2, "60"},
                         Case{"every other frame frozen", {0, 1.0f / 30}, 1, "15"}}) {
        SCOPED_TRACE(c.what);
        GameObject::DestroyImmediate(setting->gameObject());
        setting = Make();
        // The 32 frames cover about 0.53 s of real time in both cases. At double speed a frame
        // gives 2 / (2/60) = 60. With every other frame frozen, half the frames run at 30 and the
        // rest count as 0, which averages 15.
        for (int frame = 0; frame < 32; ++frame) setting->CheckFPS(c.deltaTime[frame % 2], c.timeScale);
        EXPECT_EQ(setting->fpsText(), c.fps);
    }
    // These two fields are static and would carry their text into later tests.
    DebugGUISetting::userID.clear();
    DebugGUISetting::versionText.clear();
}

TEST_F(DebugGUITest, EveryCheatDoesWhatItsTableSaysAndAnUnusableSpeedIsNoCheat) {
    struct Case {
        const char* typed;
        float timeScale;
        const char* result;
    };
    // Command 1 needs a whole number above zero after the comma. A missing, fractional, negative
    // or non-numeric value gets the same answer as the unknown command 9. Command 2 is accepted
    // but writes no result, so the earlier text stays.
    const Case cases[] = {
        {"1,3", 3, "게임속도 : 3"},
        {"1, 3", 3, "게임속도 : 3"},  // spaces leave the field before it is read
        {" 1 ,2 ", 2, "게임속도 : 2"},
        {"2", 1, "before"},
        {"1", 1, "해당 치트 없음"},
        {"1,", 1, "해당 치트 없음"},
        {"1,fast", 1, "해당 치트 없음"},
        {"1,0", 1, "해당 치트 없음"},  // a time scale of 0 would freeze the game
        {"1,-2", 1, "해당 치트 없음"},
        {"1,1.5", 1, "해당 치트 없음"},
        {"", 1, "해당 치트 없음"},
        {"9", 1, "해당 치트 없음"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DebugGUISetting* setting = Make();
        // The previous case may have left a scale of 3 or 2, which would hide a rejected cheat
        // that changed nothing.
        Time::SetTimeScale(1);
        setting->SetResult("before");
        Run(*setting, c.typed);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
        EXPECT_EQ(setting->result(), c.result);
        EXPECT_TRUE(setting->isShown());
        EXPECT_TRUE(Debug::IsLogEnabled());
        GameObject::DestroyImmediate(setting->gameObject());
    }
}

TEST_F(DebugGUITest, CheatZeroHidesTheOverlayAndQuietensInformationAndWarnings) {
    DebugGUISetting* setting = Make();
    setting->SetResult("before");
    Run(*setting, "0");
    EXPECT_FALSE(setting->isShown());
    EXPECT_FALSE(Debug::IsLogEnabled());
    // The cheat reports nothing, so the marker set beforehand survives.
    EXPECT_EQ(setting->result(), "before");
}

}  // namespace
}  // namespace Quorvane
