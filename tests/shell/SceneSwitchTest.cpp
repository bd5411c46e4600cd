// What a scene switch calls on the scene it leaves and on the one it enters, and in which order:
// the listeners first, then the left scene's EndScene and its root switched off, then the new
// scene's root switched on and its StartScene with the reason; the left scene unloaded when asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "play/level/SceneRoot.h"
#include "shell/SceneLoadManager.h"

namespace Quorvane {
namespace {

std::vector<std::string>* g_calls = nullptr;

void Note(const std::string& call) {
    if (g_calls) g_calls->push_back(call);
}

// Root components named after their scenes, as the scene flow finds them.
template <const char* Name>
class Root : public Component, public SceneRoot {
public:
    void StartScene(SceneParamData param) override {
        Note(std::string(Name) + " start " + std::to_string(static_cast<int>(param.state)) +
             (gameObject()->activeSelf() ? " active" : " inactive"));
    }
    void EndScene() override { Note(std::string(Name) + (gameObject()->activeSelf() ? " end active" : " end inactive")); }
};
constexpr char kFrom[] = "From";
constexpr char kTo[] = "To";
class From : public Root<kFrom> {};
class To : public Root<kTo> {};

class SceneSwitchTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_calls = &calls;
        SceneManager::Register("From", [](Scene&) { GameObject::Create("From")->AddComponent<From>(); });
        SceneManager::Register("To", [](Scene&) { GameObject::Create("To")->AddComponent<To>(); });
        SceneManager::SetActiveScene(SceneManager::LoadScene("From"));
        SceneManager::LoadScene("To");
        SceneLoadManager::FirstRoot("To")->SetActive(false);
        // The manager lives on a persistent object, as in the game, so no switch takes it away.
        manager = SceneLoadManager::Instance();
        GameObject::DontDestroyOnLoad(manager->gameObject());
        manager->Init();
        manager->AddScene("From");
        manager->AddScene("To");
        listener = SceneLoadManager::onChangeScene.Add([this](const std::string& name, const SceneParamData& param) {
            Note("told " + name + " " + std::to_string(static_cast<int>(param.state)) + " while " +
                 SceneManager::GetActiveScene()->name() + " is active");
        });
    }
    void TearDown() override {
        SceneLoadManager::onChangeScene.Remove(listener);
        g_calls = nullptr;
        HeadlessTest::TearDown();
    }

    SceneLoadManager* manager = nullptr;
    std::vector<std::string> calls;
    uint64_t listener = 0;
};

TEST_F(SceneSwitchTest, ASwitchEndsTheSceneItLeavesAndStartsTheOneItEnters) {
    for (const bool afterRemove : {false, true}) {
        SCOPED_TRACE(afterRemove ? "the left scene removed" : "the left scene kept");
        calls.clear();
        SceneParamData param;
        param.state = SceneParamData::State::CLEAR;
        manager->ChangeScene("To", param, afterRemove);
        EXPECT_EQ(calls, (std::vector<std::string>{"told To 2 while From is active", "From end active",
                                                   "To start 2 active"}));
        EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("To"));
        EXPECT_EQ(manager->current, "To");
        if (afterRemove) {
            EXPECT_EQ(SceneManager::GetSceneByName("From"), nullptr);
            EXPECT_FALSE(manager->scenes.contains("From"));
        } else {
            ASSERT_NE(SceneLoadManager::FirstRoot("From"), nullptr);
            EXPECT_FALSE(SceneLoadManager::FirstRoot("From")->activeSelf());
            EXPECT_TRUE(manager->scenes.contains("From"));
            // And back, for the next round.
            manager->ChangeScene("From", SceneParamData{}, false);
            EXPECT_FALSE(SceneLoadManager::FirstRoot("To")->activeSelf());
            EXPECT_TRUE(SceneLoadManager::FirstRoot("From")->activeSelf());
        }
    }
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace Quorvane
