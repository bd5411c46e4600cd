#include "framework/AnimatorPopup.h"

#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace {

struct BlockerHandlers {
    PopupBusyBlocker::RaiseFn raise;
    PopupBusyBlocker::LowerFn lower;
};

BlockerHandlers& blocker() {
    static BlockerHandlers handlers;
    return handlers;
}

constexpr float kShowSeconds = 0.3f;
constexpr float kHideSeconds = 0.2f;
constexpr float kSmallScale = 0.8f;

void FadeGroup(PopupAnimator& animator, float from, float to, float seconds) {
    auto* group = animator.gameObject()->GetComponent<CanvasGroup>();
    if (!group) return;
    group->alpha = from;
    Tweens::Fade(animator.gameObject(), to, seconds);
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

// --- PopupAnimator

PopupAnimator::PopupAnimator() {
    SetState(AnimatorPopup::POPUP_SHOW_ANIMATION_NAME,
             {kShowSeconds, [](PopupAnimator& a) {
                  GameObject* target = a.target();
                  Tweens::Kill(target);
                  target->SetLocalScale(Vec3::One() * kSmallScale);
                  Tweens::Scale(target, 1.0f, kShowSeconds).SetEase(Ease::OutBack);
                  FadeGroup(a, 0, 1, kShowSeconds * 0.5f);
              }});
    SetState(AnimatorPopup::POPUP_HIDE_ANIMATION_NAME,
             {kHideSeconds, [](PopupAnimator& a) {
                  GameObject* target = a.target();
                  Tweens::Kill(target);
                  target->SetLocalScale(Vec3::One());
                  Tweens::Scale(target, kSmallScale, kHideSeconds).SetEase(Ease::InBack);
                  FadeGroup(a, 1, 0, kHideSeconds);
              }});
}

void PopupAnimator::SetState(const std::string& strName_, State state_) {
    _dicState[strName_] = std::move(state_);
}

bool PopupAnimator::HasState(const std::string& strName_) const {
    return _dicState.count(strName_) != 0;
}

GameObject* PopupAnimator::target() const {
    GameObject* t = scaleTarget.Get();
    return t ? t : gameObject();
}

void PopupAnimator::Play(const std::string& strName_) {
    if (!gameObject()->activeInHierarchy()) return;
    auto it = _dicState.find(strName_);
    if (it == _dicState.end()) return;
    _strCurrentState = strName_;
    _fStartTime = Time::time();
    _fDuration = it->second.duration;
    if (it->second.start) it->second.start(*this);
}

void PopupAnimator::Play(const std::string& strName_, std::function<void()> onComplete_) {
    Play(strName_);
    // On the global runner, so that the wait survives the popup being switched off meanwhile.
    Routines::StartGlobal(WaitPlayedThrough(Handle<PopupAnimator>(this), std::move(onComplete_)));
}

float PopupAnimator::normalizedTime() const {
    if (_strCurrentState.empty()) return 0;
    if (_fDuration <= 0) return 1;
    return static_cast<float>((Time::time() - _fStartTime) / _fDuration);
}

bool PopupAnimator::IsPlayedThrough() const {
    return !_strCurrentState.empty() && Time::time() - _fStartTime + 1e-6 >= _fDuration;
}

Routine PopupAnimator::WaitPlayedThrough(Handle<PopupAnimator> animator_, std::function<void()> onComplete_) {
    co_await NextFrame();
    while (animator_ && animator_->gameObject()->activeInHierarchy() && !animator_->IsPlayedThrough()) {
        co_await NextFrame();
    }
    if (onComplete_) onComplete_();
}

// --- AnimatorPopup

void AnimatorPopup::Show() {
    ShowState();
    Animate(POPUP_SHOW_ANIMATION_NAME, true);
}

void AnimatorPopup::OnShow() {
    PopupBusyBlocker::Lower(BUSY_REASON);
    AbstractPopup::OnShow();
}

void AnimatorPopup::Hide() {
    if (IsHide()) return;
    bNowShow = false;
    Animate(POPUP_HIDE_ANIMATION_NAME, false);
}

void AnimatorPopup::OnHide() {
    PopupBusyBlocker::Lower(BUSY_REASON);
    AbstractPopup::OnHide();
}

void AnimatorPopup::Animate(const char* strState_, bool bShowing_) {
    PopupBusyBlocker::Raise(BUSY_REASON, false, BUSY_DELAY);
    Handle<AnimatorPopup> self(this);
    if (PopupAnimator* animator = animatorRoot.Get())
        animator->Play(strState_, [self, bShowing_] { Finish(self, bShowing_); });
    else
        StartRoutine(FinishNextFrame(self, bShowing_));
}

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
    co_await NextFrame();
    Finish(popup_, bShowing_);
}

}  // namespace Quorvane
