#include "framework/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "engine/GameObject.h"

namespace Quorvane {
namespace {

// A clip that moves its target along x by one unit per second, so where it stands shows how far
// it has played.
AnimationClip Slide(float length, bool loop = false) {
    AnimationClip clip;
    clip.length = length;
    clip.loop = loop;
    clip.sample = [](GameObject& target, float seconds) { target.SetLocalPosition({seconds, 0, 0}); };
    return clip;
}

class AnimationPlayerTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        object = GameObject::Create("Animated");
        animator = object->AddComponent<Animator>();
        animator->AddState("one", Slide(1.0f));
        animator->AddState("short", Slide(0.1f));
        animator->AddState("loop", Slide(0.5f, true));
        animator->AddState("upper", Slide(0.2f), 1);
    }
    // Steps until the flag is set; the frame it was set on (1 = the first step), -1 if never.
    int FramesUntil(const bool& done, int maxFrames = 200) {
        for (int frame = 0; frame <= maxFrames; ++frame) {
            if (done) return frame;
            Step();
        }
        return -1;
    }

    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimationPlayerTest, AStateReportsCompletionOnTheFirstFrameAfterItHasPlayedThrough) {
    struct Case {
        const char* state;
        int frames;  // at 60 frames per second
    };
    const Case cases[] = {
        {"one", 61},    // one second has passed on frame 60
        {"short", 7},   // 0.1 s
        {"loop", 31},   // a looping state ends the wait after its first pass
        // A state of the second layer plays there, but the wait reads the first layer, whose
        // looping state is long through.
        {"upper", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        bool done = false;
        AnimationPlayer::PlayStateMachine(animator, c.state, [&] { done = true; });
        EXPECT_EQ(FramesUntil(done), c.frames);
    }
}

TEST_F(AnimationPlayerTest, TheWaitReadsTheCurrentStateAndPassesItsValue) {
    std::vector<int> values;
    AnimationPlayer::PlayStateMachine<int>(animator, "one", [&](int v) { values.push_back(v); }, 7);
    Step(10);
    EXPECT_NEAR(AnimationPlayer::GetAnimatorTime(animator), 10 / 60.0f, 1e-4f);
    EXPECT_NEAR(object->localPosition().x, 10 / 60.0f, 1e-4f);
    animator->Play("short");  // the wait now ends with this state's pass
    Step(6);
    EXPECT_TRUE(values.empty());
    Step();
    EXPECT_EQ(values, std::vector<int>{7});
    Step(120);
    EXPECT_EQ(values.size(), 1u) << "the callback runs once";
}

TEST_F(AnimationPlayerTest, AnInactiveAnimatorPlaysNothingAndItsWaitEndsAfterAFrame) {
    object->SetActive(false);
    bool done = false;
    AnimationPlayer::PlayStateMachine(animator, "one", [&] { done = true; });
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "");
    EXPECT_EQ(FramesUntil(done), 1);

    // Switched off mid-state, the wait ends at its next check.
    object->SetActive(true);
    done = false;
    AnimationPlayer::PlayStateMachine(animator, "one", [&] { done = true; });
    Step(5);
    object->SetActive(false);
    EXPECT_EQ(FramesUntil(done), 1);
}

TEST_F(AnimationPlayerTest, StoppingFreezesTheStateWherePlayingAgainSwitchesItOn) {
    AnimationPlayer::PlayStateMachine(animator, "one");
    Step(15);
    AnimationPlayer::StopStateMachine(animator);
    const float frozen = AnimationPlayer::GetAnimatorTime(animator);
    Step(30);
    EXPECT_EQ(AnimationPlayer::GetAnimatorTime(animator), frozen);
    EXPECT_NEAR(frozen, 0.25f, 1e-4f);

    bool done = false;
    AnimationPlayer::PlayStateMachine(animator, "short", [&] { done = true; });
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(FramesUntil(done), 7);
}

TEST_F(AnimationPlayerTest, TheRoutineFormsAreStartedByTheCallerAndTheCallbackFormsOnTheHost) {
    GameObject* hostObject = GameObject::Create("Host");
    int hosted = 0;
    AnimationPlayer::SetRoutineHost([&](Routine routine) {
        ++hosted;
        return hostObject->StartRoutine(std::move(routine));
    });
    bool done = false;
    const RoutineHandle routine = object->StartRoutine(
        AnimationPlayer::PlayStateMachineRoutine(animator, "short", [&] { done = true; }));
    EXPECT_EQ(hosted, 0);
    EXPECT_EQ(FramesUntil(done), 7);
    EXPECT_FALSE(routine.IsRunning());

    done = false;
    AnimationPlayer::PlayStateMachine(animator, "short", [&] { done = true; });
    EXPECT_EQ(hosted, 1);
    GameObject::DestroyImmediate(hostObject);  // the host goes: its routines end with it
    Step(20);
    EXPECT_FALSE(done);
}

TEST_F(AnimationPlayerTest, AClipRoutineEndsWhenTheClipStops) {
    auto* clips = object->AddComponent<ClipAnimation>();
    clips->AddClip("half", Slide(0.5f));
    struct Case {
        const char* clip;
        int frames;  // 0: in the frame it was asked for
    };
    for (const Case& c : {Case{"half", 31}, Case{"missing", 0}}) {
        SCOPED_TRACE(c.clip);
        bool done = false;
        AnimationPlayer::PlayLegacy(clips, c.clip, [&] { done = true; });
        EXPECT_EQ(FramesUntil(done), c.frames);
    }
    EXPECT_NEAR(object->localPosition().x, 0.5f, 1e-4f) << "the clip ends sampled at its end";
}

TEST_F(AnimationPlayerTest, AnEmitterRunsItsCallbackOnceNoParticleIsAlive) {
    struct Case {
        int burst;
        bool sameFrame;
    };
    for (const Case& c : {Case{0, true}, Case{6, false}}) {
        SCOPED_TRACE(c.burst);
        GameObject* emitterObject = GameObject::Create("Emitter");
        auto* emitter = emitterObject->AddComponent<ParticleSystem>();
        emitter->burstCount = c.burst;
        emitter->lifetime = 0.5f;
        emitterObject->SetActive(false);
        bool done = false;
        object->StartRoutine(AnimationPlayer::PlayParticleSystem(emitter, [&] { done = true; }));
        EXPECT_TRUE(emitterObject->activeSelf());
        EXPECT_EQ(done, c.sameFrame);
        const int frames = FramesUntil(done);
        if (!c.sameFrame) {
            EXPECT_GE(frames, 30) << "the particles live half a second";
        }
        GameObject::DestroyImmediate(emitterObject);
    }
}

}  // namespace
}  // namespace Quorvane
