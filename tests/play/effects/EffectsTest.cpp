/*
 * Checks two effect helpers headlessly: one lifts an object onto a canvas and later puts it back,
 * the other flies a batch of pooled coins from a start to an end object. Time passes only through
 * Step, at 60 frames a second, so the coin checks fall on exact frames.
 */
#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "framework/SoundManager.h"
#include "play/effects/HighlightManager.h"
#include "play/effects/LobbyEffects.h"

namespace Quorvane {
namespace {

using EffectsTest = Testing::HeadlessTest;

TEST_F(EffectsTest, RegisteringTwiceKeepsOneRecordAndUnregisterRestoresParentPlaceAndLayer) {
    HighlightManager* manager = HighlightManager::Instance();
    manager->transCanvas = GameObject::Create("canvas");
    manager->_nLayerIndex = 9;
    GameObject* panel = GameObject::Create("panel");
    GameObject::Create("before", panel);
    GameObject* button = GameObject::Create("button", panel);
    GameObject::Create("after", panel);
    GameObject* label = GameObject::Create("label", button);
    button->layer = 3;
    button->SetPosition({40, 20});

    manager->Regist(button);
    manager->Regist(button);  // its second record remembers the canvas, not the panel
    EXPECT_EQ(button->parent(), manager->transCanvas.Get());
    EXPECT_EQ(label->layer, 9);
    EXPECT_FLOAT_EQ(button->position().x, 40);

    manager->UnregistAll();
    EXPECT_EQ(button->parent(), panel);
    // Index 1 lies between "before" (0) and "after" (2); appending the button to the panel again
    // would give 2.
    EXPECT_EQ(button->GetSiblingIndex(), 1);
    EXPECT_EQ(button->layer, 3);
    // Only the button was set to 3, after the label was created, so the restore hands the button's
    // old layer down to its child.
    EXPECT_EQ(label->layer, 3);
    EXPECT_TRUE(manager->highlighted().empty());
}

TEST_F(EffectsTest, FiveCoinsFlyTwoTenthsApartWithOneSoundAndLeaveNothingAfterTheScene) {
    Templates::Register("Coin", [](GameObject&) {});
    SoundManager::Instance();
    CollectEffect coins;
    coins.container = GameObject::Create("container");
    coins.item = "Coin";
    coins.startTarget = GameObject::Create("start");
    GameObject* end = GameObject::Create("end");
    end->SetPosition({300, 200});
    coins.endTarget = end;
    // Drops earlier sounds so that the count below covers Collect alone.
    backend().ClearSounds();

    coins.Collect(5);
    ASSERT_EQ(coins.pool.size(), 5u);
    int coinSounds = 0;
    for (auto& s : backend().sounds()) coinSounds += s.clip == "st_lobby_sfx_coin_add";
    EXPECT_EQ(coinSounds, 1);
    Step(30);  // 0.5 s: the first coin has landed, the second is still flying
    EXPECT_FALSE(coins.pool[0]->activeSelf());
    EXPECT_TRUE(coins.pool[1]->activeSelf());
    // 30 + 48 = 78 frames, which is 1.3 s.
    Step(48);  // the last one starts at 0.8 s and lands at 1.3 s
    for (auto& h : coins.pool) EXPECT_FALSE(h->activeSelf());
    EXPECT_FLOAT_EQ(coins.pool[4]->position().x, 300);
    // EndScene empties the pool, so copied handles are needed to see that the coins themselves are
    // gone.
    std::vector<Handle<GameObject>> clones = coins.pool;
    coins.EndScene();
    Step();
    for (auto& h : clones) EXPECT_FALSE(h);
    EXPECT_TRUE(coins.pool.empty());
}

}  // namespace
}  // namespace Quorvane
