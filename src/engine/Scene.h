#pragma once
// Scenes are named builder functions. Loading one runs its builder, which creates the
// scene's root objects; scenes are loaded additively and stay until unloaded. One scene,
// kept apart from the others, holds the objects that survive scene switches.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorvane {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t rootCount() const { return roots_.size(); }

private:
    friend class GameObject;
    friend class SceneManager;
    friend struct SceneAccess;
    friend struct EngineAccess;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool loaded_ = false;
};

// Progress of a background scene load. The scene is built when progress reaches 0.9 and
// `allowSceneActivation` is true; then progress is 1 and isDone is true.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // Starts loading a registered scene next to the loaded ones; progress moves over the
    // following frames. An unknown name logs an error and returns nullptr.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Builds the scene at once (tests, tools).
    static Scene* LoadScene(const std::string& name);
    // Destroys the scene's objects at once and forgets the scene.
    static void UnloadScene(const std::string& name);

    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // Told whenever another scene becomes the active one (previous may be null).
    using ActiveSceneChanged = std::function<void(Scene* previous, Scene* next)>;
    static uint64_t AddActiveSceneChangedListener(ActiveSceneChanged listener);
    static void RemoveActiveSceneChangedListener(uint64_t id);
    static Scene& PersistentScene();
    static std::size_t sceneCount();
    static Scene* GetSceneAt(std::size_t index);

    // The scene that receives new root objects: the one being built, else the active one.
    static Scene& SceneForNewObjects();

    static void StepLoads();  // engine: once per frame
    static void Shutdown();   // engine: destroys every scene
};

}  // namespace Quorvane
