/*
 * Runs a lobby button that carries a number: it counts the label to a new value, slides the button
 * in from a side and adds a sound to its clicks. The value changes at once while the label may
 * still be counting, so shown_ holds the number last written. Awake stores the resting place that
 * slides return to.
 */
#include "shell/lobby/LobbyValueBtn.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "framework/LocalizationText.h"
#include "framework/SoundManager.h"

namespace Quorvane {

// Gives the offset from the resting place at which a slide starts: "tb" begins distance above and
// moves down, "bt" begins below. An unknown direction returns false and leaves both outputs
// untouched. The girl list uses it too.
bool SlideOffset(const std::string& direction, float distance, Vec3& offset, bool& alongY) {
    if (direction == "tb") {
        offset = {0, distance, 0};
        alongY = true;
    } else if (direction == "lr") {
        offset = {distance, 0, 0};
        alongY = false;
    } else if (direction == "rl") {
        offset = {-distance, 0, 0};
        alongY = false;
    } else if (direction == "bt") {
        offset = {0, -distance, 0};
        alongY = true;
    } else {
        return false;
    }
    return true;
}

void LobbyValueBtn::Awake() {
    rest_ = gameObject()->localPosition();
}

void LobbyValueBtn::WriteLabel(int shown) {
    shown_ = shown;
    if (LocalizationText* label = txt.Get()) label->SetText(std::to_string(shown));
}

void LobbyValueBtn::SetValue(int newValue, bool ani) {
    counting_.Kill();
    // Counting starts from the number on the label, not from the old value: a count from 0 to 90
    // interrupted at 45 goes on from 45 without a jump.
    const int from = shown_;
    value = newValue;
    if (!ani) {
        WriteLabel(value);
        return;
    }
    Handle<LobbyValueBtn> self(this);
    counting_ = Tweens::Value(static_cast<float>(from), static_cast<float>(newValue), COUNT_SECONDS,
                              [self](float v) {
                                  if (LobbyValueBtn* button = self.Get())
                                      button->WriteLabel(static_cast<int>(std::lround(v)));
                              },
                              gameObject());
}

void LobbyValueBtn::Show(bool) {
    gameObject()->SetActive(true);
}

void LobbyValueBtn::Hide(bool) {
    gameObject()->SetActive(false);
}

void LobbyValueBtn::ShowOrHide(bool show, bool ani) {
    if (show)
        Show(ani);
    else
        Hide(ani);
}

void LobbyValueBtn::AddClickListener(std::function<void()> action) {
    Button* button = btn.Get();
    if (!action || !button) return;
    button->AddListener([action] {
        // The sound is optional: with no sound manager the action still runs.
        if (SoundManager* sound = SoundManager::Instance()) sound->effect()->Play("st_lobby_common_button");
        action();
    });
}

void LobbyValueBtn::Slide(const std::string& direction) {
    Vec3 offset;
    bool alongY = false;
    if (!SlideOffset(direction, SLIDE_DISTANCE, offset, alongY)) return;
    GameObject* object = gameObject();
    // An older slide still running would go on moving the button from its new starting point.
    sliding_.Kill();
    object->SetLocalPosition(rest_ + offset);
    sliding_ = alongY ? Tweens::LocalMoveY(object, rest_.y, SLIDE_SECONDS) : Tweens::LocalMoveX(object, rest_.x, SLIDE_SECONDS);
    sliding_.SetEase(Ease::OutExpo);
}

void LobbyValueBtn::EndScene() {
    // Listeners left on the button would run alongside those added later, so one click would act
    // more than once.
    if (Button* button = btn.Get()) button->RemoveAllListeners();
}

bool LobbyValueBtn::IsShown() const {
    return gameObject()->activeSelf();
}

int LobbyValueBtn::ShownValue() const {
    return shown_;
}

const std::string& LobbyValueBtn::Label() const {
    // The method returns a reference, so the text for a missing label has to outlive the call.
    static const std::string none;
    const LocalizationText* label = txt.Get();
    return label ? label->GetText() : none;
}

}  // namespace Quorvane
