/*
 * Checks that a run is decided by its seed and its input alone, and that engines alive in one
 * process share nothing. WandererRun plays a game frame by frame and folds the root objects'
 * positions and child counts into one hash, so whole runs are compared through a single number,
 * whether they play alone, in turns or on two threads. A further test records gameplay draws while
 * effects run beside them. The last two keep a pair of engines alive and switch the current one,
 * by MakeCurrent or an EngineScope, to see whose objects, handles and settings the static calls
 * reach.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "HeadlessTest.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SortingLayers.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace {

// Moves by random steps, shakes on touches and spawns children now and then: everything
// that could make two runs drift apart.
struct Wanderer : Component {
    void Update() override {
        Random& rng = Engine::random();
        Vec3 p = gameObject()->localPosition();
        // Braced initialisers are evaluated left to right, so the x draw comes before the y draw.
        // As plain function arguments their order would be the compiler's choice, and the same
        // seed could give other steps.
        gameObject()->SetLocalPosition(
            {p.x + rng.Range(-1.0f, 1.0f), p.y + static_cast<float>(rng.Range(-2, 3)), 0});
        // This ties the run to its input: the shake displaces the object, and its position goes
        // into the hash.
        if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began)
            Tweens::ShakePosition(gameObject(), 0.3f, 5);
        // The draw is taken every frame, and a spark takes one more, so how many draws have been
        // made depends on earlier results. One differing draw therefore shifts all that follow.
        if (rng.Range(0, 40) == 0)
            GameObject::Create("spark", gameObject())->SetLocalPosition({rng.value(), 0});
    }
};

// One game of wanderers on an engine of its own, played a frame at a time, its frames hashed.
class WandererRun {
public:
    explicit WandererRun(uint64_t seed) {
        auto backend = std::make_unique<HeadlessBackend>();
        // Ownership of the backend moves into the engine below, so this plain pointer is good only
        // while the engine lives.
        headless_ = backend.get();
        EngineSettings settings;
        settings.seed = seed;
        engine_ = std::make_unique<EngineInstance>(std::move(backend), settings);
        // Create and AddComponent act on the current engine, so the scope must be open before the
        // wanderers are made.
        EngineScope scope(*engine_);
        for (int i = 0; i < 5; ++i) GameObject::Create("w")->AddComponent<Wanderer>();
    }

    // Plays one frame and mixes what it left into the hash. The scope makes this run's engine
    // current for the length of the call, which lets two runs take turns on one thread.
    void Frame() {
        EngineScope scope(*engine_);
        // The pointer goes down at frames 10, 60, 110 and so on and up ten frames later, so 300
        // frames hold six touches, the same in every run.
        if (frame_ % 50 == 10) headless_->PointerDown({100, 100});
        if (frame_ % 50 == 20) headless_->PointerUp({100, 100});
        Engine::RunFrame();
        ++frame_;
        // The roots are hashed in the order the scene lists them, so a changed order changes the
        // hash. Sparks are not roots and count through childCount.
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects()) {
            Vec3 p = root->position();
            // The raw bytes go in, so a difference in the last bit of a float is enough to tell
            // two runs apart.
            Mix(&p, sizeof p);
            std::size_t children = root->childCount();
            Mix(&children, sizeof children);
        }
    }

    uint64_t hash() const { return hash_; }
    EngineInstance& engine() { return *engine_; }

private:
    // Each byte is xored in and the result multiplied, wrapping modulo 2^64. Every step builds on
    // the one before, so the order of the bytes matters as well as their values.
    void Mix(const void* data, std::size_t n) {
        auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    std::unique_ptr<EngineInstance> engine_;
    HeadlessBackend* headless_ = nullptr;
    int frame_ = 0;
    uint64_t hash_ = 1469598103934665603ull;
};

// Runs can be compared only after the same number of frames, as each frame changes the hash.
constexpr int kFrames = 300;

// Plays a whole game on an engine that lives just for this call. Its hash is the yardstick for the
// interleaved and threaded runs.
uint64_t RunAlone(uint64_t seed) {
    WandererRun run(seed);
    for (int i = 0; i < kFrames; ++i) run.Frame();
    return run.hash();
}

TEST(Determinism, TheSameSeedAndInputGiveTheSameFramesAndAnotherSeedDoesNot) {
    const uint64_t first = RunAlone(7);
    EXPECT_EQ(first, RunAlone(7));
    // Guards the check above: if the seed were ignored or the hash missed the movement, equal
    // hashes would prove nothing.
    EXPECT_NE(first, RunAlone(8));
}

TEST(Determinism, TwoEnginesSideBySidePlayAsEachDoesAlone) {
    const uint64_t alone7 = RunAlone(7), alone8 = RunAlone(8);
    WandererRun a(7), b(8);
    // The engines alternate frame by frame, so a generator or clock shared between them would pull
    // both away from their runs alone.
    for (int i = 0; i < kFrames; ++i) {
        a.Frame();
        b.Frame();
    }
    EXPECT_EQ(a.hash(), alone7);
    EXPECT_EQ(b.hash(), alone8);
}

// Each thread has its own current engine: games on two threads at once play as they do alone.
TEST(Determinism, EnginesOnTwoThreadsPlayAsEachDoesAlone) {
    const uint64_t alone7 = RunAlone(7), alone8 = RunAlone(8);
    uint64_t on7 = 0, on8 = 0;
    // Each thread writes a variable of its own, and both are read only after the joins, so no lock
    // is needed.
    std::thread a([&on7] { on7 = RunAlone(7); });
    std::thread b([&on8] { on8 = RunAlone(8); });
    a.join();
    b.join();
    EXPECT_EQ(on7, alone7);
    EXPECT_EQ(on8, alone8);
}

// Effects draw from a generator of their own: a shake, a burst of particles or a longer shake
// in the middle of a game leave every gameplay draw where it was.
TEST(Determinism, EffectsNeverMoveTheGameplayDraws) {
    enum class Effect { None, Shake, LongShake, Particles };
    auto gameplayDraws = [](Effect effect) {
        EngineSettings settings;
        settings.seed = 7;
        EngineInstance engine(std::make_unique<HeadlessBackend>(), settings);
        EngineScope scope(engine);
        GameObject* box = GameObject::Create("box");
        // The component is added in every variant, None included, so the runs differ only in what
        // happens at frame 5.
        auto* particles = box->AddComponent<ParticleSystem>();
        std::vector<int> draws;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == 5 && effect == Effect::Shake) Tweens::ShakePosition(box, 0.05f, 4);
            if (frame == 5 && effect == Effect::LongShake) Tweens::ShakePosition(box, 0.5f, 4, 30);
            if (frame == 5 && effect == Effect::Particles) particles->Play();
            engine.RunFrame();
            // One draw after each frame exposes the generator's state: an effect that took even
            // one number from it would shift the draws from frame 5 on. The wide range makes a
            // match by chance unlikely.
            draws.push_back(Engine::random().Range(0, 1 << 30));
        }
        return draws;
    };
    const std::vector<int> plain = gameplayDraws(Effect::None);
    for (Effect effect : {Effect::Shake, Effect::LongShake, Effect::Particles}) {
        SCOPED_TRACE(static_cast<int>(effect));
        EXPECT_EQ(gameplayDraws(effect), plain);
    }
}

// Never finishes by itself, so in the test below only the end of its engine can stop it.
Routine WaitForever() {
    for (;;) co_await NextFrame();
}

TEST(Engines, HandlesNameTheirEngineAndReadNullOnceItIsGone) {
    auto a = std::make_unique<EngineInstance>(std::make_unique<HeadlessBackend>());
    EngineInstance b(std::make_unique<HeadlessBackend>());
    a->MakeCurrent();
    GameObject* inA = GameObject::Create("in a");
    const Handle<GameObject> handleA(inA);
    const RoutineHandle routineA = inA->StartRoutine(WaitForever());
    const TweenHandle tweenA = Tweens::MoveX(inA, 10, 1);
    b.MakeCurrent();
    GameObject* inB = GameObject::Create("in b");  // the same slot and generation in its own registry
    // With equal index and generation, nothing but the engine a handle belongs to can tell the two
    // objects apart. Without these asserts the checks below could pass for the wrong reason.
    ASSERT_EQ(inB->id().index, inA->id().index);
    ASSERT_EQ(inB->id().generation, inA->id().generation);
    const Handle<GameObject> handleB(inB);

    // With b current, a's handles still reach a's objects, never b's.
    EXPECT_EQ(handleA.Get(), inA);
    EXPECT_EQ(handleB.Get(), inB);
    EXPECT_TRUE(routineA.IsRunning());
    EXPECT_TRUE(tweenA.IsActive());
    // The static counts look at the current engine, b, which has one object and neither a routine
    // nor a tween.
    EXPECT_EQ(Routines::Count(), 0u);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_EQ(Object::LiveCount(), 1u);

    // The engine that goes is not the current one: b must stay current, and a's handles must read
    // as null instead of finding b's object in the same slot.
    a.reset();
    EXPECT_TRUE(b.isCurrent());
    EXPECT_EQ(handleA.Get(), nullptr);
    EXPECT_FALSE(routineA.IsRunning());
    EXPECT_FALSE(tweenA.IsActive());
    EXPECT_EQ(handleB.Get(), inB);
}

// What a game sets up in its engine (templates, sorting layers, where errors go, who hears
// clicks) stays in that engine: two games set up alike under the same names never meet.
TEST(Engines, TemplatesLayersLogAndClickObserverBelongToTheirEngine) {
    struct Game {
        std::string name;
        std::unique_ptr<EngineInstance> engine;
        HeadlessBackend* backend = nullptr;
        std::vector<std::string> errors;
        std::vector<std::string> clicked;
    };
    // Sized once and never grown, because the sinks set below hold references to the elements,
    // which a reallocation would leave dangling.
    std::vector<Game> games(2);
    games[0].name = "a";
    games[1].name = "b";
    for (Game& game : games) {
        auto backend = std::make_unique<HeadlessBackend>();
        game.backend = backend.get();
        game.engine = std::make_unique<EngineInstance>(std::move(backend));
        EngineScope scope(*game.engine);
        const std::string name = game.name;
        // Both games use the name "piece" but build a child named after themselves, so a shared
        // registry would show as the wrong child.
        Templates::Register("piece", [name](GameObject& root) { GameObject::Create(name, &root); });
        Templates::Register("only in " + name, [](GameObject&) {});
        SortingLayers::Define({"Board", "layer " + name});
        EngineLog::SetSink([&game](const std::string& m) { game.errors.push_back(m); });
        EventSystem::SetClickObserver([&game](Button& b) { game.clicked.push_back(b.gameObject()->name()); });
        GameObject::Create("camera")->AddComponent<Camera>()->orthographicSize = 320;
        GameObject::Create("button " + name)->AddComponent<Button>();
    }

    for (Game& game : games) {
        SCOPED_TRACE(game.name);
        EngineScope scope(*game.engine);
        const std::string other = game.name == "a" ? "b" : "a";
        GameObject* piece = Templates::Instantiate("piece");
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->childCount(), 1u);
        EXPECT_EQ(piece->GetChild(0)->name(), game.name);
        EXPECT_FALSE(Templates::Has("only in " + other));
        // The game's own layer, defined second, has order 2. The other game's layer is unknown
        // here and reads as 0.
        EXPECT_EQ(SortingLayers::Order("layer " + game.name), 2);
        EXPECT_EQ(SortingLayers::Order("layer " + other), 0);
        EngineLog::Error("trouble in " + game.name);
        // The button was never moved from the world origin, so the camera's screen point for the
        // origin is where to press.
        const Vec2 onButton = Camera::main()->WorldToScreenPoint({0, 0});
        game.backend->PointerDown(onButton);
        game.backend->PointerUp(onButton);
        game.engine->RunFrame();
        game.engine->RunFrame();
    }
    // Checked after both games have played, so an error or click that landed in the wrong game
    // shows as a missing or an extra entry.
    for (Game& game : games) {
        EXPECT_EQ(game.errors, std::vector<std::string>{"trouble in " + game.name});
        EXPECT_EQ(game.clicked, std::vector<std::string>{"button " + game.name});
    }

    // The one left keeps what it set up.
    games[0].engine.reset();
    EngineScope scope(*games[1].engine);
    EXPECT_TRUE(Templates::Has("only in b"));
    EXPECT_EQ(SortingLayers::Order("layer b"), 2);
    EngineLog::Error("still here");
    EXPECT_EQ(games[1].errors.back(), "still here");
}

}  // namespace
}  // namespace Quorvane
