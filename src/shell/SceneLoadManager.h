#pragma once
// Loads scenes in the background and switches between loaded ones. A switch ends the scene that
// is left (its root component's EndScene, then its first root object is switched off, and the
// scene unloaded when asked) and starts the new one (its first root object switched on, then
// StartScene with the reason of the switch). Lives on the persistent "ZudaDazevov" object.
#include <functional>
#include <map>
#include <string>

#include "engine/Routine.h"
#include "framework/ListenerList.h"
#include "framework/Singleton.h"
#include "play/level/SceneParamData.h"

namespace Quorvane {

class Scene;
class SceneRoot;

class SceneLoadManager : public SingletonForSceneObject<SceneLoadManager> {
public:
    using ProgressHandler = std::function<void(float progress)>;

    // Scene name -> the loaded scene, or null while it is still loading.
    std::map<std::string, Scene*> scenes;
    // The name of the active scene.
    std::string current;
    float totalCount = 0;
    float currentCount = 0;

    void Init();
    void AddScene(const std::string& name);
    // One background load per entry; `onProgress` receives currentCount / totalCount after each.
    void LoadScenes(ProgressHandler onProgress);
    void ChangeScene(const std::string& name, SceneParamData param, bool afterRemove);

    // The component on the first root object of a loaded scene named after the scene.
    static SceneRoot* RootComponent(const std::string& sceneName);
    static GameObject* FirstRoot(const std::string& sceneName);

    // Told of every switch as it begins: the scene entered and why (before it becomes active).
    static inline ListenerList<const std::string&, const SceneParamData&> onChangeScene;

    // A background load's end: the scene is kept and counted, its first root switched off.
    void OnSceneLoaded(const std::string& name, const ProgressHandler& onProgress);
};

}  // namespace Quorvane
