// A frozen subtree stands still and carries on where it stood: its updates, routines and tweens
// do the same on the same frames counted without the frozen span, while the rest of the scene
// runs on.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessTest.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

using FreezeTest = Testing::HeadlessTest;

class UpdateCounter : public Component {
public:
    int updates = 0, lateUpdates = 0;

protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

Routine TickEvery(float seconds, std::vector<int64_t>* frames) {
    for (int i = 0; i < 3; ++i) {
        co_await Seconds(seconds);
        frames->push_back(Time::frameCount());
    }
}

TEST_F(FreezeTest, AFrozenSubtreeStandsStillAndThawsWhereItStoodWhileTheRestRunsOn) {
    Step();
    GameObject* level = GameObject::Create("level");
    GameObject* child = GameObject::Create("child", level);
    GameObject* popup = GameObject::Create("popup");
    auto* frozenCounter = child->AddComponent<UpdateCounter>();
    auto* runningCounter = popup->AddComponent<UpdateCounter>();
    std::vector<int64_t> frozenTicks, runningTicks;
    child->StartRoutine(TickEvery(0.1f, &frozenTicks));
    popup->StartRoutine(TickEvery(0.1f, &runningTicks));
    Tweens::MoveX(child, 60, 1.0f).SetEase(Ease::Linear);
    const int64_t start = Time::frameCount();

    Step(3);
    const float xBefore = child->localPosition().x;
    level->SetFrozen(true);
    EXPECT_TRUE(child->frozenInHierarchy());
    EXPECT_FALSE(popup->frozenInHierarchy());
    constexpr int kFrozenFrames = 20;
    Step(kFrozenFrames);
    EXPECT_EQ(frozenCounter->updates, 3);
    EXPECT_EQ(frozenCounter->lateUpdates, 3);
    EXPECT_EQ(runningCounter->updates, 3 + kFrozenFrames);
    EXPECT_TRUE(frozenTicks.empty());
    EXPECT_EQ(runningTicks, (std::vector<int64_t>{start + 6, start + 12, start + 18}));
    EXPECT_FLOAT_EQ(child->localPosition().x, xBefore);

    level->SetFrozen(false);
    Step(30);
    // Six frames a tick, counted without the frozen span.
    EXPECT_EQ(frozenTicks,
              (std::vector<int64_t>{start + 6 + kFrozenFrames, start + 12 + kFrozenFrames, start + 18 + kFrozenFrames}));
    EXPECT_EQ(frozenCounter->updates, 33);
    EXPECT_NEAR(child->localPosition().x, 60.0f * 33 / 60, 1e-3f);
}

}  // namespace
}  // namespace Quorvane
