/*
 * Runs the start-up behind a loading gauge and then switches to the lobby. Once its scene becomes
 * active, a chain of callbacks leads from OnScene through sign-in and the player's record to
 * loading the Lobby and Game scenes; a missing user or record stops it at a popup whose Retry
 * starts the chain over. The managers sit on an object that outlives the scene. Callbacks hold
 * Handles instead of plain pointers, so one that arrives after the loader is gone does nothing.
 */
#include "shell/LoaderScene.h"

#include <cmath>

#include "content/QuorvaneDK.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"
#include "framework/DebugGUISetting.h"
#include "framework/LocalizationText.h"
#include "framework/PopupCommon.h"
#include "framework/PopupManager.h"
#include "shell/AuthManager.h"
#include "shell/DataManager.h"
#include "shell/SceneLoadManager.h"
#include "shell/ShellStrings.h"
#include "shell/ShellUi.h"

namespace Quorvane {
namespace {

constexpr float kBarWidth = 640;
constexpr float kGaugeY = -170;
constexpr float kGaugeFrameWidth = 660;

// The handle is taken by value because a coroutine copies such parameters into its own frame; a
// reference could dangle across the waits.
Routine CompleteLater(Handle<Loader> loader, float seconds) {
    co_await Seconds(seconds);
    // The gauge's one-second fill ends in this same frame, after the routines have run: one
    // frame more, so the last picture of the loader shows "100%" and not "99%".
    co_await NextFrame();
    if (Loader* self = loader.Get()) self->LoadComplete();
}

// The managers added to this object are still needed in the lobby and the level, so it must
// survive the unloading of the loader scene.
GameObject* HolderOfTheRun() {
    GameObject* holder = GameObject::Create(Loader::HOLDER_NAME);
    GameObject::DontDestroyOnLoad(holder);
    return holder;
}

}  // namespace

void Loader::QuorvaneAwake() {
    SingletonForSceneObject<Loader>::QuorvaneAwake();
    Handle<Loader> self(this);
    // The start-up waits for the scene to be the active one, not merely loaded, before it begins.
    sceneListener_ = SceneManager::AddActiveSceneChangedListener([self](Scene*, Scene* next) {
        if (next && next->name() == sceneName)
            if (Loader* loader = self.Get()) loader->OnScene();
    });
}

void Loader::Term() {
    SceneManager::RemoveActiveSceneChangedListener(sceneListener_);
}

void Loader::OnScene() {
    // The listener has done its work after one activation. Retry calls OnScene directly, so it
    // does not depend on it.
    SceneManager::RemoveActiveSceneChangedListener(sceneListener_);
    sceneListener_ = 0;
    SetGage(0);
    if (!ZudaDazevov) ZudaDazevov = HolderOfTheRun();
    if (LocalizationText* text = txtVersion.Get()) text->SetText(version);
    AuthManager* auth = ZudaDazevov->GetComponent<AuthManager>();
    // On a retry the holder and its components may already exist, so each step looks for its
    // component before adding one; a second copy of a manager would split its state.
    if (!auth) auth = ZudaDazevov->AddComponent<AuthManager>();
    Handle<Loader> self(this);
    auth->Init([self](bool isLocal) {
        if (Loader* loader = self.Get()) loader->OnAuthInit(isLocal);
    });
}

// The flag is ignored because sign-in is local either way.
void Loader::OnAuthInit(bool) {
    SetGage(0.1f);
    Handle<Loader> self(this);
    AuthManager::Instance()->LoginWithLocal([self](const std::string& uid) {
        if (Loader* loader = self.Get()) loader->OnLogin(uid);
    });
}

void Loader::OnLogin(const std::string& uid) {
    if (uid.empty()) {
        StopStartUp(ShellStrings::START_NO_USER);
        return;
    }
    SetGage(0.15f);
    if (LocalizationText* text = txtUID.Get()) text->SetText(uid);
    if (!ZudaDazevov) ZudaDazevov = HolderOfTheRun();
    DataManager* data = ZudaDazevov->GetComponent<DataManager>();
    if (!data) data = ZudaDazevov->AddComponent<DataManager>();
    data->Init();
    Handle<Loader> self(this);
    data->LoadMyinfo([self](UserData* user) {
        if (Loader* loader = self.Get()) loader->OnLoadMyinfo(user);
    });
}

void Loader::OnLoadMyinfo(UserData* user) {
    if (!user) {
        StopStartUp(ShellStrings::START_NO_RECORD);
        return;
    }
    // The development overlay's status line names who is playing.
    DebugGUISetting::userID = user->uid;
    LoadScenes();
}

// Needs the holder that OnLogin has made sure of. Both scenes are queued before LoadScenes starts,
// and its progress goes straight to the gauge as a share from 0 to 1.
void Loader::LoadScenes() {
    SceneLoadManager* scenes = ZudaDazevov->GetComponent<SceneLoadManager>();
    if (!scenes) scenes = ZudaDazevov->AddComponent<SceneLoadManager>();
    scenes->Init();
    scenes->AddScene("Lobby");
    scenes->AddScene("Game");
    Handle<Loader> self(this);
    scenes->LoadScenes([self](float progress) {
        Loader* loader = self.Get();
        if (!loader) return;
        loader->SetGage(progress);
        // The loader is unloaded by the switch, so the wait runs where it outlives it.
        if (progress == 1.0f) QuorvaneDK::Instance()->StartRoutine(CompleteLater(self, COMPLETE_DELAY));
    });
}

void Loader::LoadComplete() {
    SceneParamData param;
    param.state = SceneParamData::State::VISIT;
    SceneLoadManager::Instance()->ChangeScene("Lobby", std::move(param), true);
}

// Moves the bar to `percent`, a share of its full width, over one second. The label follows the
// bar's current scale, not the target, so the number and the picture agree during the fill.
void Loader::SetGage(float percent) {
    GameObject* gauge = bar.Get();
    if (!gauge) return;
    Handle<GameObject> barHandle(gauge);
    Handle<LocalizationText> label = txt;
    auto showPercent = [barHandle, label] {
        const GameObject* g = barHandle.Get();
        LocalizationText* text = label.Get();
        // Rounded down, so "100%" appears only when the bar is full: a scale of 0.456 reads "45%"
        // and 0.999 still reads "99%".
        if (g && text) text->SetText(std::to_string(static_cast<int>(std::floor(g->localScale().x * 100))) + "%");
    };
    // Steps can follow each other faster than the one-second fill; without this, the earlier tween
    // would go on pulling the same scale towards its old target.
    Tweens::Kill(gauge);
    const Vec3 scale = gauge->localScale();
    // Zero is set at once, so a retry starts from an empty bar instead of shrinking the old one.
    if (percent == 0) {
        gauge->SetLocalScale({0, scale.y, scale.z});
        showPercent();
        return;
    }
    Tweens::Scale(gauge, Vec3{percent, scale.y, scale.z}, 1.0f).OnUpdate(showPercent);
}

// Nothing further is scheduled here, so the chain rests until the player presses Retry, which runs
// it again from OnScene. Without a popup it simply stays stopped.
void Loader::StopStartUp(int reasonStringId) {
    PopupCommon* box = PopupManager::Instance()->Show<PopupCommon>();
    if (!box) return;
    Handle<Loader> self(this);
    box->Set(PopupCommon::E_Size::SMALL, PopupCommon::E_Button::RETRY,
             [self] {
                 if (Loader* loader = self.Get()) loader->OnScene();
             },
             nullptr)
        .Set(ShellUi::Local(reasonStringId));
}

void LoaderScene::Build(Scene&) {
    GameObject* root = GameObject::Create(Loader::sceneName);
    ShellUi::AddCamera(*root, "Main Camera", 0);
    ShellUi::AddBackground(*root, "Background", "loader_background", {1136, 640}, 0);
    // The gauge sits low on the picture sideways, and above the bottom edge upright; a screen
    // narrower than the frame shows it smaller.
    GameObject* gauge = ShellUi::AddAnchored(*root, "Gauge", {{0.5f, 0.5f}, {0, kGaugeY}}, {{0.5f, 0}, {0, 260}});
    // The fitted width is 700 for a frame of 660, which leaves 20 units free on either side.
    gauge->GetComponent<ScreenAnchor>()->fitSize = {kGaugeFrameWidth + 40, 200};
    ShellUi::AddPicture(*gauge, "GaugeFrame", "loader_gauge_frame", {kGaugeFrameWidth, 48}, {0, 0, 0}, 1);
    // The bar grows from the left end of the frame: it hangs under a pivot there.
    GameObject* bar = ShellUi::AddObject(*gauge, "Bar", {-kBarWidth / 2, 0, 0});
    bar->SetLocalScale({0, 1, 1});
    // The fill's centre lies half its width right of the pivot, so scaling the pivot holds the
    // left end still. Within the gauge the fill runs from -320 to 320 at full scale, and from -320
    // to 0 at a scale of 0.5.
    ShellUi::AddPicture(*bar, "Fill", "loader_gauge_bar", {kBarWidth, 28}, {kBarWidth / 2, 0, 0}, 2);
    ShellUi::AddLabel(*gauge, "TxtLoading", ShellUi::Local(ShellStrings::LOADING), 30, {0, 62, 0}, 3, ShellUi::INK);
    // Under the gauge, where the bar's two colours do not cross it.
    LocalizationText* percent = ShellUi::AddLabel(*gauge, "Txt", "0%", 24, {0, -48, 0}, 3, ShellUi::INK);
    // The player's id and the version in the bottom corners, in the ink that reads on the warm backdrop.
    GameObject* uidCorner = ShellUi::AddAnchored(*root, "UidCorner", {{0, 0}, {20, 20}}, {{0, 0}, {20, 20}});
    LocalizationText* uid = ShellUi::AddLabel(*uidCorner, "TxtUID", "", 20, {0, 0, 0}, 3, ShellUi::INK);
    uid->alignment = TextAlign::Left;
    GameObject* versionCorner =
        ShellUi::AddAnchored(*root, "VersionCorner", {{1, 0}, {-20, 20}}, {{1, 0}, {-20, 20}});
    LocalizationText* version = ShellUi::AddLabel(*versionCorner, "TxtVersion", "", 20, {0, 0, 0}, 3, ShellUi::INK);
    version->alignment = TextAlign::Right;

    auto* loader = root->AddComponent<Loader>();
    // These are set after the component is added, so QuorvaneAwake must not rely on them; OnScene
    // is the first to use them.
    loader->bar = bar;
    loader->txt = percent;
    loader->txtUID = uid;
    loader->txtVersion = version;
}

}  // namespace Quorvane
