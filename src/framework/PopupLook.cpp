#include "framework/PopupLook.h"

#include <vector>

#include "engine/Animator.h"
#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "framework/AbstractPopup.h"
#include "framework/PlayerSettings.h"
#include "framework/SoundManager.h"

namespace Quorvane::PopupLook {
namespace {

// The lowest opacity a fading popup shows: above zero, so its buttons are there to press from
// the first frame, as they were before popups faded in.
constexpr float kFirstAlpha = 0.02f;
constexpr float kReducedSeconds = 0.1f;

bool HasOwnAnimation(const GameObject& root) {
    return root.GetComponent<Animator>() != nullptr;
}

// A popup never makes a sound manager just for its swish.
void Swish(const char* name) {
    if (!SoundManager::HasInstance()) return;
    if (EffectPlayer* player = SoundManager::Instance()->effect()) player->PlayLook(name);
}

GameObject* PanelOf(GameObject& root) {
    for (auto& child : root.children())
        if (child->name() == PANEL_NAME) return child.get();
    return nullptr;
}

}  // namespace

void Open(AbstractPopup& popup) {
    GameObject* root = popup.gameObject();
    if (HasOwnAnimation(*root)) return;
    const bool reduced = PlayerSettings::ReducedMotion();
    Swish("pt_sfx_common_popup");
    if (CanvasGroup* group = root->GetComponent<CanvasGroup>()) {
        group->alpha = kFirstAlpha;
        const Handle<CanvasGroup> target(group);
        Tweens::Value(kFirstAlpha, 1, reduced ? kReducedSeconds : FADE_IN_SECONDS,
                      [target](float alpha) {
                          if (CanvasGroup* g = target.Get()) g->alpha = alpha;
                      },
                      root)
            .SetUnscaled();
    }
    GameObject* panel = PanelOf(*root);
    if (!panel || reduced) return;
    // The panel's own scale is where it ends (a popup may size its panel for the screen).
    const Vec3 full = panel->localScale();
    panel->SetLocalScale(full * SMALL_SCALE);
    Tweens::Scale(panel, full, OPEN_SECONDS).SetEase(Ease::OutBack).SetUnscaled();
}

void Close(AbstractPopup& popup) {
    GameObject* root = popup.gameObject();
    if (!popup.destroyAfterUse || HasOwnAnimation(*root) || !root->activeInHierarchy()) return;
    GameObject* parent = root->parent();
    if (!parent) return;
    Swish("pt_sfx_common_popup_close");
    GameObject* image = GameObject::Create(AFTERIMAGE_NAME, parent);
    image->layer = root->layer;
    image->SetLocalPosition(root->localPosition());
    image->SetLocalScale(root->localScale());
    image->SetSiblingIndex(root->GetSiblingIndex() + 1);
    auto* group = image->AddComponent<CanvasGroup>();
    const CanvasGroup* own = root->GetComponent<CanvasGroup>();
    const float startAlpha = own ? own->alpha : 1.0f;
    group->alpha = startAlpha;
    group->interactable = false;
    group->blocksRaycasts = false;
    // Tweens under way (a slide) follow their pictures onto the afterimage.
    std::vector<GameObject*> children;
    for (auto& child : root->children()) children.push_back(child.get());
    for (GameObject* child : children) child->SetParent(image, false);
    // Buttons answer a touch whatever their group says; the afterimage's answer none, so what
    // lies beneath the popup takes touches from the frame it went, as before.
    std::vector<Button*> buttons;
    image->GetComponentsInChildren<Button>(buttons, true);
    for (Button* button : buttons) button->SetEnabled(false);
    GameObject* panel = PanelOf(*image);
    const Vec3 full = panel ? panel->localScale() : Vec3::One();
    const bool reduced = PlayerSettings::ReducedMotion();
    const Handle<GameObject> imageHandle(image);
    const Handle<GameObject> panelHandle(panel);
    Tweens::Value(0, 1, reduced ? kReducedSeconds : CLOSE_SECONDS,
                  [imageHandle, panelHandle, full, startAlpha, reduced](float t) {
                      GameObject* shown = imageHandle.Get();
                      if (!shown) return;
                      if (auto* g = shown->GetComponent<CanvasGroup>()) g->alpha = startAlpha * (1 - t);
                      if (GameObject* p = panelHandle.Get(); p && !reduced)
                          p->SetLocalScale(full * (1 - (1 - SMALL_SCALE) * Evaluate(Ease::InBack, t)));
                  },
                  image)
        .SetUnscaled()
        .OnComplete([imageHandle] {
            if (GameObject* shown = imageHandle.Get()) GameObject::Destroy(shown);
        });
}

}  // namespace Quorvane::PopupLook
