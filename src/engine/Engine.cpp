#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyFocus.h"
#include "engine/Rendering.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace detail {
thread_local constinit EngineInstance* g_engine = nullptr;

std::size_t NextEnginePartIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
}  // namespace detail

namespace {

// Every live engine of every thread, for handles that name an engine other than the current one.
struct LiveEngines {
    std::mutex lock;
    std::vector<EngineInstance*> list;
};
LiveEngines& liveEngines() {
    static LiveEngines live;
    return live;
}

uint32_t NextSerial() {
    static std::atomic<uint32_t> next{0};
    return ++next;  // never 0: that serial means "no engine"
}

// The engine that Engine::Start made on this thread, or the one made on demand before any start.
std::unique_ptr<EngineInstance>& ownEngine() {
    liveEngines();  // made first, so that it is still there when this engine ends at exit
    static thread_local std::unique_ptr<EngineInstance> engine;
    return engine;
}

void PointAt(EngineInstance* engine) {
    detail::g_engine = engine;
    if (engine) {
        detail::g_registry = &engine->registry();
        detail::g_time = &engine->time();
    } else {
        static thread_local ObjectRegistry none;
        static thread_local TimeState resting;
        resting = TimeState{};
        detail::g_registry = &none;
        detail::g_time = &resting;
    }
}

bool Frozen(const Component& component) {
    const GameObject* object = component.gameObject();
    return object && object->frozenInHierarchy();
}

}  // namespace

// The enabled components of active objects that the frame still has calls for, in tree order.
// Subtrees with nothing to call are not entered.
void EngineAccess::Collect(GameObject& object, std::vector<Handle<Component>>& out) {
    if (!object.activeSelf_ || object.frameWork_ == 0) return;
    for (auto& c : object.components_)
        if (c->enabled_ && c->NeedsFrame()) out.push_back(c.get());
    for (auto& child : object.children_) Collect(*child, out);
}

void EngineAccess::TreeChanged() {
    if (detail::g_engine) detail::g_engine->TreeChanged();
}

GameObject* EngineAccess::Root(Scene& scene, std::size_t index) {
    return scene.roots_[index].get();
}
// A component that turns out to have nothing more for the frame leaves its ancestors' count,
// so the next frames walk past it.
void EngineAccess::Settle(Component& c) {
    if (c.NeedsFrame()) return;
    if (c.owner_) c.owner_->AddFrameWork(-1);
    TreeChanged();
}

void EngineAccess::Update(Component& c) {
    const Handle<Component> alive(&c);
    if (!c.started_) {
        c.started_ = true;
        c.Start();
        if (!alive || !c.isActiveAndEnabled()) return;
    }
    if (!c.hasUpdate_) return;
    c.Update();
    if (alive && !c.hasUpdate_) Settle(c);
}
void EngineAccess::LateUpdate(Component& c) {
    if (!c.started_ || !c.hasLateUpdate_) return;
    const Handle<Component> alive(&c);
    c.LateUpdate();
    if (alive && !c.hasLateUpdate_) Settle(c);
}
void EngineAccess::Renew(GameObject& object) {
    object.Renew();
    for (auto& c : object.components()) c->Renew();
    for (auto& child : object.children()) Renew(*child);
}

EngineInstance::EngineInstance(std::unique_ptr<Backend> backend, EngineSettings settings)
    : backend_(std::move(backend)), unseen_(settings.unseen) {
    registry_.serial = NextSerial();
    random_.Seed(settings.seed);
    // Another stream of its own, still fixed by the one seed.
    cosmeticRandom_.Seed(settings.seed ^ 0x9e3779b97f4a7c15ull);
    events_.reserve(64);
    frameComponents_.reserve(1024);
    destroyObjects_.reserve(64);
    destroyComponents_.reserve(16);
    LiveEngines& live = liveEngines();
    std::lock_guard<std::mutex> guard(live.lock);
    live.list.push_back(this);
}

EngineInstance::~EngineInstance() {
    EngineInstance* previous = detail::g_engine;
    MakeCurrent();
    Routines::Shutdown();
    Tweens::Shutdown();
    SceneManager::Shutdown();
    Routines::Shutdown();  // anything a destroy hook started
    Tweens::Shutdown();
    AudioClips::ClearCache();  // clips belong to the backend's audio device
    destroyObjects_.clear();
    destroyComponents_.clear();
    // Parts go in the reverse order they were made, while this engine is still current. A
    // part's destructor may reach a part made later, which is made again and goes next.
    while (!partOrder_.empty()) {
        const std::size_t index = partOrder_.back();
        partOrder_.pop_back();
        std::unique_ptr<detail::EnginePartBase> part = std::move(parts_[index]);
        part.reset();
    }
    backend_.reset();
    {
        LiveEngines& live = liveEngines();
        std::lock_guard<std::mutex> guard(live.lock);
        std::erase(live.list, this);
    }
    PointAt(previous == this ? nullptr : previous);
}

void EngineInstance::MakeCurrent() {
    PointAt(this);
}

bool EngineInstance::isCurrent() const {
    return detail::g_engine == this;
}

void EngineInstance::CollectFrameComponents() {
    // Frames in which nothing came, went or moved keep the last list.
    if (!frameComponentsStale_) return;
    frameComponentsStale_ = false;
    auto& out = frameComponents_;
    out.clear();
    for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene* scene = SceneManager::GetSceneAt(i);
        for (std::size_t r = 0; r < scene->rootCount(); ++r)
            EngineAccess::Collect(*EngineAccess::Root(*scene, r), out);
    }
    Scene& persistent = SceneManager::PersistentScene();
    for (std::size_t r = 0; r < persistent.rootCount(); ++r)
        EngineAccess::Collect(*EngineAccess::Root(persistent, r), out);
}

void EngineInstance::FlushDestroyQueue() {
    // Destroying may queue more; keep going until the queue is empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Handle<Component>> components;
        components.swap(destroyComponents_);
        for (auto& h : components)
            if (Component* c = h.Get()) GameObject::DestroyImmediate(c);
        std::vector<Handle<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (auto& h : objects)
            if (GameObject* o = h.Get()) GameObject::DestroyImmediate(o);
        if (destroyObjects_.capacity() < 64) destroyObjects_.reserve(64);
        // keep the original buffers for the next frame
        objects.clear();
        if (destroyObjects_.empty()) destroyObjects_.swap(objects);
        components.clear();
        if (destroyComponents_.empty()) destroyComponents_.swap(components);
    }
}

void EngineInstance::RunFrame() {
    if (!backend_) return;
    if (!isCurrent()) {
        EngineScope scope(*this);
        RunFrame();
        return;
    }
    // 1. time
    Time::BeginFrame(backend_->WaitNextFrame(Time::targetFrameRate()));
    // 2. input
    bool quit = false;
    backend_->PollEvents(events_, quit);
    if (quit) quit_ = true;
    backend_->PollKeys(keyEvents_);
    Input::BeginFrame(events_);
    Input::BeginKeys(keyEvents_);
    EventSystem::DispatchPointer();
    KeyFocus::Dispatch();
    // 3. scenes
    SceneManager::StepLoads();
    // 4. updates
    CollectFrameComponents();
    for (std::size_t i = 0; i < frameComponents_.size(); ++i)
        if (Component* c = frameComponents_[i].Get(); c && c->isActiveAndEnabled() && !Frozen(*c))
            EngineAccess::Update(*c);
    // 5. routines
    Routines::StepFrame();
    // 6. tweens
    Tweens::Step();
    // 7. late updates
    for (std::size_t i = 0; i < frameComponents_.size(); ++i)
        if (Component* c = frameComponents_[i].Get(); c && c->isActiveAndEnabled() && !Frozen(*c))
            EngineAccess::LateUpdate(*c);
    // 8. frame end
    Routines::StepEndOfFrame();
    // 9. destroy
    FlushDestroyQueue();
    // 10. render
    if (backend_->DrawsEveryFrame()) DrawFrame();
    backend_->Present();
}

void EngineInstance::DrawFrame() {
    if (!backend_) return;
    if (Renderer* renderer = backend_->renderer()) Rendering::RenderFrame(*renderer, screenSize());
}

Size2i EngineInstance::screenSize() const {
    return backend_ ? backend_->ScreenSize() : Size2i{1136, 640};
}

ScreenInsets EngineInstance::safeArea() const {
    return backend_ ? backend_->SafeArea() : ScreenInsets{};
}

void EngineInstance::QueueDestroy(GameObject* object) {
    if (object) destroyObjects_.push_back(object);
}

void EngineInstance::QueueDestroy(Component* component) {
    if (component) destroyComponents_.push_back(component);
}

void Engine::Start(std::unique_ptr<Backend> backend, EngineSettings settings) {
    ownEngine().reset();
    ownEngine() = std::make_unique<EngineInstance>(std::move(backend), settings);
    ownEngine()->MakeCurrent();
}

void Engine::Shutdown() {
    ownEngine().reset();
}

bool Engine::IsStarted() {
    return detail::g_engine && detail::g_engine->hasBackend();
}

EngineInstance* Engine::Find(uint32_t serial) {
    if (detail::g_engine && detail::g_engine->serial() == serial) return detail::g_engine;
    LiveEngines& live = liveEngines();
    std::lock_guard<std::mutex> guard(live.lock);
    for (EngineInstance* e : live.list)
        if (e->serial() == serial) return e;
    return nullptr;
}

EngineScope::~EngineScope() {
    if (previous_) previous_->MakeCurrent();
}

EngineInstance& Engine::MakeDetached() {
    if (!ownEngine()) ownEngine() = std::make_unique<EngineInstance>();
    ownEngine()->MakeCurrent();
    return *ownEngine();
}

}  // namespace Quorvane
