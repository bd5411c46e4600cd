#include "shell/SplashScene.h"

#include "content/QuorvaneDK.h"
#include "content/packs/AssetBundleManager.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "platform/SocialLogin.h"
#include "shell/LoaderScene.h"
#include "shell/ShellUi.h"

namespace Quorvane {
namespace {

constexpr float kActivationProgress = 0.9f;
constexpr Color kCardShade{0.78f, 0.72f, 0.7f, 1};

Routine CompleteAfter(Handle<Splash> splash, float seconds) {
    // The three seconds are a minimum: an update that has ended by then adds nothing, and without
    // a bundle manager there is nothing more to wait for.
    co_await Seconds(seconds);
    // the data tables may still be on their way from the content server
    co_await Until([] {
        return !AssetBundleManager::HasInstance() || !AssetBundleManager::Instance()->isUpdating();
    });
    // If the splash has gone during the wait, the loader is not started from here.
    if (Splash* self = splash.Get()) self->SplashComplete();
}

// Runs on the services' object: the splash it leaves is unloaded on the way.
Routine LoadLoader() {
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(Loader::sceneName);
    if (!load) co_return;
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (load->progress >= kActivationProgress) load->allowSceneActivation = true;
        co_await NextFrame();
    }
    // The loader becomes active first, so the splash is no longer the active scene when it is
    // unloaded.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(Loader::sceneName));
    SceneManager::UnloadScene(Splash::sceneName);
}

}  // namespace

std::string Splash::GetSpriteByDevice() {
    return ANDROID_SPASH_IMAGE;
}

void Splash::Awake() {
    SocialLogin& login = TheSocialLogin();
    if (login.IsInitialized()) {
        login.ActivateApp();
    } else {
        // Activation is left to the callback, because the service has to be initialised first.
        login.Init([] { TheSocialLogin().ActivateApp(); });
    }
}

void Splash::Start() {
    QuorvaneDK::Instance()->StartRoutine(CompleteAfter(Handle<Splash>(this), SHOW_SECONDS));
}

void Splash::SplashComplete() {
    QuorvaneDK::Instance()->StartRoutine(LoadLoader());
}

void SplashScene::Build(Scene&) {
    GameObject* root = GameObject::Create(Splash::sceneName);
    ShellUi::AddCamera(*root, "Main Camera", 0);
    auto* splash = root->AddComponent<Splash>();
    // The picture covers the screen. Held upright the cover cuts the title at the sides, so a whole
    // copy of the picture lies over a darker cover, as a card.
    ShellUi::AddBackground(*root, "ImageSplashCover", Splash::GetSpriteByDevice(), {1136, 640}, 0)->color = kCardShade;
    splash->imageSplash = ShellUi::AddBackground(*root, "ImageSplash", Splash::GetSpriteByDevice(), {1136, 640}, 1);
    splash->imageSplash.Get()->gameObject()->GetComponent<ScreenCover>()->containUpright = true;
}

}  // namespace Quorvane
