#include "shell/SceneLoadManager.h"

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/ArrivalCover.h"
#include "framework/Debug.h"
#include "framework/PopupTemplates.h"
#include "framework/TypeName.h"
#include "play/level/SceneRoot.h"

namespace Quorvane {
namespace {

constexpr const char* kCoverPicture = "lobby_loading_cover";
constexpr int kCoverOrder = 1000;  // over the popups

// Held back at 0.9 like a real load, then let through.
constexpr float kActivationProgress = 0.9f;

// The manager is held by handle because it may be gone when the load ends. A scene that cannot be
// loaded ends the routine without being counted.
Routine LoadScene(Handle<SceneLoadManager> self, std::string name, SceneLoadManager::ProgressHandler onProgress) {
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(name);
    if (!load) co_return;  // an unknown scene, logged
    load->allowSceneActivation = false;
    for (;;) {
        if (load->isDone) {
            if (SceneLoadManager* manager = self.Get()) manager->OnSceneLoaded(name, onProgress);
            co_return;
        }
        if (load->progress >= kActivationProgress) load->allowSceneActivation = true;
        co_await NextFrame();
    }
}

}  // namespace

void SceneLoadManager::Init() {
    Scene* active = SceneManager::GetActiveScene();
    current = active ? active->name() : std::string();
}

void SceneLoadManager::AddScene(const std::string& name) {
    // A name that is already present keeps its scene pointer, so adding it twice changes nothing.
    scenes.try_emplace(name, nullptr);
}

void SceneLoadManager::LoadScenes(ProgressHandler onProgress) {
    for (const auto& [name, scene] : scenes)
        gameObject()->StartRoutine(LoadScene(Handle<SceneLoadManager>(this), name, onProgress));
}

void SceneLoadManager::OnSceneLoaded(const std::string& name, const ProgressHandler& onProgress) {
    if (GameObject* root = FirstRoot(name)) root->SetActive(false);
    scenes[name] = SceneManager::GetSceneByName(name);
    totalCount = static_cast<float>(scenes.size());
    currentCount += 1;
    // The total is the number of entries: with two scenes the first call passes 0.5 and the second
    // 1, whichever scene finishes first.
    if (onProgress) onProgress(currentCount / totalCount);
}

GameObject* SceneLoadManager::FirstRoot(const std::string& sceneName) {
    Scene* scene = SceneManager::GetSceneByName(sceneName);
    if (!scene) return nullptr;
    std::vector<GameObject*> roots = scene->GetRootGameObjects();
    // The scene's own root is named after it; a service made while the scene was built may stand
    // before it.
    for (GameObject* root : roots)
        if (root->name() == sceneName) return root;
    return roots.empty() ? nullptr : roots.front();
}

SceneRoot* SceneLoadManager::RootComponent(const std::string& sceneName) {
    GameObject* root = FirstRoot(sceneName);
    if (!root) return nullptr;
    for (const auto& component : root->components()) {
        auto* sceneRoot = dynamic_cast<SceneRoot*>(component.get());
        if (sceneRoot && ShortTypeName(typeid(*sceneRoot)) == sceneName) return sceneRoot;
    }
    return nullptr;
}

void SceneLoadManager::ChangeScene(const std::string& name, SceneParamData param, bool afterRemove) {
    Scene* target = SceneManager::GetSceneByName(name);
    if (!target) {
        Debug::LogError("ChangeScene: the scene " + name + " is not loaded");
        return;
    }
    onChangeScene.Notify(name, param);
    const std::string left = current;
    if (SceneRoot* leaving = RootComponent(left)) leaving->EndScene();
    if (GameObject* root = FirstRoot(left)) root->SetActive(false);
    // The new scene is made active before the old one goes, so that the active scene never
    // passes through another on the way.
    SceneManager::SetActiveScene(target);
    QUORVANE_ASSERT(SceneManager::GetActiveScene() == target, "the scene switched to is the one active scene");
    current = name;
    if (afterRemove && left != name) {
        SceneManager::UnloadScene(left);
        scenes.erase(left);
    }
    QUORVANE_ASSERT(SceneManager::GetActiveScene() == target, "removing the scene left keeps the new one active");
    if (GameObject* root = FirstRoot(name)) {
        root->SetActive(true);
        // Every change of scene fades through the loading cover: the new one comes out from
        // under it.
        ArrivalCover::Add(*root, kCoverPicture, {1136 * 1.25f, 640 * 1.25f}, PopupTemplates::SORTING_LAYER,
                          kCoverOrder);
    }
    if (SceneRoot* entering = RootComponent(name)) entering->StartScene(std::move(param));
}

}  // namespace Quorvane
