#pragma once
// The engine: one instance holds everything a running game has (objects, routines, tweens,
// scenes, time, input, random generators) and is driven by one backend, one frame at a time.
// Code reaches the current instance through Engine's static calls (Engine::random(),
// Time::deltaTime(), SceneManager::..., which forward to it), so two engines can live side by
// side in one process: make one current, run its frame, make the other current. Each thread
// has a current engine of its own; an engine is used by one thread at a time. A few services
// above the engine are still one per process, not per engine: the main-thread queue, the wait
// cache, the move search's scratch lists, localisation's list of live texts and the font source.
// So games on two threads at once would share them: run one game per process at a time (bot
// campaigns use worker processes), and take turns on one thread where engines live side by side.
//
// Frame order (RunFrame), the one place it is written down:
//   1. time       — real seconds from the backend; game time = real time × time scale
//   2. input      — pointer and key events become this frame's touch / mouse / key state;
//                   UI buttons take the pointer, then the keys' focus takes its keys
//   3. scenes     — background scene loads advance
//   4. updates    — Start (first frame only), then Update of every active component
//   5. routines   — every routine whose wait is over resumes
//   6. tweens     — every tween steps
//   7. late       — LateUpdate of every active component
//   8. frame end  — routines waiting for the end of the frame resume
//   9. destroy    — objects queued with Destroy are destroyed
//  10. render     — the backend draws the scene through every camera (unless it draws only
//                   when asked: DrawFrame then draws the scene as the last frame left it)
// Objects and routines made during a phase take part from the next frame (routines run
// at once up to their first wait), so a cell emptied in one frame is seen by the
// generators of the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "platform/Backend.h"

namespace Quorvane {

class GameObject;
class Component;
class Scene;

// Engine-internal access to private parts of objects, components and scenes.
struct EngineAccess {
    static GameObject* Root(Scene& scene, std::size_t index);
    static void Update(Component& component);
    static void LateUpdate(Component& component);
    // The list of components the frame visits must be made again: a component or object came,
    // went, moved, or changed activity.
    static void TreeChanged();
    static void Collect(GameObject& object, std::vector<Handle<Component>>& out);
    static void Settle(Component& component);
    // A new generation for the object, its components and its whole subtree.
    static void Renew(GameObject& object);
};

struct EngineSettings {
    // The game's random generators: the gameplay one (everything that changes the board) and
    // the cosmetic one (shakes, particles, which hint shows), both from this one seed.
    uint64_t seed = 20261223;
    // Nobody will ever look at these frames (bot games played for their figures): what is only
    // for the eye may be left out. Nothing that changes the game may depend on it.
    bool unseen = false;
};

namespace detail {
struct EnginePartBase {
    virtual ~EnginePartBase() = default;
};
template <class T>
struct EnginePart final : EnginePartBase {
    T value;
};
std::size_t NextEnginePartIndex();
template <class T>
std::size_t EnginePartIndex() {
    static const std::size_t index = NextEnginePartIndex();
    return index;
}
}  // namespace detail

class EngineInstance {
public:
    // A backend may be null: an engine that runs frames without drawing, input or sound.
    explicit EngineInstance(std::unique_ptr<Backend> backend = nullptr, EngineSettings settings = {});
    // Destroys every scene, routine and tween of this engine (making it current meanwhile).
    ~EngineInstance();
    EngineInstance(const EngineInstance&) = delete;
    EngineInstance& operator=(const EngineInstance&) = delete;

    // Makes this the engine that the static calls reach.
    void MakeCurrent();
    bool isCurrent() const;
    uint32_t serial() const { return registry_.serial; }

    // Runs one frame (current for its duration).
    void RunFrame();
    // Draws the scene as it stands into the backend's renderer, if it has one.
    void DrawFrame();
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    bool hasBackend() const { return backend_ != nullptr; }
    Backend& backend() { return *backend_; }
    Random& random() { return random_; }
    Random& cosmeticRandom() { return cosmeticRandom_; }
    bool unseen() const { return unseen_; }
    Size2i screenSize() const;
    ScreenInsets safeArea() const;
    ObjectRegistry& registry() { return registry_; }
    TimeState& time() { return time_; }

    // Where this engine's errors go (EngineLog); empty: stderr.
    std::function<void(const std::string&)>& logSink() { return logSink_; }

    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void TreeChanged() { frameComponentsStale_ = true; }

    // The state a subsystem keeps per engine, made on first use and destroyed with the
    // engine (in the reverse order of first use).
    template <class T>
    T& Part() {
        const std::size_t index = detail::EnginePartIndex<T>();
        if (index < parts_.size() && parts_[index]) [[likely]]
            return static_cast<detail::EnginePart<T>*>(parts_[index].get())->value;
        return MakePart<T>(index);
    }

private:
    template <class T>
    T& MakePart(std::size_t index) {
        auto part = std::make_unique<detail::EnginePart<T>>();
        T& value = part->value;
        if (index >= parts_.size()) parts_.resize(index + 1);
        parts_[index] = std::move(part);
        partOrder_.push_back(index);
        return value;
    }
    void FlushDestroyQueue();
    void CollectFrameComponents();

    ObjectRegistry registry_;  // first member: outlives every part
    TimeState time_;
    std::unique_ptr<Backend> backend_;
    Random random_;
    Random cosmeticRandom_;
    bool unseen_ = false;
    bool quit_ = false;
    std::function<void(const std::string&)> logSink_;  // a member, not a part: parts log as they go
    std::vector<PointerEvent> events_;
    std::vector<KeyEvent> keyEvents_;
    std::vector<Handle<Component>> frameComponents_;
    bool frameComponentsStale_ = true;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<std::unique_ptr<detail::EnginePartBase>> parts_;
    std::vector<std::size_t> partOrder_;
    EngineInstance* previous_ = nullptr;  // the engine that was current before this one's destructor ran
};

namespace detail {
// This thread's current engine, or nullptr: engines on different threads run side by side.
extern thread_local constinit EngineInstance* g_engine;
}

class Engine {
public:
    // The process's own engine: Start makes a fresh one (ending the one before) and makes it
    // current; Shutdown ends it.
    static void Start(std::unique_ptr<Backend> backend, EngineSettings settings = {});
    static void Shutdown();
    // The current engine has a backend.
    static bool IsStarted();

    // The current engine; one without a backend is made if there is none, so that objects
    // can be made before any start (tools, benchmarks).
    static EngineInstance& current() {
        if (detail::g_engine) [[likely]]
            return *detail::g_engine;
        return MakeDetached();
    }
    // The live engine with this serial, or nullptr.
    static EngineInstance* Find(uint32_t serial);

    static void RunFrame() { current().RunFrame(); }
    static void DrawFrame() { current().DrawFrame(); }
    static bool quitRequested() { return current().quitRequested(); }
    static void RequestQuit() { current().RequestQuit(); }

    static Backend& backend() { return current().backend(); }
    // Draws that change the game: chip colours, slides, shuffles, finale choices. The same
    // seed and input give the same draws, whatever effects play meanwhile.
    static Random& random() { return current().random(); }
    // Draws that only change what the game looks like (shakes, particles, which hint shows):
    // adding or changing an effect never moves a gameplay draw.
    static Random& cosmeticRandom() { return current().cosmeticRandom(); }
    // EngineSettings::unseen: effects only for the eye may be skipped.
    static bool unseen() { return current().unseen(); }
    static Size2i screenSize() { return current().screenSize(); }
    static ScreenInsets safeArea() { return current().safeArea(); }

    static void QueueDestroy(GameObject* object) { current().QueueDestroy(object); }
    static void QueueDestroy(Component* component) { current().QueueDestroy(component); }

private:
    static EngineInstance& MakeDetached();
};

// Makes an engine current for a scope and the one before current again at its end.
class EngineScope {
public:
    explicit EngineScope(EngineInstance& engine) : previous_(detail::g_engine) { engine.MakeCurrent(); }
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    EngineInstance* previous_;
};

}  // namespace Quorvane
