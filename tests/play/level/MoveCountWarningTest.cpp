// The move counter warns from five moves left: warm, pulsing, and a call on the move that takes it
// there. Played through the pointer in a headless level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "RedMoveBoard.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Time.h"
#include "play/level/IngameUIManager.h"
#include "play/level/MoveCountWarning.h"

namespace Quorvane::LevelTesting {
namespace {

class MoveCountWarningTest : public LevelScenarioTest {};

TEST_F(MoveCountWarningTest, TheCounterTurnsWarmAndPulsesFromFiveMovesLeftWithACallOnTheWayIn) {
    struct Case {
        int movesBefore;  // the move is played from here
        bool warm;        // after it
        bool call;
    };
    const Case cases[] = {
        {7, false, false},  // 6 left
        {6, true, true},    // 5 left: the move into the warning calls
        {2, true, false},   // 1 left: warm already, no second call
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.movesBefore - 1) + " moves left");
        StartLevel(BoardTesting::Picture(kRedMoveBoard), "BA.C1:9", c.movesBefore);
        WaitForPlay();
        Text* counter = IngameUIManager::Existing()->TxtMoveCount.Get();
        const Color calm = counter->color;
        const auto* warning = counter->gameObject()->GetComponent<MoveCountWarning>();
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->warm(), c.movesBefore <= 5);

        const int64_t frame = Time::frameCount();
        Swap({2, 0}, {3, 0});
        SettleBoard();
        ASSERT_EQ(level().MoveCount(), c.movesBefore - 1);
        EXPECT_EQ(counter->text, std::to_string(c.movesBefore - 1));
        EXPECT_EQ(warning->warm(), c.warm);
        const std::vector<std::string> played = EffectsSince(frame);
        EXPECT_EQ(std::count(played.begin(), played.end(), MoveCountWarning::soundName), c.call ? 1 : 0);
        if (c.warm) {
            EXPECT_EQ(counter->color, MoveCountWarning::warmColor);
            // The pulse: over one beat the counter grows and shrinks again.
            float low = 10, high = 0;
            for (int i = 0; i < 60; ++i) {
                Step();
                low = std::min(low, counter->gameObject()->localScale().x);
                high = std::max(high, counter->gameObject()->localScale().x);
            }
            EXPECT_LT(low, 1.05f);
            EXPECT_GT(high, 1.12f);
        } else {
            EXPECT_EQ(counter->color, calm);
            EXPECT_EQ(counter->gameObject()->localScale(), Vec3(1, 1, 1));
        }
        manager().ProcessAfterGameEnd();
        session.reset();
    }
}

}  // namespace
}  // namespace Quorvane::LevelTesting
