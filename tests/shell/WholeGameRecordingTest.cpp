// The whole game played by hand in a window's place (the headless backend, touch by touch: the
// lobby's play button, then a level) and recorded; the recording replayed by `match3 --headless
// --script` reaches the same trace from the player's record the game started with, in a data home
// of its own, and leaves the player's own data home as it was.
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "GameFlowFixture.h"
#include "Match3Process.h"
#include "PlayerHand.h"
#include "StartedEngine.h"
#include "app/headless/GameRun.h"
#include "app/headless/HeadlessPlay.h"
#include "app/headless/PlayRecorder.h"
#include "app/headless/PointerGestures.h"
#include "app/headless/ReplayDataHome.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"

namespace Quorvane::Testing {
namespace {

constexpr uint64_t kSeed = 13;
constexpr const char* kStartRecord =
    R"({"uid":"LocalUser","gid":2,"maxGid":45,"carid":1,"carstep":2,"charid":1,"coin":140,"name":"LocalUser"})";
constexpr const char* kLaterRecord =
    R"({"uid":"LocalUser","gid":1,"maxGid":45,"carid":1,"carstep":1,"charid":1,"coin":30,"name":"LocalUser"})";

// Every file of a folder and its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().lexically_relative(dir).string()] = bytes.str();
    }
    return files;
}

// Plays frames until the named scene is the active one; false when it did not come within `most`.
bool FramesUntilScene(App::HeadlessPlay& play, const std::string& name, int most = 3000) {
    for (int i = 0; i < most; ++i) {
        const Scene* active = SceneManager::GetActiveScene();
        if (active && active->name() == name) return true;
        play.Frame();
    }
    return false;
}

class WholeGameRecordingTest : public GameFlowTest {};

TEST_F(WholeGameRecordingTest, AWholeGamePlayedByHandReplaysFromItsRecordingOnTheRecordItStartedFrom) {
    StoreRecord(kStartRecord);
    std::ostringstream played;
    std::string recording;
    {
        PlayerPrefs::SetStore(nullptr);
        const App::RecordedStart start = App::ReadRecordedStart(std::nullopt);
        {
            const StartedEngine engine(kSeed);
            App::PlayRecorder recorder(kSeed, "");
            recorder.StartsFrom(start);
            recorder.Begin();
            App::WholeGame game(engine.backend(), &played, kSeed);
            Hand hand{engine.backend(), game.play()};
            ASSERT_TRUE(FramesUntilScene(game.play(), "Lobby"));
            hand.Frames(90);
            // The lobby's play button, held a little.
            const std::optional<App::ButtonTarget> playButton = App::FindButton("btnPlay");
            ASSERT_TRUE(playButton);
            hand.Click(playButton->screen, 3, 0);
            ASSERT_TRUE(FramesUntilScene(game.play(), "Game"));
            ASSERT_TRUE(game.play().WaitStable());
            // A drag, then a click and a click on the neighbour after a pause.
            hand.Down(Hand::At(2, 4), 1);
            hand.Move(Hand::At(3, 4), 0);
            hand.Up(Hand::At(3, 4), 0);
            ASSERT_TRUE(game.play().WaitStable());
            hand.Click(Hand::At(1, 1), 1, 12);
            hand.Click(Hand::At(1, 2), 0, 0);
            ASSERT_TRUE(game.play().WaitStable());
            hand.Frames(30);
            game.play().WriteState();
            recording = recorder.Text();
        }
        PlayerPrefs::SetStore(nullptr);
    }
    for (const char* expected : {"seed 13\n", "player \"{\\\"uid\\\":\\\"LocalUser\\\",\\\"gid\\\":2,", "language ",
                                 "press ", "tap 1 1\n"})
        EXPECT_NE(recording.find(expected), std::string::npos) << expected << " in\n" << recording;
    EXPECT_NE(played.str().find(R"("gid":2)"), std::string::npos) << "played on level 2";

    // The player's progress has moved on since; the replay must not read it, nor write to it.
    StoreRecord(kLaterRecord);
    const std::map<std::string, std::string> homeBefore = Files(dataHome);
    const auto dir = dataHome.parent_path();
    std::ofstream(dir / "recording.txt") << recording;
    Match3Call call;
    call.dir = dir;
    call.arguments = "--headless --script recording.txt --trace -";
    call.environment["QUORVANE_DATA_HOME"] = dataHome.string();
    call.environment["QUORVANE_DATA_DIR"] = content.string();
    const ProgramRun replay = RunMatch3(call);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, played.str()) << recording;
    EXPECT_EQ(Files(dataHome), homeBefore);
    EXPECT_EQ(StoredRecord(), kLaterRecord);

    // It replays in a data home of its own or not at all.
    call.arguments = "--headless --data-home " + ShellWord(dataHome.string()) + " --script recording.txt";
    const ProgramRun refused = RunMatch3(call);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("leave out --data-home"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace Quorvane::Testing
