/*
 * Checks tweens through the values they write, the callbacks they fire and the number still
 * active. A tween is configured by chained calls before the first Step and then advances once per
 * frame of 1/60 s, so 0.1 s is 6 frames. Most cases use linear easing so that the value halfway
 * can be worked out by hand. Several tests start or kill tweens from inside a tween's own
 * callback, where the list being stepped changes underneath it. The easing curves are tested
 * apart, as plain functions.
 */
#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

using TweenTest = Testing::HeadlessTest;

TEST_F(TweenTest, AMoveReachesItsTargetOnItsLastFrameAndCompletesOnce) {
    GameObject* chip = GameObject::Create("chip");
    int completed = 0;
    Tweens::Move(chip, {56, 0}, 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step(6);
    // 6 of 12 frames are half the way: 56 / 2 = 28. The last frame must land on the target itself,
    // hence the stricter comparison there.
    EXPECT_NEAR(chip->position().x, 28, 1e-3);
    Step(6);
    EXPECT_FLOAT_EQ(chip->position().x, 56);
    EXPECT_EQ(completed, 1);
    // Further frames must not fire the callback again, and the finished tween must have left the
    // list.
    Step(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ADelayedTweenTakesItsStartValueWhenItBegins) {
    GameObject* chip = GameObject::Create("chip");
    Tweens::MoveX(chip, 100, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear);
    // The delay lasts 6 frames, so the object is moved in the middle of it and checked one frame
    // before it ends.
    Step(3);
    chip->SetPosition({50, 7});  // moved by someone else during the delay
    Step(2);
    EXPECT_FLOAT_EQ(chip->position().x, 50);  // still waiting: the tween writes nothing yet
    // Half-way through the move it is half-way from where the chip was when the delay ended.
    Step(4);
    // Nine frames in, the tween has run 3 of its 6: 50 + (100 - 50) / 2 = 75. A start value taken
    // at creation would give 50 instead. y keeps its 7 because the tween writes x alone.
    EXPECT_NEAR(chip->position().x, 75, 0.01);
    EXPECT_FLOAT_EQ(chip->position().y, 7);
    Step(3);
    EXPECT_FLOAT_EQ(chip->position().x, 100);
    EXPECT_FLOAT_EQ(chip->position().y, 7);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForthAndEndlessLoopsNeverComplete) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    bool done = false;
    // Two loops of 6 frames go 1 to 2 and back to 1. That gives 2 at frame 6, 1.5 at frame 9 and 1
    // at frame 12, where completion fires once both loops are over.
    Tweens::Scale(a, 2.0f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        done = true;
    });
    TweenHandle endless = Tweens::RotateZ(b, 90, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    Step(6);
    EXPECT_NEAR(a->localScale().x, 2, 1e-4);
    Step(3);
    EXPECT_NEAR(a->localScale().x, 1.5, 1e-3);
    Step(3);
    EXPECT_TRUE(done);
    EXPECT_NEAR(a->localScale().x, 1, 1e-4);
    // 600 frames are 100 rounds of the endless tween, which ends only by being killed.
    Step(600);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, ATweenDiesQuietlyWithItsTargetAndKillWithCompleteJumpsToTheEnd) {
    GameObject* doomed = GameObject::Create("doomed");
    GameObject* kept = GameObject::Create("kept");
    auto* sprite = kept->AddComponent<SpriteRenderer>();
    bool called = false;
    Tweens::Move(doomed, {10, 10}, 1).OnComplete([&] { called = true; });
    TweenHandle fade = Tweens::Fade(kept, 0, 1);
    GameObject::DestroyImmediate(doomed);
    // Two frames are far short of the 1 s duration, so the callback could fire here only if losing
    // the target counted as completing.
    Step(2);
    EXPECT_FALSE(called);
    // Passing true writes the end value before the tween goes, so alpha is 0 although barely any
    // of the fade has run.
    fade.Kill(true);
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
}

TEST_F(TweenTest, RunsOnGameTimeUnlessUnscaled) {
    GameObject* a = GameObject::Create("a");
    float scaled = 0, unscaled = 0;
    Time::SetTimeScale(0.5f);
    Tweens::Value(
        0, 1, 0.2f, [&](float v) { scaled = v; }, a)
        .SetEase(Ease::Linear);
    Tweens::Value(
        0, 1, 0.2f, [&](float v) { unscaled = v; }, a)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    // At half speed 12 frames are 0.1 s of game time, half the duration, while the unscaled tween
    // has used up its full 0.2 s.
    Step(12);
    EXPECT_NEAR(scaled, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TweenTest, AShakeMovesAroundItsStartAndReturnsThere) {
    GameObject* box = GameObject::Create("box");
    box->SetLocalPosition({5, 5});
    Tweens::ShakePosition(box, 0.5f, 10, 20, 90, false, true);
    float farthest = 0;
    // The shake lasts 30 frames. The first 29 are checked against the strength of 10 with a little
    // room for rounding, and the last two steps carry it past its end.
    for (int i = 0; i < 29; ++i) {
        Step();
        farthest = std::max(farthest, (box->localPosition() - Vec3{5, 5}).Length());
        EXPECT_LE((box->localPosition() - Vec3{5, 5}).Length(), 10.01f);
    }
    Step(2);
    // Without this a shake that never moved the object would pass the other checks.
    EXPECT_GT(farthest, 2.0f);
    EXPECT_EQ(box->localPosition(), (Vec3{5, 5}));
}

// Hundreds of tweens started from a setter grow the tween list while the setter runs: the
// stepping tween and the setter's own captures must come through whole (ASan sees it when not).
TEST_F(TweenTest, ASetterThatStartsHundredsOfTweensOrKillsItsOwnLeavesTheStepperWhole) {
    int steps = 0;
    float last = -1;
    Tweens::Value(0, 1, 0.1f, [&steps, &last](float v) {
        for (int i = 0; i < 300; ++i) Tweens::Value(0, 1, 1, [](float) {});
        // The captures are used after the 300 starts on purpose: if the growing list had moved or
        // freed the running setter, these writes would go through dead memory.
        ++steps;
        last = v;
    }).SetEase(Ease::Linear).OnUpdate([] { Tweens::Value(0, 1, 1, [](float) {}); });
    TweenHandle self;
    int selfSteps = 0;
    // Captures the handle by reference, since it is assigned only after Value returns. The setter
    // then sees the finished handle on its first frame, and one step in total shows that the kill
    // holds.
    self = Tweens::Value(0, 1, 1, [&self, &selfSteps](float) {
        ++selfSteps;
        self.Kill();
    });
    Step(6);
    EXPECT_EQ(steps, 6);
    EXPECT_FLOAT_EQ(last, 1);
    EXPECT_EQ(selfSteps, 1);
    EXPECT_FALSE(self.IsActive());
    // Each of the 6 frames adds 300 tweens from the setter and 1 from the update callback. They
    // last 1 s, so all are still running, while the two tweens under test are gone.
    EXPECT_EQ(Tweens::ActiveCount(), 6u * 301u);
}

// A tween started from any tween callback moves on the next frame, as one started between
// frames does, never a frame later.
TEST_F(TweenTest, ATweenStartedInACallbackMovesOnTheNextFrameLikeOneStartedBetweenFrames) {
    enum class From { Complete, Update, Setter };
    for (From from : {From::Complete, From::Update, From::Setter}) {
        SCOPED_TRACE(static_cast<int>(from));
        GameObject* chained = GameObject::Create("chained");
        GameObject* between = GameObject::Create("between");
        bool started = false;
        auto start = [&] {
            // The setter and the update callback may run more than once, and a second start would
            // put another tween on the same object.
            if (started) return;
            started = true;
            Tweens::MoveX(chained, 60, 1).SetEase(Ease::Linear);
        };
        // With zero duration the setter, update and completion all come in the first frame, so one
        // Step serves all three cases. The callbacks are attached after creation, which works
        // because nothing runs before that Step.
        TweenHandle first = Tweens::Value(0, 1, 0, [&](float) {
            if (from == From::Setter) start();
        });
        if (from == From::Complete) first.OnComplete(start);
        if (from == From::Update) first.OnUpdate(start);
        Step();
        ASSERT_TRUE(started);
        // Started during this frame but not yet moved. The tween started next, between frames, is
        // therefore level with it, and one frame later both stand at 60 / 60 = 1.
        EXPECT_FLOAT_EQ(chained->position().x, 0);
        Tweens::MoveX(between, 60, 1).SetEase(Ease::Linear);
        Step();
        EXPECT_NEAR(chained->position().x, 1, 1e-4);
        EXPECT_NEAR(between->position().x, 1, 1e-4);
    }
}

TEST_F(TweenTest, AShakeWithStrengthOnOneAxisMovesAlongThatAxisOnly) {
    GameObject* box = GameObject::Create("box");
    box->SetLocalPosition({5, 5});
    Tweens::ShakePosition(box, 0.5f, Vec3{30, 0, 0}, 30, 0, true, true);
    float farthest = 0;
    for (int i = 0; i < 31; ++i) {
        Step();
        // With no strength on y, the object must not leave 5 on that axis in any frame, even
        // though x swings by up to 30.
        EXPECT_FLOAT_EQ(box->localPosition().y, 5);
        EXPECT_LE(std::abs(box->localPosition().x - 5), 30.01f);
        farthest = std::max(farthest, std::abs(box->localPosition().x - 5));
    }
    EXPECT_GT(farthest, 10.0f);
    EXPECT_EQ(box->localPosition(), (Vec3{5, 5}));
}

TEST(Easing, EachCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    // A tween relies on these ends: a curve that missed 1 would leave its target short of or past
    // the end value.
    for (Ease e : {Ease::Linear, Ease::OutBack, Ease::InBack, Ease::InCirc, Ease::OutCubic, Ease::OutExpo}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    // At half time an In curve lies below the straight line and an Out curve above it, which would
    // reveal two swapped formulas that the end points cannot tell apart.
    EXPECT_LT(Evaluate(Ease::InCirc, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutCubic, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutExpo, 0.3f), 0.8f);
    // three flashes: up, down, up
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3, 3), 1, 1e-4);
    EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3, 3), 0, 1e-4);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 1, 3), 1);
}

}  // namespace
}  // namespace Quorvane

namespace Quorvane {
namespace {
TEST_F(TweenTest, AnXTweenAndAYTweenOnOneObjectEachMoveOnlyTheirAxis) {
    GameObject* coin = GameObject::Create("coin");
    Tweens::MoveX(coin, 300, 0.5f).SetEase(Ease::Linear);
    // Ends after 15 frames while the x tween runs for 30. If either wrote the whole position
    // instead of its own axis, it would overwrite the other's progress, and y would not stay at
    // 200.
    Tweens::MoveY(coin, 200, 0.25f).SetEase(Ease::Linear);
    Step(30);
    EXPECT_FLOAT_EQ(coin->position().x, 300);
    EXPECT_FLOAT_EQ(coin->position().y, 200);
}
}  // namespace
}  // namespace Quorvane
