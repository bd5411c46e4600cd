/*
 * Shows and hides a text bubble by switching its box on and off and fading it through a
 * CanvasGroup. StartScene hides the box and looks up that group; while there is none, both changes
 * happen without a fade. Show and Hide share one fade and one auto-hide wait, and each cancels
 * both before starting anything new.
 */
#include "shell/lobby/LobbyTooltip.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "framework/LocalizationText.h"

namespace Quorvane {
namespace {

// Holds a handle because the tooltip may be gone by the time the wait ends.
Routine HideAfter(Handle<LobbyTooltip> tooltip, float seconds) {
    co_await RealSeconds(seconds);
    if (LobbyTooltip* self = tooltip.Get()) self->Hide(true);
}

void Write(const Handle<LocalizationText>& line, const std::optional<std::string>& text) {
    if (!text) return;
    if (LocalizationText* label = line.Get()) label->SetText(*text);
}

}  // namespace

void LobbyTooltip::StartScene() {
    GameObject* box = container.Get();
    if (!box) return;
    box->SetActive(false);
    canvasGroup = box->GetComponent<CanvasGroup>();
}

void LobbyTooltip::Show(bool ani, std::optional<std::string> text1, std::optional<std::string> text2,
                        std::optional<std::string> text3, std::optional<std::string>) {
    Write(txt1, text1);
    Write(txt2, text2);
    Write(txt3, text3);
    GameObject* box = container.Get();
    if (!box) return;
    // A hide fade left running would switch the box off under the newly shown bubble.
    fade_.Kill();
    Routines::Stop(autoHiding_);
    CanvasGroup* group = canvasGroup.Get();
    // The auto-hide wait starts only when a fade-in completes, so a bubble shown this way does not
    // hide itself.
    if (!ani || !group) {
        if (group) group->alpha = 1;
        box->SetActive(true);
        return;
    }
    group->alpha = 0;
    box->SetActive(true);
    Handle<LobbyTooltip> self(this);
    // With the default times the fade-out begins 1.2 s after Show: 0.2 s fading in, then 1 s
    // waiting.
    fade_ = Tweens::Fade(box, 1, playTime).OnComplete([self] {
        LobbyTooltip* tooltip = self.Get();
        if (tooltip && tooltip->autoHide)
            tooltip->autoHiding_ = tooltip->gameObject()->StartRoutine(HideAfter(self, tooltip->delay));
    });
}

void LobbyTooltip::Hide(bool ani) {
    GameObject* box = container.Get();
    if (!box) return;
    fade_.Kill();
    Routines::Stop(autoHiding_);
    if (!ani || !canvasGroup) {
        box->SetActive(false);
        return;
    }
    Handle<GameObject> boxHandle(box);
    Handle<CanvasGroup> group = canvasGroup;
    fade_ = Tweens::Fade(box, 0, playTime).OnComplete([boxHandle, group] {
        if (GameObject* b = boxHandle.Get()) b->SetActive(false);
        if (CanvasGroup* g = group.Get()) g->alpha = 0;
    });
}

void LobbyTooltip::Settle() {
    if (autoHide && IsShown()) Hide(false);
}

// Stays true during a fade-out, since the box is switched off only when the fade completes.
bool LobbyTooltip::IsShown() const {
    const GameObject* box = container.Get();
    return box && box->activeSelf();
}

std::string LobbyTooltip::Text(int line) const {
    const Handle<LocalizationText>& h = line == 1 ? txt1 : line == 2 ? txt2 : txt3;
    const LocalizationText* label = h.Get();
    return label ? label->GetText() : std::string();
}

}  // namespace Quorvane
