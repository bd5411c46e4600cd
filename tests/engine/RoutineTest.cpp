/*
 * Checks when coroutine routines start, wait, resume and end. A routine runs at once up to its
 * first wait inside StartRoutine, and the later parts run as Step advances frames of 1/60 s. The
 * small coroutines report through pointers to locals of the test, so those locals must outlive the
 * routine. Expected frame numbers are counted from a start frame read just before the routine
 * begins.
 */
#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace Quorvane {
namespace {

using RoutineTest = Testing::HeadlessTest;

// Writes the frame on which the wait ended. The tests preset the target to -1, which therefore
// means still waiting.
Routine WaitGameSeconds(float seconds, int64_t* endedOnFrame) {
    co_await Seconds(seconds);
    *endedOnFrame = Time::frameCount();
}

Routine WaitRealSeconds(float seconds, int64_t* endedOnFrame) {
    co_await RealSeconds(seconds);
    *endedOnFrame = Time::frameCount();
}

// Counts before it waits, so the start itself adds one: after n frames the counter reads n + 1. It
// has no end of its own and stops only from outside.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, AGameTimeWaitOfTwoTenthsEndsOnTheTwelfthFrameAfterItStarts) {
    Step();
    GameObject* owner = GameObject::Create("owner");
    int64_t ended = -1;
    const int64_t start = Time::frameCount();
    owner->StartRoutine(WaitGameSeconds(0.2f, &ended));
    // 0.2 s is 12 frames. Checking after 11 and again after 12 catches a wait that ends a frame
    // early as well as one that ends late.
    Step(11);
    EXPECT_EQ(ended, -1);
    Step();
    EXPECT_EQ(ended, start + 12);
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsIgnoreIt) {
    Step();
    GameObject* owner = GameObject::Create("owner");
    // At double speed a frame adds 2/60 s of game time, so 0.2 s is reached after 6 frames, while
    // the real-time wait still takes 12.
    Time::SetTimeScale(2.0f);
    int64_t gameEnded = -1, realEnded = -1;
    const int64_t start = Time::frameCount();
    owner->StartRoutine(WaitGameSeconds(0.2f, &gameEnded));
    owner->StartRoutine(WaitRealSeconds(0.2f, &realEnded));
    Step(12);
    EXPECT_EQ(gameEnded, start + 6);
    EXPECT_EQ(realEnded, start + 12);
}

TEST_F(RoutineTest, ARoutineEndsWithItsObjectAndWhenTheObjectIsDeactivated) {
    GameObject* destroyed = GameObject::Create("destroyed");
    GameObject* deactivated = GameObject::Create("deactivated");
    GameObject* child = GameObject::Create("child", deactivated);
    int a = 0, b = 0;
    RoutineHandle ha = destroyed->StartRoutine(CountFrames(&a));
    // Started on the child, though it is the parent that gets deactivated below: losing its active
    // state through a parent must end the routine as well.
    RoutineHandle hb = child->StartRoutine(CountFrames(&b));
    Step(3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    GameObject::Destroy(destroyed);  // at the end of the frame: one more step first
    deactivated->SetActive(false);   // at once
    EXPECT_FALSE(hb.IsRunning());
    Step(3);
    EXPECT_FALSE(ha.IsRunning());
    // One count at the start, three from the first steps and one from the frame in which the
    // destruction was still pending. The other routine stays at 4 because deactivating took effect
    // before that frame.
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 4);
    deactivated->SetActive(true);  // coming back does not restart it
    Step(2);
    EXPECT_EQ(b, 4);
}

TEST_F(RoutineTest, AStoppedRoutineNeverResumesAndAGlobalOneSurvivesItsStarter) {
    int counted = 0, global = 0;
    GameObject* owner = GameObject::Create("owner");
    RoutineHandle h = owner->StartRoutine(CountFrames(&counted));
    Routines::StartGlobal(CountFrames(&global));
    Step(2);
    h.Stop();
    GameObject::DestroyImmediate(owner);
    Step(2);
    EXPECT_EQ(counted, 3);
    // One count at the start and two for each pair of steps, the second pair running after the
    // owner is gone. The stopped routine has only 1 + 2.
    EXPECT_EQ(global, 5);
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await Seconds(0.1f);
    log->push_back("child end " + std::to_string(Time::frameCount()));
}

// Awaits the same kind of child twice, so the log shows both the hand-over back to the parent and
// whether a frame is lost between the two waits.
Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await Child(log);
    log->push_back("parent resumed " + std::to_string(Time::frameCount()));
    co_await Child(log);
    log->push_back("parent end");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineContinuesOnTheFrameItFinishes) {
    std::vector<std::string> log;
    GameObject* owner = GameObject::Create("owner");
    const int64_t start = Time::frameCount();
    owner->StartRoutine(Parent(&log));
    // Both "parent start" and "child start" are there already, since an awaited routine also runs
    // at once up to its own wait.
    ASSERT_EQ(log.size(), 2u);  // runs at once up to its first wait
    Step(6);
    // Guards the indexing below. The child's 0.1 s is 6 frames, and the parent has to resume
    // within the frame in which the child ends.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "child end " + std::to_string(start + 6));
    EXPECT_EQ(log[3], "parent resumed " + std::to_string(start + 6));
    // The second child started on the frame the first one ended, so exactly 6 more frames finish
    // the parent. A lost frame would leave "child start" as the last entry.
    Step(6);
    EXPECT_EQ(log.back(), "parent end");
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsAParentAndItsChild) {
    std::vector<std::string> log;
    GameObject* owner = GameObject::Create("owner");
    owner->StartRoutine(Parent(&log));
    // The parent is suspended inside its child at this point. Both have to go: the log stays at
    // two entries and the scheduler holds nothing.
    GameObject::DestroyImmediate(owner);
    Step(20);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(Routines::Count(), 0u);
}

Routine WaitStable(const bool* stable, int64_t* endedOnFrame) {
    co_await StableFor([stable] { return *stable; }, 0.3f);
    *endedOnFrame = Time::frameCount();
}

TEST_F(RoutineTest, AStableWaitNeedsTheConditionOnEveryFrameForMoreThanItsTime) {
    bool stable = true;
    int64_t ended = -1;
    GameObject* owner = GameObject::Create("owner");
    const int64_t start = Time::frameCount();
    owner->StartRoutine(WaitStable(&stable, &ended));
    // Flickering at least every 0.3 s keeps it waiting.
    for (int i = 0; i < 5; ++i) {
        // 15 good frames are 0.25 s, then one bad frame starts the wait over. The five rounds add
        // up to far more than 0.3 s, but no single run is long enough.
        Step(15);
        stable = false;
        Step();
        stable = true;
    }
    EXPECT_EQ(ended, -1);
    // The last frame that saw the condition false, so the stable time counts from here and the
    // 19th frame is the first to exceed 0.3 s.
    const int64_t settled = Time::frameCount();
    Step(18);  // exactly 0.3 s: not more than it
    EXPECT_EQ(ended, -1);
    Step();
    EXPECT_EQ(ended, settled + 19);
    EXPECT_GT(ended, start);
}

Routine WaitUntilFlag(const bool* flag, int* resumed) {
    co_await Until([flag] { return *flag; });
    ++*resumed;
    co_await EndOfFrame();
    ++*resumed;
}

TEST_F(RoutineTest, UntilWaitsForItsConditionAndEndOfFrameResumesInTheSameFrame) {
    bool flag = false;
    int resumed = 0;
    GameObject* owner = GameObject::Create("owner");
    owner->StartRoutine(WaitUntilFlag(&flag, &resumed));
    Step(3);
    EXPECT_EQ(resumed, 0);
    flag = true;
    // One frame takes the routine through both waits: the condition holds during the frame, and
    // its end resumes the routine a second time.
    Step();
    EXPECT_EQ(resumed, 2);
}

// Destroys its owner while its own body is running. The body may go on to the next wait, so its
// coroutine frame has to stay alive until then, but it must not be resumed after it.
Routine DestroyOwnWhileRunning(Handle<GameObject> self, int* after) {
    GameObject::DestroyImmediate(self.Get());
    co_await NextFrame();
    ++*after;
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectEndsAtItsNextWait) {
    GameObject* owner = GameObject::Create("owner");
    int after = 0;
    // The object is already destroyed when this call returns, so owner is not used again below.
    owner->StartRoutine(DestroyOwnWhileRunning(owner, &after));
    Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Routines::Count(), 0u);
}

Routine Idle() {
    co_await NextFrame();
}

Routine WaitStartingOthers(int* resumed) {
    // The condition starts routines enough to move the scheduler's list on the frame it holds.
    const int64_t start = Time::frameCount();
    co_await Until([start] {
        // Holds the wait during the starting frame, so that the 600 starts happen while the
        // scheduler is going through its routines and not inside StartRoutine.
        if (Time::frameCount() == start) return false;
        for (int i = 0; i < 600; ++i) Routines::StartGlobal(Idle());
        return true;
    });
    ++*resumed;
}

// Takes a pointer to the handle because the handle is assigned only once StartRoutine has
// returned. The condition answers true right after stopping, and even so the routine must not go
// on.
Routine WaitStoppingItself(RoutineHandle* self, int* resumed) {
    co_await StableFor([self] {
        self->Stop();
        return true;
    }, 0.1f);
    ++*resumed;
}

// A wait's condition is the game's own code: it may start routines or stop the very routine
// that waits, and the scheduler carries on with what is left.
TEST_F(RoutineTest, AConditionMayStartRoutinesOrStopItsOwn) {
    GameObject* owner = GameObject::Create("owner");
    int starting = 0, stopping = 0;
    owner->StartRoutine(WaitStartingOthers(&starting));
    RoutineHandle self;
    self = owner->StartRoutine(WaitStoppingItself(&self, &stopping));
    Step();
    EXPECT_EQ(starting, 1);
    EXPECT_EQ(stopping, 0);
    EXPECT_FALSE(self.IsRunning());
    // Both waiting routines are gone, one finished and one stopped. What remains are the 600 idle
    // ones, which end on their next frame.
    EXPECT_EQ(Routines::Count(), 600u);
    Step(2);
    EXPECT_EQ(Routines::Count(), 0u);
}

}  // namespace
}  // namespace Quorvane
