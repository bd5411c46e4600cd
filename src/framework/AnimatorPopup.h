#pragma once
// Popups whose showing and hiding play animations.
//
// Index
//   PopupBusyBlocker   the screen-covering input blocker raised while a popup animates
//   PopupAnimator      named animation states of a popup, played with tweens
//   AnimatorPopup      a popup that plays "popup_animator_show" / "popup_animator_hide"
//
// An AnimatorPopup shows (or hides) when its state has played through; without an animator it
// does so one frame after the call. While it animates the busy blocker covers the screen for
// the reason "POPUP_ANIMATION", so no touch reaches the popup or what lies under it.
//
// Main thread only; completion arrives from a routine in a later frame.
#include <functional>
#include <map>
#include <string>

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

// A popup's animation "state machine": named states, each a set of tweens started from fixed
// start values, that count as played through once their duration has passed. The two popup
// states are there from the start: showing grows the target from 0.8 to full size with a small
// overshoot while the popup fades in; hiding shrinks it back while the popup fades out. The
// fade works on the CanvasGroup of the animator's object, when it has one.
class PopupAnimator : public Component {
public:
    struct State {
        float duration = 0;
        std::function<void(PopupAnimator&)> start;  // starts the state's tweens
    };

    // What the states scale; the animator's own object when empty.
    Handle<GameObject> scaleTarget;

    PopupAnimator();
    void SetState(const std::string& strName_, State state_);
    bool HasState(const std::string& strName_) const;

    // Starts the state from its beginning when the animator's object is visible in the scene
    // tree; otherwise nothing happens.
    void Play(const std::string& strName_);
    // Plays the state and runs the callback once it has played through (checked each frame from
    // the frame after; an object that stops being visible ends the wait early).
    void Play(const std::string& strName_, std::function<void()> onComplete_);
    // The share of the current state played so far (1 once through).
    float normalizedTime() const;
    // The state's whole duration has passed (on the frame it passes; a fixed frame step that
    // lands exactly on the end counts, whatever the rounding of the clock).
    bool IsPlayedThrough() const;
    const std::string& currentState() const { return _strCurrentState; }

    GameObject* target() const;

private:
    static Routine WaitPlayedThrough(Handle<PopupAnimator> animator_, std::function<void()> onComplete_);

    std::map<std::string, State> _dicState;
    std::string _strCurrentState;
    double _fStartTime = 0;
    float _fDuration = 0;
};

class AnimatorPopup : public AbstractPopup {
public:
    static constexpr const char* POPUP_SHOW_ANIMATION_NAME = "popup_animator_show";
    static constexpr const char* POPUP_HIDE_ANIMATION_NAME = "popup_animator_hide";
    static constexpr const char* BUSY_REASON = "POPUP_ANIMATION";
    static constexpr float BUSY_DELAY = 0.5f;

    // May be absent.
    Handle<PopupAnimator> animatorRoot;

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
