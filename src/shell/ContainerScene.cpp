#include "shell/ContainerScene.h"

#include "board/assets/ResourceManager.h"
#include "content/CommonResource.h"
#include "content/GameConfig.h"
#include "content/NetworkLoading.h"
#include "content/QuorvaneDK.h"
#include "engine/GameObject.h"
#include "framework/MainThreadQueue.h"
#include "framework/PopupManager.h"
#include "play/level/GameScene.h"
#include "shell/SplashScene.h"

namespace Quorvane {
namespace {

// The splash comes next; it becomes the active scene as soon as it is there.
Routine ShowSplash() {
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(Splash::sceneName);
    if (!load) co_return;
    while (!load->isDone) co_await NextFrame();
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(Splash::sceneName));
}

}  // namespace

void Container::Awake() {
    QuorvaneDK* dk = QuorvaneDK::Instance();
    Handle<Container> self(this);
    dk->Initialize([self] {
        if (Container* container = self.Get()) container->OnQuorvaneInitialize();
    });
    dk->StartRoutine(ShowSplash());
}

void ContainerScene::Build(Scene&) {
    GameScene::DefineSortingLayers();
    // The services of the whole run live here, made before anything else asks for them.
    MainThreadQueue::Instance();
    PopupManager::Instance();
    // Every popup of the run, the lobby's message box included, comes from the template registry.
    ResourceManager::InstallAsPopupSource();
    NetworkLoading::InstallAsPopupBlocker();
    GameConfig::Instance();
    CommonResource::Instance();
    GameObject::Create(Container::sceneName)->AddComponent<Container>();
}

}  // namespace Quorvane
