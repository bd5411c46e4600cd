/*
 * Owns the loaded scenes of an engine, builds them by running the builder registered under a name,
 * and tells listeners when the active one changes. A direct load builds at once; an asynchronous
 * one queues an operation that StepLoads advances and then builds the same way. While a builder
 * runs, its scene is on top of a stack, and SceneForNewObjects looks there before it turns to the
 * active scene. The persistent scene is held apart from the list, so unloading and counting pass
 * it by.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <map>

#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Quorvane {
namespace {

// Each load takes a few frames, like reading a scene from disk, so progress displays and
// held-back activation behave as they would with real loading.
constexpr float kProgressPerFrame = 0.3f;

struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
};

struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<Scene*> building;
    std::vector<PendingLoad> pending;
    std::vector<std::pair<uint64_t, SceneManager::ActiveSceneChanged>> activeListeners;
    uint64_t nextListener = 1;
};

State& state() {
    return Engine::current().Part<State>();
}

// Makes `next` the active scene and tells the listeners when that changes which scene it is.
bool IsListed(const State& s, const Scene* scene) {
    return std::any_of(s.scenes.begin(), s.scenes.end(), [scene](const auto& listed) { return listed.get() == scene; });
}

void ChangeActive(State& s, Scene* next) {
    // One scene is the active one, and it is a loaded scene (never the persistent one).
    QUORVANE_ASSERT(!next || IsListed(s, next), "the active scene is one of the loaded scenes");
    Scene* previous = s.active;
    s.active = next;
    if (previous == next) return;
    // A listener may unsubscribe itself (or others) while it is told.
    const auto listeners = s.activeListeners;
    // Each id is looked up in the live list, so a listener removed by an earlier call is not told,
    // and one added meanwhile waits for the next change.
    for (const auto& [id, listener] : listeners) {
        const bool stillThere = std::any_of(s.activeListeners.begin(), s.activeListeners.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere) listener(previous, next);
    }
}

}  // namespace

struct SceneAccess {
    static Scene* Build(const std::string& name) {
        State& s = state();
        auto it = s.builders.find(name);
        if (it == s.builders.end()) return nullptr;
        auto scene = std::make_unique<Scene>();
        Scene* raw = scene.get();
        raw->name_ = name;
        // Listed, and made active if there was none, before the builder runs, so the builder can
        // find it by name; loaded_ turns true only at the end.
        s.scenes.push_back(std::move(scene));
        if (!s.active) ChangeActive(s, raw);
        // If the builder of A loads B, the stack is A, B and new objects go to B; after the pop
        // they go to A again.
        s.building.push_back(raw);
        SceneManager::Builder builder = it->second;  // the builder may register further scenes
        builder(*raw);
        QUORVANE_ASSERT(!state().building.empty() && state().building.back() == raw,
                        "scenes are built one inside another: the last one begun ends first");
        state().building.pop_back();
        raw->loaded_ = true;
        return raw;
    }

    // Takes the last root again and again instead of iterating, since destroying one object may
    // remove or add other roots.
    static void DestroyRoots(Scene& scene) {
        while (!scene.roots_.empty()) GameObject::DestroyImmediate(scene.roots_.back().get());
    }
};

namespace {
using Access = SceneAccess;
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!(r->hideFlags & HideInHierarchy)) out.push_back(r.get());
    return out;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    state().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return state().builders.count(name) != 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        EngineLog::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    state().pending.push_back({name, op});
    return op;
}

// Scenes already loaded stay, and a name loaded twice gives two scenes, of which GetSceneByName
// returns the first.
Scene* SceneManager::LoadScene(const std::string& name) {
    Scene* scene = Access::Build(name);
    if (!scene) EngineLog::Error("Scene '" + name + "' is not registered");
    return scene;
}

void SceneManager::UnloadScene(const std::string& name) {
    State& s = state();
    for (std::size_t i = 0; i < s.scenes.size(); ++i) {
        if (s.scenes[i]->name() != name) continue;
        Scene* scene = s.scenes[i].get();
        Access::DestroyRoots(*scene);
        // Cleared directly, so the listeners told below receive null as the previous scene and not
        // a pointer to the destroyed one. When no scene is left they are not told.
        if (s.active == scene) s.active = nullptr;
        // the list may have changed while objects were destroyed
        for (std::size_t j = 0; j < s.scenes.size(); ++j)
            if (s.scenes[j].get() == scene) s.scenes.erase(s.scenes.begin() + static_cast<long>(j));
        if (!s.active && !s.scenes.empty()) ChangeActive(s, s.scenes.front().get());
        QUORVANE_ASSERT(!s.active || IsListed(s, s.active), "an unloaded scene is no longer the active one");
        return;
    }
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& scene : state().scenes)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() {
    return state().active;
}

// Refuses null, the persistent scene and others not in the list, and returns true also when the
// scene was already active.
bool SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : state().scenes) {
        if (s.get() == scene) {
            ChangeActive(state(), scene);
            return true;
        }
    }
    return false;
}

uint64_t SceneManager::AddActiveSceneChangedListener(ActiveSceneChanged listener) {
    State& s = state();
    const uint64_t id = s.nextListener++;
    s.activeListeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveActiveSceneChangedListener(uint64_t id) {
    auto& listeners = state().activeListeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

Scene& SceneManager::PersistentScene() {
    State& s = state();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>();
        s.persistent->name_ = "DontDestroyOnLoad";
        s.persistent->loaded_ = true;
    }
    return *s.persistent;
}

std::size_t SceneManager::sceneCount() {
    return state().scenes.size();
}

Scene* SceneManager::GetSceneAt(std::size_t index) {
    return index < state().scenes.size() ? state().scenes[index].get() : nullptr;
}

Scene& SceneManager::SceneForNewObjects() {
    State& s = state();
    if (!s.building.empty()) return *s.building.back();
    if (s.active) return *s.active;
    // No scene yet: objects made before any scene live in an unnamed first scene.
    auto scene = std::make_unique<Scene>();
    scene->loaded_ = true;
    // Set directly, so listeners are not told of this unnamed scene.
    s.active = scene.get();
    s.scenes.push_back(std::move(scene));
    return *s.active;
}

void SceneManager::StepLoads() {
    State& s = state();
    for (std::size_t i = 0; i < s.pending.size();) {
        PendingLoad load = s.pending[i];
        AsyncOperation& op = *load.op;
        // An operation starting at 0 shows 0.3, 0.6 and 0.9 after three steps and is built on the
        // fourth. While activation is held back it stays at 0.9.
        if (op.progress < 0.9f) {
            op.progress = std::min(0.9f, op.progress + kProgressPerFrame);
            ++i;
            continue;
        }
        if (!op.allowSceneActivation) {
            ++i;
            continue;
        }
        // Removed before building, since the builder may queue further loads; `load` is a copy
        // that keeps the operation alive. The index stays, as the next load has slid into its
        // place.
        s.pending.erase(s.pending.begin() + static_cast<long>(i));
        Access::Build(load.name);
        op.progress = 1.0f;
        op.isDone = true;
    }
}

void SceneManager::Shutdown() {
    State& s = state();
    s.pending.clear();
    while (!s.scenes.empty()) {
        Scene* scene = s.scenes.back().get();
        Access::DestroyRoots(*scene);
        // Destroying objects may have put another scene at the back; then that one is emptied
        // first and this one comes round again.
        if (!s.scenes.empty() && s.scenes.back().get() == scene) s.scenes.pop_back();
    }
    // Reset only after its roots are gone, so PersistentScene still returns the same scene while
    // they are destroyed.
    if (s.persistent) Access::DestroyRoots(*s.persistent);
    s.persistent.reset();
    s.active = nullptr;
    s.building.clear();
    s.activeListeners.clear();
}

}  // namespace Quorvane
