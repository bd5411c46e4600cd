/*
 * Builds a picture under a CanvasGroup and fades it out by lowering the group's alpha each frame.
 * The first Update only starts the sound and leaves the clock at zero; later ones add unscaled
 * time until the object destroys itself.
 */
#include "framework/ArrivalCover.h"

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "framework/PlayerSettings.h"
#include "framework/ScreenLayout.h"
#include "framework/SoundManager.h"

namespace Quorvane {

ArrivalCover* ArrivalCover::Add(GameObject& parent, const std::string& picture, Vec2 size,
                                const std::string& sortingLayer, int order) {
    GameObject* object = GameObject::Create(OBJECT_NAME, &parent);
    auto* group = object->AddComponent<CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    GameObject* pictureObject = GameObject::Create("Picture", object);
    auto* image = pictureObject->AddComponent<Image>();
    image->sprite = picture;
    image->size = size;
    image->SetSortingLayer(sortingLayer);
    image->orderInLayer = order;
    pictureObject->AddComponent<ScreenCover>()->size = size;
    return object->AddComponent<ArrivalCover>();
}

void ArrivalCover::Update() {
    if (!started_) {
        // The first frame the scene shows: the cover is whole, and the swish starts.
        started_ = true;
        if (SoundManager::HasInstance())
            if (EffectPlayer* player = SoundManager::Instance()->effect()) player->PlayLook("pt_sfx_common_scene_fade");
    } else {
        // Skipped on the first frame, so a long frame before the cover shows does not shorten the
        // fade.
        seconds_ += Time::unscaledDeltaTime();
    }
    // Read every frame, so a changed setting takes effect mid-fade.
    const float length = PlayerSettings::ReducedMotion() ? REDUCED_SECONDS : FADE_SECONDS;
    const float k = seconds_ >= length ? 1.0f : seconds_ / length;
    // Eases at both ends: 0.125 s into a 0.5 s fade, k is 0.25 and alpha about 0.84; at 0.25 s it
    // is 0.5.
    if (auto* group = gameObject()->GetComponent<CanvasGroup>()) group->alpha = 1 - k * k * (3 - 2 * k);
    if (k >= 1) GameObject::Destroy(gameObject());
}

}  // namespace Quorvane
