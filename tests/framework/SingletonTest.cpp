/*
 * Checks the framework's shared objects: a plain singleton and pool that need no engine, and
 * scene-bound ones whose instances are components on game objects. The scene tests run on the
 * headless fixture and advance frames with Step where destruction has to be seen through. The last
 * test builds two engines itself and uses EngineScope to choose the one that the static accessors
 * answer for. The small structs between the tests are the types that the templates are tried on,
 * and SceneManagerLike counts its callbacks in statics shared by the whole process.
 */
#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "HeadlessTest.h"
#include "engine/Templates.h"
#include "framework/ObjectPool.h"
#include "framework/Singleton.h"

namespace Quorvane {
namespace {

using SingletonTest = Testing::HeadlessTest;

struct Counter {
    int value = 0;
};

TEST(PlainSingleton, IsMadeOnceAndSharedAcrossThreads) {
    Counter* seen[4] = {};
    std::thread threads[4];
    // Each thread takes i by value because the loop goes on changing it, and writes only its own
    // slot, so seen needs no lock.
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&, i] { seen[i] = &Singleton<Counter>::Instance(); });
    // Joining comes before the comparison so that each slot is written by the time it is read.
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, &Singleton<Counter>::Instance());
}

struct SceneManagerLike : SingletonForSceneObject<SceneManagerLike> {
    // Static, so the counts can still be read after the instance is gone; instances in other
    // engines add to them too.
    static inline int awakened = 0, terminated = 0;
    void QuorvaneAwake() override { ++awakened; }
    void Term() override { ++terminated; }
};

TEST_F(SingletonTest, ASceneSingletonIsMadeOnDemandNamedAfterItsClassAndDuplicatesAreIgnored) {
    // The counts carry over from earlier tests in the same process, so this test starts them again
    // from zero.
    SceneManagerLike::awakened = SceneManagerLike::terminated = 0;
    SceneManagerLike* first = SceneManagerLike::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "SceneManagerLike");
    EXPECT_EQ(SceneManagerLike::awakened, 1);

    // The duplicate arrives while the first is registered: the count stays at 1, so its
    // QuorvaneAwake is not run.
    GameObject* duplicateObject = GameObject::Create("duplicate");
    duplicateObject->AddComponent<SceneManagerLike>();
    EXPECT_EQ(SceneManagerLike::Instance(), first);
    EXPECT_EQ(SceneManagerLike::awakened, 1);

    // Destroying the unregistered duplicate still releases the registered instance.
    Handle<GameObject> firstObject = first->gameObject();
    GameObject::DestroyImmediate(duplicateObject);
    EXPECT_EQ(SceneManagerLike::terminated, 1);
    EXPECT_FALSE(SceneManagerLike::HasInstance());
    // The object is checked only after a frame, so the test does not demand that it goes at once.
    Step();
    EXPECT_FALSE(firstObject);
}

struct Hud : AutoSingleton<Hud> {};

TEST_F(SingletonTest, AnAutoSingletonIsFoundInTheSceneOrMadeHiddenAndTheNewestWins) {
    GameObject* placed = GameObject::Create("hud");
    Hud* inScene = placed->AddComponent<Hud>();
    EXPECT_EQ(Hud::Inst(), inScene);
    GameObject::DestroyImmediate(placed);
    // With the placed one destroyed there is nothing to find, so Inst has to make one; the hide
    // flag marks it as made.
    Hud* made = Hud::Inst();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->gameObject()->hideFlags & HideInHierarchy);
    // The opposite of the scene singleton above, where the first instance stays registered.
    Hud* newer = GameObject::Create("newer")->AddComponent<Hud>();
    EXPECT_EQ(Hud::Inst(), newer);
}

struct Loader {
    int id = 0;
};

TEST(PlainObjectPool, ReusesReleasedItemsAndKeepsEachItemInOneList) {
    auto& pool = ObjectPool<Loader>::Instance();
    // Instance hands out a shared pool, so clearing it before and after keeps the counts below
    // independent of what ran earlier.
    pool.Clear();
    auto a = pool.Get();
    auto b = pool.Get();
    EXPECT_NE(a, b);
    pool.Release(a);
    // Listing the item twice would let two later Get calls hand out the same object.
    pool.Release(a);
    EXPECT_EQ(pool.available().size(), 1u);
    EXPECT_EQ(pool.Get(), a);
    // Now a, b and c are all in use: a was taken again and b was never released. ReleaseAll
    // therefore gives 3 available, and removing c leaves 2.
    auto c = pool.Get();
    pool.ReleaseAll();
    EXPECT_EQ(pool.available().size(), 3u);
    EXPECT_TRUE(pool.use().empty());
    pool.Remove(c);
    EXPECT_EQ(pool.available().size(), 2u);
    pool.Clear();
}

struct Toast : Component {};

TEST_F(SingletonTest, AScenePoolSkipsItemsWhoseObjectWasDestroyed) {
    Templates::Register("ToastTemplate", [](GameObject& o) { o.AddComponent<Toast>(); });
    auto& pool = ObjectPoolSceneObject<Toast>::Instance();
    Toast* a = pool.Get("ToastTemplate");
    Toast* b = pool.Get("ToastTemplate");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->gameObject()->name(), "ToastTemplate");
    pool.Release(a);
    pool.Release(b);
    // Destroyed while it waits in the pool, so the next Get has to pass over it and return b.
    GameObject::DestroyImmediate(a->gameObject());
    EXPECT_EQ(pool.Get("ToastTemplate"), b);
    // b is in use and a is gone, so this one must be new. A handle is kept because it can tell
    // after DestroyAll that the item no longer exists.
    Handle<Toast> fresh = pool.Get("ToastTemplate");
    EXPECT_NE(fresh.Get(), b);
    pool.DestroyAll();
    Step();
    EXPECT_FALSE(fresh);
}

// Two games in one process: each engine has its own scene singletons and scene pools.
TEST(SceneSingletons, EachEngineHasItsOwn) {
    EngineInstance a(std::make_unique<HeadlessBackend>()), b(std::make_unique<HeadlessBackend>());
    struct Seen {
        SceneManagerLike* manager = nullptr;
        Hud* hud = nullptr;
        Toast* pooled = nullptr;
    };
    auto setUp = [](EngineInstance& engine) {
        // Lasts until the lambda returns, so the registration and lookups below all go to this
        // engine.
        EngineScope scope(engine);
        Templates::Register("ToastTemplate", [](GameObject& o) { o.AddComponent<Toast>(); });
        Seen seen{SceneManagerLike::Instance(), Hud::Inst(), ObjectPoolSceneObject<Toast>::Instance().Get("ToastTemplate")};
        // Given back so that the available list holds exactly one item to compare later.
        ObjectPoolSceneObject<Toast>::Instance().Release(seen.pooled);
        return seen;
    };
    // Both engines are set up before either is checked, so a second setup that replaced the first
    // one's objects would show.
    const Seen inA = setUp(a), inB = setUp(b);
    for (auto [engine, seen, other] : {std::tuple{&a, inA, inB}, std::tuple{&b, inB, inA}}) {
        EngineScope scope(*engine);
        EXPECT_EQ(SceneManagerLike::Instance(), seen.manager);
        EXPECT_EQ(Hud::Inst(), seen.hud);
        auto& pool = ObjectPoolSceneObject<Toast>::Instance();
        ASSERT_EQ(pool.available().size(), 1u);
        EXPECT_EQ(pool.available()[0].Get(), seen.pooled);
        EXPECT_NE(seen.manager, other.manager);
    }
}

}  // namespace
}  // namespace Quorvane
