// The services the first scene starts: the built-in text loader, configurations read from
// tables, and the start-up that takes its frame rate from the configuration table.
#include <gtest/gtest.h>

#include <fstream>

#include "HeadlessTest.h"
#include "content/Config.h"
#include "content/QuorvaneDK.h"
#include "content/ResourcesTemporaryLoader.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "framework/AnimationPlayer.h"
#include "engine/Time.h"
#include "platform/Paths.h"

namespace Quorvane {
namespace {

// Counts its completions so that a test can tell when and how often a load finished.
struct Tuning : Config<Tuning> {
    int lives = 3;
    int completions = 0;
    // A table without lives keeps the current value, 3 on a new object.
    void ReadFields(const nlohmann::json& json) override { lives = json.value("lives", lives); }
    void OnComplete() override { ++completions; }
};

class StartUpServicesTest : public Testing::HeadlessTest {
protected:
    void TearDown() override {
        // The content folder is set for the whole process, so later tests would still read this
        // one's.
        Paths::SetContentDirForTesting({});
        HeadlessTest::TearDown();
    }

    // A content folder of the test's own holding `name` with `text`.
    void ContentWith(const std::string& name, const std::string& text) {
        const auto dir = userDataDir() / "content";
        // The name may hold folders: texts/a.json needs content/texts first.
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
        Paths::SetContentDirForTesting(dir);
    }
};

TEST_F(StartUpServicesTest, TheTemporaryLoaderCallsBackOnceAFrameLaterWithTheNewestLoad) {
    ContentWith("texts/a.json", "first");
    ContentWith("texts/b.json", "second");
    auto* loader = GameObject::Create("Loader")->AddComponent<ResourcesTemporaryLoader>();
    std::vector<std::string> received;
    // Both loads start before a frame has passed. The second replaces the first, whose callback
    // must not run.
    loader->Load("texts/a", [&](const std::string& text) { received.push_back("a:" + text); });
    loader->Load("texts/b", [&](const std::string& text) { received.push_back("b:" + text); });
    EXPECT_TRUE(received.empty());
    Step(5);
    EXPECT_EQ(received, std::vector<std::string>{"b:second"});

    // A missing text logs an error and calls nobody, so the count stays at 1.
    loader->Load("texts/none", [&](const std::string& text) { received.push_back(text); });
    Step(5);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(errors(), std::vector<std::string>{"ResourcesTemporaryLoader: texts/none is null"});
}

TEST_F(StartUpServicesTest, AConfigurationReadsItsTableOrNamesTheMissingOne) {
    ContentWith("jsontable/tuning.json", R"({"lives": 5})");
    MainThreadQueue::Instance();  // made at start-up before any configuration loads
    auto* tuning = GameObject::Create("Tuning")->AddComponent<Tuning>();
    tuning->Load("tuning");
    // The fields are read inside Load itself, before a frame has run.
    EXPECT_EQ(tuning->lives, 5);
    EXPECT_EQ(tuning->completions, 0);  // the completion waits for the main thread's queue
    Step(2);
    EXPECT_EQ(tuning->completions, 1);

    // The missing table completes nothing, so the count goes from 1 to 2 through LoadFromResources
    // alone. That call takes the folder in its path, where Load found jsontable/tuning by the bare
    // name.
    tuning->Load("missing");
    tuning->LoadFromResources("jsontable/tuning");
    Step(5);
    EXPECT_EQ(tuning->completions, 2);
    EXPECT_EQ(errors(), std::vector<std::string>{"LoadWithMainThreadQueue: missing is null"});
}

TEST_F(StartUpServicesTest, StartUpCompletesOnceAndTakesTheFrameRateFromTheConfigurationTable) {
    // Starts from another value, so the 60 below can only come from the start-up.
    Time::SetTargetFrameRate(-1);
    int completed = 0;
    GameObject::Create("QuorvaneDK")->AddComponent<QuorvaneDK>()->Initialize([&] { ++completed; });
    Step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StartUpServicesTest, TheAnimationPlayersWaitsRunOnTheStartUpObject) {
    GameObject* host = GameObject::Create("QuorvaneDK");
    host->AddComponent<QuorvaneDK>()->Initialize([] {});
    GameObject* popup = GameObject::Create("popup");
    auto* animator = popup->AddComponent<Animator>();
    animator->AddState("show", AnimationClip{0.1f, false, nullptr});
    int played = 0;
    // The round that destroys the host has to be last, since the host is made once for both.
    for (bool hostStays : {true, false}) {
        SCOPED_TRACE(hostStays ? "the host stays" : "the host goes");
        // Declared outside the loop, so a late callback would still write to a live variable.
        played = 0;
        AnimationPlayer::PlayStateMachine(animator, "show", [&played] { ++played; });
        // The wait has already begun here, so this ends one in progress.
        if (!hostStays) GameObject::Destroy(host);
        Step(30);
        // Without its host the wait ends with it, and the callback never runs.
        EXPECT_EQ(played, hostStays ? 1 : 0);
    }
}

}  // namespace
}  // namespace Quorvane
