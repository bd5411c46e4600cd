#pragma once
// Single instances reached through a class-level accessor.
//
//  Singleton<T>               a plain object, made with T's default constructor the first
//                             time the class is used; Instance takes the padlock.
//  SingletonForSceneObject<T> a component normally placed in a scene, made on demand
//                             (an object named after T) when missing; the first object
//                             with the component registers, later ones are ignored; when
//                             any object with the component is destroyed the registered
//                             instance is released (Term, its object destroyed).
//  AutoSingleton<T>           a component looked up in the loaded scenes or made on a
//                             hidden object that survives scene switches; the most
//                             recently created object wins.
// The two component kinds are registered per engine: a second game in the same process has
// instances of its own.
#include <mutex>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/TypeName.h"

namespace Quorvane {

namespace detail {
// The registered instance of a scene-object singleton in one engine.
template <class T>
struct SingletonSlot {
    Handle<T> instance;
};
}  // namespace detail

template <class T>
class Singleton {
public:
    static T& Instance() {
        std::lock_guard<std::mutex> lock(padlock());
        return instance();
    }

protected:
    static std::mutex& padlock() {
        static std::mutex m;
        return m;
    }

private:
    static T& instance() {
        static T object;
        return object;
    }
};

template <class T>
class SingletonForSceneObject : public Component {
public:
    static T* Instance() { return Create(); }

    static T* Create() {
        if (!registered()) {
            GameObject* object = GameObject::Create(ShortTypeName<T>());
            object->AddComponent<T>();
        }
        return registered().Get();
    }

    static void Release() {
        T* instance = registered().Get();
        if (!instance) return;
        registered().Reset();
        instance->Term();
        GameObject::Destroy(instance->gameObject());
    }

    static bool HasInstance() { return static_cast<bool>(registered()); }

    // Runs once on the registered instance when it is created. Subclasses call the base first.
    virtual void QuorvaneAwake() {}
    // Runs when the registered instance is released.
    virtual void Term() {}

protected:
    void Awake() override {
        if (registered()) return;  // a duplicate: neither registered nor initialised
        registered() = static_cast<T*>(this);
        QuorvaneAwake();
    }
    void OnDestroy() override { Release(); }

    // This engine's registered instance.
    static Handle<T>& registered() { return Engine::current().Part<detail::SingletonSlot<T>>().instance; }
};

template <class T>
class AutoSingleton : public Component {
public:
    static T* Inst() {
        if (registered()) return registered().Get();
        if (T* found = FindInLoadedScenes()) {
            registered() = found;
            return found;
        }
        GameObject* object = GameObject::Create("");
        object->hideFlags = HideInHierarchy | DontSave;
        GameObject::DontDestroyOnLoad(object);
        object->AddComponent<T>();
        return registered().Get();
    }

protected:
    // The creation hook: the newest object takes over.
    void Awake() override { registered() = static_cast<T*>(this); }

    static Handle<T>& registered() { return Engine::current().Part<detail::SingletonSlot<T>>().instance; }

private:
    static T* FindInLoadedScenes() {
        for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i)
            for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects())
                if (T* t = root->GetComponentInChildren<T>(true)) return t;
        return nullptr;
    }
};

}  // namespace Quorvane
