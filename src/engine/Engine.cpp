#include "engine/Engine.h"

#include <cstdio>

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace {

struct State {
    std::unique_ptr<Backend> backend;
    Random random;
    bool quit = false;
    std::vector<PointerEvent> events;
    std::vector<Handle<Component>> frameComponents;
    std::vector<Handle<GameObject>> destroyObjects;
    std::vector<Handle<Component>> destroyComponents;
    State() {
        events.reserve(64);
        frameComponents.reserve(1024);
        destroyObjects.reserve(64);
        destroyComponents.reserve(16);
    }
};

State& state() {
    static State s;
    return s;
}

void CollectActive(GameObject* object, std::vector<Handle<Component>>& out) {
    if (!object->activeSelf()) return;
    for (auto& c : object->components())
        if (c->enabled()) out.push_back(c.get());
    for (auto& child : object->children()) CollectActive(child.get(), out);
}

void CollectFrameComponents() {
    auto& out = state().frameComponents;
    out.clear();
    for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene* scene = SceneManager::GetSceneAt(i);
        for (std::size_t r = 0; r < scene->rootCount(); ++r)
            CollectActive(EngineAccess::Root(*scene, r), out);
    }
    Scene& persistent = SceneManager::PersistentScene();
    for (std::size_t r = 0; r < persistent.rootCount(); ++r)
        CollectActive(EngineAccess::Root(persistent, r), out);
}

void FlushDestroyQueue() {
    State& s = state();
    // Destroying may queue more; keep going until the queue is empty.
    while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
        std::vector<Handle<Component>> components;
        components.swap(s.destroyComponents);
        for (auto& h : components)
            if (Component* c = h.Get()) GameObject::DestroyImmediate(c);
        std::vector<Handle<GameObject>> objects;
        objects.swap(s.destroyObjects);
        for (auto& h : objects)
            if (GameObject* o = h.Get()) GameObject::DestroyImmediate(o);
        if (s.destroyObjects.capacity() < 64) s.destroyObjects.reserve(64);
        // keep the original buffers for the next frame
        objects.clear();
        if (s.destroyObjects.empty()) s.destroyObjects.swap(objects);
        components.clear();
        if (s.destroyComponents.empty()) s.destroyComponents.swap(components);
    }
}

}  // namespace

GameObject* EngineAccess::Root(Scene& scene, std::size_t index) {
    return scene.roots_[index].get();
}
void EngineAccess::Update(Component& c) {
    if (!c.started_) {
        c.started_ = true;
        c.Start();
        if (!c.isActiveAndEnabled()) return;
    }
    c.Update();
}
void EngineAccess::LateUpdate(Component& c) {
    if (c.started_) c.LateUpdate();
}

void Engine::Start(std::unique_ptr<Backend> backend, EngineSettings settings) {
    if (state().backend) Shutdown();
    State& s = state();
    s.backend = std::move(backend);
    s.random.Seed(settings.seed);
    s.quit = false;
    Time::Reset();
    Input::Reset();
}

void Engine::Shutdown() {
    State& s = state();
    Routines::Shutdown();
    Tweens::Shutdown();
    SceneManager::Shutdown();
    Routines::Shutdown();  // anything a destroy hook started
    Tweens::Shutdown();
    AudioClips::ClearCache();  // clips belong to the backend's audio device
    s.events.clear();
    s.frameComponents.clear();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    Time::Reset();
    Input::Reset();
    s.backend.reset();
}

bool Engine::IsStarted() {
    return state().backend != nullptr;
}

void Engine::RunFrame() {
    State& s = state();
    if (!s.backend) return;
    // 1. time
    Time::BeginFrame(s.backend->WaitNextFrame(Time::targetFrameRate()));
    // 2. input
    bool quit = false;
    s.backend->PollEvents(s.events, quit);
    if (quit) s.quit = true;
    Input::BeginFrame(s.events);
    EventSystem::DispatchPointer();
    // 3. scenes
    SceneManager::StepLoads();
    // 4. updates
    CollectFrameComponents();
    for (std::size_t i = 0; i < s.frameComponents.size(); ++i)
        if (Component* c = s.frameComponents[i].Get(); c && c->isActiveAndEnabled()) EngineAccess::Update(*c);
    // 5. routines
    Routines::StepFrame();
    // 6. tweens
    Tweens::Step();
    // 7. late updates
    for (std::size_t i = 0; i < s.frameComponents.size(); ++i)
        if (Component* c = s.frameComponents[i].Get(); c && c->isActiveAndEnabled())
            EngineAccess::LateUpdate(*c);
    // 8. frame end
    Routines::StepEndOfFrame();
    // 9. destroy
    FlushDestroyQueue();
    // 10. render
    if (Renderer* renderer = s.backend->renderer()) Rendering::RenderFrame(*renderer, screenSize());
    s.backend->Present();
}

bool Engine::quitRequested() {
    return state().quit;
}
void Engine::RequestQuit() {
    state().quit = true;
}

Backend& Engine::backend() {
    return *state().backend;
}
Random& Engine::random() {
    return state().random;
}

Size2i Engine::screenSize() {
    return state().backend ? state().backend->ScreenSize() : Size2i{1136, 640};
}

void Engine::QueueDestroy(GameObject* object) {
    if (object) state().destroyObjects.push_back(object);
}

void Engine::QueueDestroy(Component* component) {
    if (component) state().destroyComponents.push_back(component);
}

}  // namespace Quorvane
