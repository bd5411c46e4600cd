#pragma once
// Popups whose showing and hiding play animations.
//
// Index
//   PopupBusyBlocker   the screen-covering input blocker raised while a popup animates
//   PopupAnimations    the show and hide states of a popup's Animator
//   AnimatorPopup      a popup that plays "popup_animator_show" / "popup_animator_hide"
//
// An AnimatorPopup shows (or hides) when its state has played through (AnimationPlayer, on the
// routine host, so the wait survives the popup being switched off); without an animator it
// does so one frame after the call. While it animates the busy blocker covers the screen for
// the reason "POPUP_ANIMATION", so no touch reaches the popup or what lies under it.
//
// Main thread only; completion arrives from a routine in a later frame.
#include <functional>
#include <map>
#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/AbstractPopup.h"

namespace Quorvane {

// The busy overlay belongs to the network layer, above the framework; it plugs itself in here.
// Until it does, raising and lowering do nothing. Lowering a reason that is not raised does
// nothing either.
class PopupBusyBlocker {
public:
    using RaiseFn = std::function<void(const std::string& reason, bool bShowPicture, float fDelay)>;
    using LowerFn = std::function<void(const std::string& reason)>;

    static void SetHandlers(RaiseFn raise_, LowerFn lower_);
    static void Raise(const std::string& strReason_, bool bShowPicture_, float fDelay_);
    static void Lower(const std::string& strReason_);
};

// The popup animations every animated popup shares, as states of an Animator: showing grows the
// target from 0.8 to full size with a small overshoot over 0.3 s while the popup fades in over
// 0.15 s; hiding shrinks it back over 0.2 s while the popup fades out. The fade works on the
// CanvasGroup of the animator's object, when it has one.
namespace PopupAnimations {
inline constexpr float SHOW_SECONDS = 0.3f;
inline constexpr float HIDE_SECONDS = 0.2f;
inline constexpr float SMALL_SCALE = 0.8f;

// Adds an Animator with "popup_animator_show" and "popup_animator_hide" to `root`, scaling
// `scaleTarget` (the root itself when null).
Animator* AddTo(GameObject& root, GameObject* scaleTarget);
}  // namespace PopupAnimations

class AnimatorPopup : public AbstractPopup {
public:
    static constexpr const char* POPUP_SHOW_ANIMATION_NAME = "popup_animator_show";
    static constexpr const char* POPUP_HIDE_ANIMATION_NAME = "popup_animator_hide";
    static constexpr const char* BUSY_REASON = "POPUP_ANIMATION";
    static constexpr float BUSY_DELAY = 0.5f;

    // May be absent.
    Handle<Animator> animatorRoot;

    // Activates, raises the blocker and plays the show state; OnShow follows when it is through.
    void Show() override;
    // Lowers the blocker, then runs delegateOnShow once.
    void OnShow() override;
    // Nothing when already hidden; else clears bNowShow, raises the blocker and plays the hide
    // state; OnHide follows when it is through.
    void Hide() override;
    // Lowers the blocker, then the base OnHide.
    void OnHide() override;

private:
    // Raises the blocker and plays the state (or waits a frame without an animator), then
    // finishes showing or hiding.
    void Animate(const char* strState_, bool bShowing_);
    static void Finish(Handle<AnimatorPopup> popup_, bool bShowing_);
    static Routine FinishNextFrame(Handle<AnimatorPopup> popup_, bool bShowing_);
};

}  // namespace Quorvane
