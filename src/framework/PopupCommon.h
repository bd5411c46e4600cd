#pragma once
// The general message box: a text in a small or a large frame with no button, one button or a
// pair, and a close button at the top right.
//
//   PopupCommon* box = PopupManager::Instance()->Show<PopupCommon>();   // show first ...
//   box->Set(PopupCommon::E_Size::SMALL, PopupCommon::E_Button::OK, onOk, onClose)
//       .SetText("...");                                                // ... then configure
//
// Showing clears every callback, so a box is configured after Show. Every button plays the
// sound "button", hides the box at once and then runs its callback once; the close button (and
// a timed close) runs the close callback. Button labels come from the string table (OK 1,
// CANCEL 2, RETRY 3) in the current language. The box is reused: hiding does not destroy it.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "framework/AbstractPopup.h"
#include "framework/LocalizationText.h"

namespace Quorvane {

class PopupCommon : public AbstractPopup {
public:
    enum class E_Size : int { SMALL = 0, LARGE = 1 };
    enum class E_Button : int { NONE = 0, OK = 1, RETRY = 2, CANCEL_OK = 3, CANCEL_RETRY = 4 };
    using Callback = std::function<void()>;

    // --- set on the object template; exactly one of the two frames is active
    Handle<GameObject> smallObject;
    Handle<GameObject> largeObject;
    Handle<LocalizationText> descText;
    Handle<Button> closeButton;
    Handle<Button> oneButton;
    Handle<LocalizationText> oneButtonText;
    Handle<Button> leftButton;
    Handle<LocalizationText> leftButtonText;
    Handle<Button> rightButton;
    Handle<LocalizationText> rightButtonText;

    // --- layout positions (local, design units)
    Vec3 vecCloseSmall{228.5f, 112.5f, 0};
    Vec3 vecCloseLarge{215, 160, 0};
    Vec3 vecTextNoButtonSmall{0, 10, 0};
    Vec3 vecTextNoButtonLarge{0, 10, 0};
    Vec3 vecTextButtonSmall{0, 35, 0};
    Vec3 vecTextButtonLarge{0, 35, 0};
    Vec3 vecOneButtonSmall{0, -80, 0};
    Vec3 vecOneButtonLarge{0, -125, 0};
    Vec3 vecLeftButtonSmall{-49, -65, 0};
    Vec3 vecLeftButtonLarge{-46, -110, 0};
    Vec3 vecRightButtonSmall{51, -65, 0};
    Vec3 vecRightButtonLarge{51, -110, 0};

    // Reused: survives hiding. Wires the close button to Hide and the others to their handlers.
    void QuorvaneAwake() override;
    // Shows, then forgets every callback and any timed close of an earlier use.
    void Show() override;
    // The close button: plays "button", hides at once, then runs the close callback once.
    void Hide() override;

    // One OK button in the small frame, no callbacks, the text.
    PopupCommon& Set(const std::string& strDesc_);
    PopupCommon& Set(E_Size eSize_, E_Button eButton_, Callback onOneButton_, Callback onClose_);
    PopupCommon& Set(E_Size eSize_, E_Button eButton_, Callback onLeftButton_, Callback onRightButton_,
                     Callback onClose_);
    // No buttons; hides itself (as the close button would) after fCloseTime_ seconds of game time.
    PopupCommon& Set(E_Size eSize_, float fCloseTime_, Callback onClose_);
    PopupCommon& SetText(const std::string& strText_);
    PopupCommon& SetType(const std::string& strText_);
    // The text; the right button runs onOkButton_, the left one onCloseButton_.
    PopupCommon& SetType(const std::string& strText_, Callback onOkButton_, Callback onCloseButton_);
    PopupCommon& SetType(const std::string& strText_, Callback onOneButton_);

    // The frame, the close button and the buttons and text of the current button type.
    void SetPopup(E_Size eSize_);
    // The button labels of the type, from the string table.
    void SetPopupTwoButtonText(E_Button eButton_);

    void OnOneButton();
    void OnLeftButton();
    void OnRightButton();

    E_Button currentButtonType() const { return _currentButtonType; }

private:
    static Routine TimedClose(Handle<PopupCommon> popup_, float fCloseTime_);
    static void RunOnce(Callback& callback_);
    static void PlayButtonSound();
    void PressButton(Callback PopupCommon::*callback_);

    E_Button _currentButtonType = E_Button::NONE;
    Callback _onClose;
    Callback _onOneButton;
    Callback _onLeftButton;
    Callback _onRightButton;
    RoutineHandle _routineClose;
};

}  // namespace Quorvane
