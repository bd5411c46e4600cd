// The look of a match on a whole level: the burst, the shake, the praise word and reduced motion,
// played through the pointer on a small board.
#include <gtest/gtest.h>

#include <vector>

#include "../../board/BoardFixture.h"
#include "../level/LevelScenario.h"
#include "../level/RedMoveBoard.h"
#include "board/assets/BoardLook.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Pool.h"
#include "framework/PlayerSettings.h"
#include "play/effects/PraiseWord.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;

// Checks the visual feedback of a match by counting particles and reading the camera's draw offset
// while a whole level runs. A test starts the level, waits for play, sets off an effect by a swap
// or by a direct call to BoardLook or PraiseWord, then steps frames and looks again. Both particle
// counts are summed over the one effect pool, so they cover the whole level and not a single
// burst. PraiseWordTest builds on the same fixture to run one check over a table of match counts.
class JuiceTest : public LevelScenarioTest {
protected:
    // The setting is static and would outlive the test, so it is put back here, which also happens
    // when an assertion ends the test early.
    void TearDown() override {
        PlayerSettings::SetReducedMotion(false);
        LevelScenarioTest::TearDown();
    }
    // Particles in flight and particle objects made, over every emitter of the effect pool.
    struct Particles {
        std::size_t flying = 0, made = 0;
    };
    static Particles CountParticles() {
        Particles n;
        SpawnPool* pool = SpawnStringIngameEffect::Pool();
        if (!pool) return n;
        std::vector<ParticleSystem*> emitters;
        // The true flag takes in inactive objects, so emitters resting in the pool still count
        // towards `made`.
        pool->gameObject()->GetComponentsInChildren<ParticleSystem>(emitters, true);
        for (ParticleSystem* e : emitters) {
            n.flying += e->particleCount();
            n.made += e->particleObjectCount();
        }
        return n;
    }
};

TEST_F(JuiceTest, AMatchBurstsItsChipsInParticles) {
    StartLevel(Picture(kRedMoveBoard), "BA.C2:9", 20);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    // The peak over 30 frames is kept because the sparks start some frames after the swap and die
    // away again.
    std::size_t most = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        most = std::max(most, CountParticles().flying);
    }
    EXPECT_GE(most, 3u * 4u) << "each of the three reds throws a few sparks";
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(CountParticles().flying, 0u);
}

TEST_F(JuiceTest, BurstsAfterTheFirstMakeNoNewObject) {
    StartLevel(Picture(kRedMoveBoard), "BA.C2:9", 20);
    WaitForPlay();
    SpawnPool* pool = SpawnStringIngameEffect::Pool();
    ASSERT_NE(pool, nullptr);
    const auto burstAll = [] {
        for (int i = 0; i < 12; ++i) BoardLook::Burst({i * 10.0f, 0, 0}, Color::White(), 8);
    };
    burstAll();  // the warm-up: a cascade's worth of emitters and their particles
    Step(40);
    // Spawned plus despawned is unchanged when an item is merely taken or returned; only a newly
    // built item raises it.
    const std::size_t items = pool->spawnedCount() + pool->despawnedCount();
    const std::size_t made = CountParticles().made;
    EXPECT_EQ(CountParticles().flying, 0u);
    EXPECT_EQ(made, 12u * 8u) << "particles that have lived their time rest, kept for the next burst";
    burstAll();
    // 96 particles fly again, so the unchanged totals below mean reuse and not a burst that failed
    // to appear.
    EXPECT_EQ(CountParticles().flying, 12u * 8u);
    Step(40);
    EXPECT_EQ(pool->spawnedCount() + pool->despawnedCount(), items);
    EXPECT_EQ(CountParticles().made, made);
}

TEST_F(JuiceTest, ReducedMotionThrowsNoParticleAndShakesNothing) {
    PlayerSettings::SetReducedMotion(true);
    StartLevel(Picture(kRedMoveBoard), "BA.C2:9", 20);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    BoardLook::Shake(8, 0.3f);
    for (int i = 0; i < 30; ++i) {
        Step();
        // Checks `made` and not `flying`: not even a resting particle object may exist.
        EXPECT_EQ(CountParticles().made, 0u);
        if (Camera* camera = Camera::main()) {
            EXPECT_EQ(camera->drawOffset.x, 0);
            EXPECT_EQ(camera->drawOffset.y, 0);
        }
    }
}

TEST_F(JuiceTest, AShakeMovesThePictureButNotWhereTouchesLandAndEndsAtRest) {
    StartLevel(Picture(kRedMoveBoard), "BA.C2:9", 20);
    WaitForPlay();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vec3 before = camera->ScreenToWorldPoint({100, 100});
    BoardLook::Shake(8, 0.3f);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        Step();
        // Gathered over ten frames, since the offset may pass through zero on a single one.
        moved |= camera->drawOffset.x != 0 || camera->drawOffset.y != 0;
        EXPECT_FLOAT_EQ(camera->ScreenToWorldPoint({100, 100}).x, before.x);
    }
    EXPECT_TRUE(moved);
    // With the ten frames above this makes 30, past the 18 that 0.3 s lasts.
    Step(20);
    EXPECT_EQ(camera->drawOffset.x, 0);
    EXPECT_EQ(camera->drawOffset.y, 0);
}

TEST_F(JuiceTest, LeavingTheLevelMidBurstIsQuiet) {
    StartLevel(Picture(kRedMoveBoard), "BA.C2:9", 20);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    Step(14);  // the reds are popping, their sparks in the air
    PraiseWord::OnCombo(PraiseWord::kSteps[0].matches);
    // Without sparks in the air the teardown below would prove nothing.
    ASSERT_GT(CountParticles().flying, 0u);
    session.reset();
    Step(60);
    EXPECT_TRUE(errors().empty());
}

struct PraiseCase {
    int matches;
    int row;  // 0: no word
};

class PraiseWordTest : public JuiceTest, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(PraiseWordTest, AWordShowsExactlyWhenTheTurnsMatchesReachAStep) {
    EXPECT_EQ(PraiseWord::RowFor(GetParam().matches), GetParam().row);
    StartLevel(Picture(kRedMoveBoard), "BA.C2:9", 20);
    WaitForPlay();
    PraiseWord::OnCombo(GetParam().matches);
    GameObject* word = PraiseWord::Showing();
    EXPECT_EQ(word != nullptr, GetParam().row != 0);
    if (!word) return;
    // The cast drops a part frame, which the 2 extra frames cover: 1.01 s would give 60.6, cut to
    // 60, so 62 are stepped.
    Step(static_cast<int>(PraiseWord::showSeconds * 60) + 2);
    EXPECT_EQ(PraiseWord::Showing(), nullptr) << "the word goes by itself";
}

// Steps match exactly and are not thresholds: 4 shows a word but 5 does not, and 13 shows none
// although 12 does.
INSTANTIATE_TEST_SUITE_P(Steps, PraiseWordTest,
                         ::testing::Values(PraiseCase{1, 0}, PraiseCase{3, 0}, PraiseCase{4, PraiseWord::SWEET},
                                           PraiseCase{5, 0}, PraiseCase{6, PraiseWord::GREAT},
                                           PraiseCase{8, 0}, PraiseCase{9, PraiseWord::AMAZING},
                                           PraiseCase{12, PraiseWord::FANTASTIC}, PraiseCase{13, 0}));

}  // namespace
}  // namespace Quorvane::LevelTesting
