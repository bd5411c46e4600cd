/*
 * Fills the goal list, then runs one timed routine that slides the panel through the screen and
 * hides the popup.
 */
#include "play/level/PopupGameStartSlide.h"

#include "engine/Tween.h"
#include "play/level/IngamePopupParts.h"

namespace Quorvane {

void PopupGameStartSlide::Start() {
    IngamePopupParts::MakeGoalCopies(trfmLayoutGroup.Get(), templateClearCondition);
    StartRoutine(ProcessSlide());
}

Routine PopupGameStartSlide::ProcessSlide() {
    const float width = IngamePopupParts::OffScreenDistance(*gameObject());
    if (GameObject* panel = slidePanel.Get()) panel->SetLocalPosition({width, 0, 0});
    co_await Seconds(slideInDelaySeconds);
    if (GameObject* panel = slidePanel.Get())
        Tweens::LocalMoveX(panel, 0, slideSeconds).SetEase(Ease::OutBack);
    // The wait starts together with the slide, so 1.6 s less 0.6 s of movement leaves 1 s at rest.
    co_await Seconds(holdSeconds);
    if (GameObject* panel = slidePanel.Get())
        Tweens::LocalMoveX(panel, -width, slideSeconds).SetEase(Ease::InBack);
    co_await Seconds(closeDelaySeconds);
    Hide();
}

}  // namespace Quorvane
