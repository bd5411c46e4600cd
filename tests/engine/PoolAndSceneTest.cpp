/*
 * Exercises object pooling, scene loading and pointer input by stepping the engine one frame at a
 * time without a display. The tests queue work or pointer events, advance time with Step, then
 * read the public state. Frames last 1/60 s, so a delay of 0.5 s is 30 frames. Pool tests share
 * one template, which must be registered before anything is spawned from it. Events sent through
 * backend() reach Input when a frame runs, so a check belongs after a Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Pool.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace {

using PoolTest = Testing::HeadlessTest;
using SceneTest = Testing::HeadlessTest;
using InputTest = Testing::HeadlessTest;

// Records at Awake whether the child was already there. The flag is written once, so a child added
// later cannot turn a false result true.
struct SawChild : Component {
    bool childThere = false;
    void Awake() override { childThere = gameObject()->Find("face") != nullptr; }
};

void RegisterChip() {
    Templates::Register("chip", [](GameObject& root) {
        // The component goes on before the child exists. childThere can therefore be true only if
        // Awake is held back until the whole builder has run.
        root.AddComponent<SawChild>();
        GameObject::Create("face", &root)->AddComponent<SpriteRenderer>()->sprite = "chip_red";
    });
}

TEST_F(PoolTest, SpawnBuildsOnceReusesAfterDespawnAndAwakeSeesTheWholeTree) {
    RegisterChip();
    SpawnPool* pool = PoolManager::Create("IngameEffects");
    GameObject* a = pool->Spawn("chip");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetComponent<SawChild>()->childThere);
    pool->Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    // The pool must hand back the same address here, while the next spawn has no idle object left
    // and must build a second one.
    EXPECT_EQ(pool->Spawn("chip"), a);
    GameObject* b = pool->Spawn("chip");
    EXPECT_NE(b, a);
    // An unknown name gives null and logs an error instead of creating an empty object, so the
    // counts below still cover just a and b.
    EXPECT_EQ(pool->Spawn("no such template"), nullptr);
    EXPECT_FALSE(errors().empty());
    pool->DespawnAll();
    EXPECT_EQ(pool->spawnedCount(), 0u);
    EXPECT_EQ(pool->despawnedCount(), 2u);
}

TEST_F(PoolTest, ADelayedDespawnHappensAfterItsTimeUnlessTheObjectCameBackMeanwhile) {
    RegisterChip();
    SpawnPool* pool = PoolManager::Create("pool");
    GameObject* a = pool->Spawn("chip");
    // Due after 30 frames. The checks after 29 and 31 frames leave one frame of slack for rounding
    // on either side.
    pool->Despawn(a, 0.5f);
    Step(29);
    EXPECT_TRUE(pool->IsSpawned(a));
    Step(2);
    EXPECT_FALSE(pool->IsSpawned(a));
    GameObject* again = pool->Spawn("chip");
    pool->Despawn(again, 0.2f);
    // The immediate despawn leaves the 0.2 s timer of the line before without a purpose. That
    // timer would run out after 12 frames, and the 20 steps below go past it to show that it does
    // not take the object's next life.
    pool->Despawn(again);
    EXPECT_EQ(pool->Spawn("chip"), again);  // spawned anew before the old timer ran out
    Step(20);
    EXPECT_TRUE(pool->IsSpawned(again));
    PoolManager::Destroy("pool");
    EXPECT_EQ(PoolManager::Get("pool"), nullptr);
}

// A despawned object is gone to the game: what held it (a cell, a swap, a tween, a routine)
// must not reach the new object the pool makes of it.
TEST_F(PoolTest, HandlesToADespawnedObjectReadNullAlsoOnceThePoolHandsItOutAgain) {
    RegisterChip();
    SpawnPool* pool = PoolManager::Create("pool");
    GameObject* chip = pool->Spawn("chip");
    const Handle<GameObject> object(chip);
    // Handles to a component, a child and the child's component are taken as well, because
    // despawning has to cut off the whole tree and not just its root.
    const Handle<SawChild> part(chip->GetComponent<SawChild>());
    const Handle<GameObject> face(chip->Find("face"));
    const Handle<SpriteRenderer> faceSprite(chip->Find("face")->GetComponent<SpriteRenderer>());
    bool tweenDone = false;
    // This would finish in 30 frames. The 40 steps after the respawn would expose a tween that
    // kept running on the reused object, either through its callback or through x leaving 0.
    Tweens::MoveX(chip, 10, 0.5f).OnComplete([&] { tweenDone = true; });
    pool->Despawn(chip);
    // The first pass checks the handles while the object lies in the pool, the second after it was
    // handed out again. The address is the same in both lives, so a handle that compared nothing
    // but the pointer would come alive again in the second pass.
    for (bool spawnedAgain : {false, true}) {
        SCOPED_TRACE(spawnedAgain);
        if (spawnedAgain) {
            ASSERT_EQ(pool->Spawn("chip"), chip);
        }
        EXPECT_FALSE(object);
        EXPECT_FALSE(part);
        EXPECT_FALSE(face);
        EXPECT_FALSE(faceSprite);
    }
    // A handle made after the respawn belongs to the new life and reads the object normally, until
    // the delayed despawn below ends that life too.
    const Handle<GameObject> renewed(chip);
    EXPECT_EQ(renewed.Get(), chip);
    EXPECT_TRUE(pool->IsSpawned(chip));
    Step(40);
    EXPECT_FALSE(tweenDone);
    EXPECT_FLOAT_EQ(chip->position().x, 0);
    pool->Despawn(chip, 0.1f);
    Step(7);
    EXPECT_FALSE(pool->IsSpawned(chip));
    EXPECT_FALSE(renewed);
}

TEST_F(SceneTest, AnAsyncLoadProgressesOverFramesAndWaitsForActivation) {
    int built = 0;
    SceneManager::Register("Lobby", [&](Scene&) {
        ++built;
        GameObject::Create("LobbyRoot");
    });
    auto op = SceneManager::LoadSceneAsync("Lobby");
    // With activation held back, progress stops at 0.9 and the builder does not run, however many
    // frames pass. One frame after it is allowed, the scene is built and the operation is done.
    op->allowSceneActivation = false;
    Step(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(built, 0);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    Scene* lobby = SceneManager::GetSceneByName("Lobby");
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->GetRootGameObjects().size(), 1u);
    EXPECT_EQ(lobby->GetRootGameObjects()[0]->name(), "LobbyRoot");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"Scene 'Nowhere' is not registered"});
    SceneManager::UnloadScene("Lobby");
    EXPECT_EQ(SceneManager::GetSceneByName("Lobby"), nullptr);
}

TEST_F(SceneTest, ObjectsMarkedToSurviveOutliveTheirScene) {
    SceneManager::Register("Container", [](Scene&) {
        GameObject* keep = GameObject::Create("keep");
        // This takes the object out of the scene being built, so index 0 of the container is
        // "lose" and index 0 of the persistent scene is "keep".
        GameObject::DontDestroyOnLoad(keep);
        GameObject::Create("lose");
    });
    SceneManager::LoadScene("Container");
    Scene* container = SceneManager::GetSceneByName("Container");
    GameObject* kept = SceneManager::PersistentScene().GetRootGameObjects().at(0);
    Handle<GameObject> lost = container->GetRootGameObjects().at(0);
    SceneManager::UnloadScene("Container");
    EXPECT_FALSE(lost);
    EXPECT_TRUE(Handle<GameObject>(kept));
}

TEST_F(InputTest, AClickWithinOneFrameIsSeenAsAPressThenARelease) {
    // Both events arrive before a frame runs. They are spread over two frames, since a game that
    // polls once a frame would otherwise miss the press.
    backend().PointerDown({10, 10}, false);
    backend().PointerUp({10, 10}, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TheFirstTouchGoesThroughItsPhases) {
    backend().PointerDown({10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    backend().PointerMove({30, 10});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20);
    // No event came in for this frame, so the finger counts as resting. A move reports the
    // distance since the frame before: 30 - 10 = 20.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    backend().PointerUp({30, 10});
    Step();
    // The ended touch stays readable for one frame, so that the game can react to it, and is
    // dropped on the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, APointQueryAndAButtonFindTheObjectUnderTheTouch) {
    GameObject* cam = GameObject::Create("camera");
    cam->AddComponent<Camera>()->orthographicSize = 320;
    GameObject* cell = GameObject::Create("cell");
    cell->SetPosition({56, 0});
    cell->AddComponent<BoxCollider2D>()->size = {56, 56};
    GameObject* buttonObject = GameObject::Create("button");
    buttonObject->SetPosition({-200, 100});
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The point goes to the screen and back, so the query succeeds only if the two conversions
    // undo each other. It lies 14 and 10 units from the cell's position, within half the box size
    // of 28, while {0, 0} is 56 units away.
    Vec2 onCell = camera->WorldToScreenPoint({70, 10});
    EXPECT_EQ(Physics2D::OverlapPoint(camera->ScreenToWorldPoint(onCell).xy()),
              cell->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

    Vec2 onButton = camera->WorldToScreenPoint({-190, 105});
    backend().PointerDown(onButton);
    backend().PointerUp(onButton);
    // Two steps leave one frame for the press and one for the release, which together make the
    // click.
    Step(2);
    EXPECT_EQ(clicks, 1);
    auto* group = buttonObject->AddComponent<CanvasGroup>();
    // The group sits on the button's own object and blocks it: the same tap at the same point must
    // leave the count at 1.
    group->interactable = false;
    backend().PointerDown(onButton);
    backend().PointerUp(onButton);
    Step(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Quorvane
