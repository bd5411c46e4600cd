/*
 * Plays a popup's show and hide as animator states and keeps the input blocker up meanwhile. Show
 * and Hide set the popup's state first, then Animate raises the blocker and starts the wait.
 * Finish compares the popup's present state with the one it was started for, and calls OnShow or
 * OnHide only if they still agree. Both of those lower the blocker, as Finish itself does when the
 * result is out of date.
 */
#include "framework/AnimatorPopup.h"

#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "framework/AnimationPlayer.h"

namespace Quorvane {
namespace {

struct BlockerHandlers {
    PopupBusyBlocker::RaiseFn raise;
    PopupBusyBlocker::LowerFn lower;
};

// Installed by the game's loading screen, so each engine has the blocker of its own game.
BlockerHandlers& blocker() {
    return Engine::current().Part<BlockerHandlers>();
}

float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

void SetAlpha(const Handle<CanvasGroup>& group, float alpha) {
    if (CanvasGroup* g = group.Get()) g->alpha = alpha;
}

}  // namespace

// --- PopupBusyBlocker

void PopupBusyBlocker::SetHandlers(RaiseFn raise_, LowerFn lower_) {
    blocker() = {std::move(raise_), std::move(lower_)};
}

void PopupBusyBlocker::Raise(const std::string& strReason_, bool bShowPicture_, float fDelay_) {
    if (blocker().raise) blocker().raise(strReason_, bShowPicture_, fDelay_);
}

void PopupBusyBlocker::Lower(const std::string& strReason_) {
    if (blocker().lower) blocker().lower(strReason_);
}

// --- PopupAnimations

Animator* PopupAnimations::AddTo(GameObject& root, GameObject* scaleTarget) {
    using namespace PopupAnimations;
    auto* animator = root.AddComponent<Animator>();
    if (scaleTarget) animator->target = scaleTarget;
    // Looked up once, on the root and not on the scale target: a group added after this call is
    // not faded. Both clips hold it as a handle, so a destroyed group is skipped.
    const Handle<CanvasGroup> group(root.GetComponent<CanvasGroup>());
    AnimationClip show;
    show.length = SHOW_SECONDS;
    show.sample = [group](GameObject& target, float seconds) {
        // The curve runs from 0 to 1, taking the scale from 0.8 to 1; where it overshoots to 1.1,
        // the scale is 0.8 + 0.2 * 1.1 = 1.02.
        const float grown = Evaluate(Ease::OutBack, Clamp01(seconds / SHOW_SECONDS));
        target.SetLocalScale(Vec3::One() * (SMALL_SCALE + (1 - SMALL_SCALE) * grown));
        // Halving the time makes the popup opaque midway through the growth: at 0.075 s the input
        // is 0.5 and the opacity 0.75, while the scale curve is only a quarter through.
        SetAlpha(group, Evaluate(Ease::OutQuad, Clamp01(seconds / (SHOW_SECONDS * 0.5f))));
    };
    AnimationClip hide;
    hide.length = HIDE_SECONDS;
    hide.sample = [group](GameObject& target, float seconds) {
        const float t = Clamp01(seconds / HIDE_SECONDS);
        // InBack dips below zero at first, so the target swells slightly past full size before it
        // shrinks to 0.8.
        target.SetLocalScale(Vec3::One() * (1 - (1 - SMALL_SCALE) * Evaluate(Ease::InBack, t)));
        SetAlpha(group, 1 - Evaluate(Ease::OutQuad, t));
    };
    animator->AddState(AnimatorPopup::POPUP_SHOW_ANIMATION_NAME, std::move(show));
    animator->AddState(AnimatorPopup::POPUP_HIDE_ANIMATION_NAME, std::move(hide));
    return animator;
}

// --- AnimatorPopup

void AnimatorPopup::Show() {
    ShowState();
    Animate(POPUP_SHOW_ANIMATION_NAME, true);
}

void AnimatorPopup::OnShow() {
    // Lowered before the callback runs: a callback that hides this popup raises the same reason
    // again, and lowering afterwards would take that blocker away.
    PopupBusyBlocker::Lower(BUSY_REASON);
    AbstractPopup::OnShow();
}

void AnimatorPopup::Hide() {
    if (IsHide()) return;
    // Cleared before the animation, so a second Hide during it returns early and Finish can
    // recognise a popup that was shown again.
    bNowShow = false;
    Animate(POPUP_HIDE_ANIMATION_NAME, false);
}

void AnimatorPopup::OnHide() {
    // Has to come before the base call, which may show an animated next popup that raises the
    // blocker for the same reason.
    PopupBusyBlocker::Lower(BUSY_REASON);
    AbstractPopup::OnHide();
}

void AnimatorPopup::Animate(const char* strState_, bool bShowing_) {
    PopupBusyBlocker::Raise(BUSY_REASON, false, BUSY_DELAY);
    Handle<AnimatorPopup> self(this);
    if (Animator* animator = animatorRoot.Get())
        AnimationPlayer::PlayStateMachine(animator, strState_, [self, bShowing_] { Finish(self, bShowing_); });
    else
        StartRoutine(FinishNextFrame(self, bShowing_));
}

// Static and given a handle because the popup may be gone by now; the last branch then still
// lowers the blocker, so the screen does not stay covered. The activeSelf test keeps OnHide from
// running twice after HideImmediately has already switched the object off.
void AnimatorPopup::Finish(Handle<AnimatorPopup> popup_, bool bShowing_) {
    AnimatorPopup* popup = popup_.Get();
    // A popup hidden while it was still showing does not finish showing; one shown again, or
    // hidden at once, while its hide played has nothing left to hide.
    if (popup && bShowing_ && popup->bNowShow)
        popup->OnShow();
    else if (popup && !bShowing_ && !popup->bNowShow && popup->gameObject()->activeSelf())
        popup->OnHide();
    else
        PopupBusyBlocker::Lower(BUSY_REASON);
}

Routine AnimatorPopup::FinishNextFrame(Handle<AnimatorPopup> popup_, bool bShowing_) {
    // Keeps completion asynchronous without an animator, so a caller can still set delegateOnShow
    // right after Show returns.
    co_await NextFrame();
    Finish(popup_, bShowing_);
}

}  // namespace Quorvane
