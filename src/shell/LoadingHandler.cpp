/*
 * Shows or hides a cover, either at once or through a routine that moves its opacity frame by
 * frame. Showing and hiding share one fade handle and stop the earlier fade first, so two fades
 * never write the opacity against each other. The routine looks the cover up again each frame and
 * ends when the cover or its group is gone.
 */
#include "shell/LoadingHandler.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace {

// Each frame the cover's opacity follows the time since the fade began, until 0.5 s have passed.
Routine Fade(Handle<GameObject> cover, bool in) {
    float t = 0;
    for (;;) {
        GameObject* object = cover.Get();
        CanvasGroup* group = object ? object->GetComponent<CanvasGroup>() : nullptr;
        if (!group) co_return;
        // At t = 0.2 k is 0.4, so the opacity is 0.4 fading in and 0.6 fading out. The clamp lets
        // a late last frame, say t = 0.52, still end on exactly 1 or 0.
        const float k = std::clamp(t / LoadingHandler::FADE_SECONDS, 0.0f, 1.0f);
        group->alpha = in ? k : 1 - k;
        if (t >= LoadingHandler::FADE_SECONDS) {
            if (!in) object->SetActive(false);
            co_return;
        }
        co_await NextFrame();
        t += Time::deltaTime();
    }
}

}  // namespace

CanvasGroup* LoadingHandler::Group() const {
    GameObject* cover = canvasLoading.Get();
    return cover ? cover->GetComponent<CanvasGroup>() : nullptr;
}

void LoadingHandler::ShowLoading(bool fade) {
    GameObject* cover = canvasLoading.Get();
    if (!cover) return;
    Routines::Stop(fading_);
    cover->SetActive(true);
    if (CanvasGroup* group = Group()) group->alpha = fade ? 0 : 1;
    if (fade) fading_ = gameObject()->StartRoutine(Fade(canvasLoading, true));
}

void LoadingHandler::HideLoading(bool fade) {
    GameObject* cover = canvasLoading.Get();
    if (!cover) return;
    Routines::Stop(fading_);
    if (!fade) {
        cover->SetActive(false);
        return;
    }
    fading_ = gameObject()->StartRoutine(Fade(canvasLoading, false));
}

bool LoadingHandler::IsShown() const {
    const GameObject* cover = canvasLoading.Get();
    return cover && cover->activeInHierarchy();
}

float LoadingHandler::Opacity() const {
    const CanvasGroup* group = Group();
    return group ? group->alpha : 0;
}

}  // namespace Quorvane
