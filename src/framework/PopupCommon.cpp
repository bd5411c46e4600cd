/*
 * Runs a reusable message box. Show wipes old callbacks and the timer, a Set overload then stores
 * the button type and callbacks and lays the box out, and SetText or SetType fills in the text.
 * The one, left and right buttons meet in PressButton, while the close button and the timer go
 * through Hide; both paths hide first and call back afterwards. SetPopup reads _currentButtonType,
 * so each Set stores it beforehand.
 */
#include "framework/PopupCommon.h"

#include "framework/SoundManager.h"
#include "framework/TableManager.h"
#include "framework/TypeName.h"
#include "framework/WaitCache.h"

namespace Quorvane {
namespace {

void Place(GameObject* object, Vec3 position) {
    if (object) object->SetLocalPosition(position);
}

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class C>
GameObject* ObjectOf(const Handle<C>& component) {
    C* c = component.Get();
    return c ? c->gameObject() : nullptr;
}

// A missing label or table row leaves the text unchanged, so a reused box then keeps its previous
// caption.
void SetLabel(const Handle<LocalizationText>& label, int stringId) {
    LocalizationText* text = label.Get();
    if (!text) return;
    if (const Table_stringtableRow* row = TableManager::Instance()->GetstringtableRow(stringId))
        text->SetText(row->GetLocalString());
}

}  // namespace

void PopupCommon::QuorvaneAwake() {
    AbstractPopup::QuorvaneAwake();
    destroyAfterUse = false;
    // The listeners hold a handle and test it on each click, so a click after the popup is gone
    // does nothing.
    Handle<PopupCommon> self(this);
    if (Button* b = closeButton.Get())
        b->AddListener([self] {
            if (self) self->Hide();
        });
    if (Button* b = oneButton.Get())
        b->AddListener([self] {
            if (self) self->OnOneButton();
        });
    if (Button* b = leftButton.Get())
        b->AddListener([self] {
            if (self) self->OnLeftButton();
        });
    if (Button* b = rightButton.Get())
        b->AddListener([self] {
            if (self) self->OnRightButton();
        });
}

void PopupCommon::Show() {
    AbstractPopup::Show();
    // A countdown left from an earlier use could otherwise hide the box during this one.
    _routineClose.Stop();
    _onClose = nullptr;
    _onOneButton = nullptr;
    _onLeftButton = nullptr;
    _onRightButton = nullptr;
}

void PopupCommon::Hide() {
    // Keeps a second close, such as a timer firing on a box already hidden, from repeating the
    // sound and the callback.
    if (IsHide()) return;
    PlayButtonSound();
    AbstractPopup::HideImmediately();
    RunOnce(_onClose);
}

PopupCommon& PopupCommon::Set(const std::string& strDesc_) {
    _currentButtonType = E_Button::OK;
    _onClose = nullptr;
    _onOneButton = nullptr;
    SetPopup(E_Size::SMALL);
    SetPopupTwoButtonText(E_Button::OK);
    return SetText(strDesc_);
}

PopupCommon& PopupCommon::Set(E_Size eSize_, E_Button eButton_, Callback onOneButton_, Callback onClose_) {
    _currentButtonType = eButton_;
    _onOneButton = std::move(onOneButton_);
    _onClose = std::move(onClose_);
    SetPopup(eSize_);
    SetPopupTwoButtonText(eButton_);
    return *this;
}

PopupCommon& PopupCommon::Set(E_Size eSize_, E_Button eButton_, Callback onLeftButton_,
                              Callback onRightButton_, Callback onClose_) {
    _currentButtonType = eButton_;
    _onLeftButton = std::move(onLeftButton_);
    _onRightButton = std::move(onRightButton_);
    _onClose = std::move(onClose_);
    SetPopup(eSize_);
    SetPopupTwoButtonText(eButton_);
    return *this;
}

PopupCommon& PopupCommon::Set(E_Size eSize_, float fCloseTime_, Callback onClose_) {
    _currentButtonType = E_Button::NONE;
    _onClose = std::move(onClose_);
    SetPopup(eSize_);
    // Ends an earlier countdown first: setting 2 seconds and then 5 closes the box 5 seconds after
    // the second call.
    _routineClose.Stop();
    _routineClose = StartRoutine(TimedClose(Handle<PopupCommon>(this), fCloseTime_));
    return *this;
}

PopupCommon& PopupCommon::SetText(const std::string& strText_) {
    if (LocalizationText* text = descText.Get()) text->SetText(strText_);
    return *this;
}

PopupCommon& PopupCommon::SetType(const std::string& strText_) {
    return SetText(strText_);
}

// The callback order is the reverse of the two-button Set: the first goes to the right button, the
// second to the left. Despite the name onCloseButton_, _onClose is not touched.
PopupCommon& PopupCommon::SetType(const std::string& strText_, Callback onOkButton_,
                                  Callback onCloseButton_) {
    SetText(strText_);
    _onRightButton = std::move(onOkButton_);
    _onLeftButton = std::move(onCloseButton_);
    return *this;
}

PopupCommon& PopupCommon::SetType(const std::string& strText_, Callback onOneButton_) {
    SetText(strText_);
    _onOneButton = std::move(onOneButton_);
    return *this;
}

void PopupCommon::SetPopup(E_Size eSize_) {
    // Any other size leaves the box as it is.
    if (eSize_ != E_Size::SMALL && eSize_ != E_Size::LARGE) return;
    const bool small = eSize_ == E_Size::SMALL;
    SetShown(smallObject.Get(), small);
    SetShown(largeObject.Get(), !small);
    Place(ObjectOf(closeButton), small ? vecCloseSmall : vecCloseLarge);

    GameObject* one = ObjectOf(oneButton);
    GameObject* left = ObjectOf(leftButton);
    GameObject* right = ObjectOf(rightButton);
    GameObject* text = ObjectOf(descText);
    // With the default positions, SMALL and CANCEL_OK hide the single button, put the pair at
    // (-49, -65) and (51, -65) and the text at y 35; SMALL and NONE hide all three and put the
    // text at y 10.
    switch (_currentButtonType) {
        case E_Button::NONE:
            SetShown(one, false);
            SetShown(left, false);
            SetShown(right, false);
            Place(text, small ? vecTextNoButtonSmall : vecTextNoButtonLarge);
            break;
        case E_Button::OK:
        case E_Button::RETRY:
            SetShown(one, true);
            SetShown(left, false);
            SetShown(right, false);
            Place(text, small ? vecTextButtonSmall : vecTextButtonLarge);
            Place(one, small ? vecOneButtonSmall : vecOneButtonLarge);
            break;
        case E_Button::CANCEL_OK:
        case E_Button::CANCEL_RETRY:
            SetShown(one, false);
            SetShown(left, true);
            SetShown(right, true);
            Place(text, small ? vecTextButtonSmall : vecTextButtonLarge);
            Place(left, small ? vecLeftButtonSmall : vecLeftButtonLarge);
            Place(right, small ? vecRightButtonSmall : vecRightButtonLarge);
            break;
        default:
            return;
    }
}

// Covers the one-button types too. NONE falls to the default and keeps the old labels, which
// SetPopup has hidden with their buttons.
void PopupCommon::SetPopupTwoButtonText(E_Button eButton_) {
    switch (eButton_) {
        case E_Button::OK:
            SetLabel(oneButtonText, Table_stringtableRow::OK);
            break;
        case E_Button::RETRY:
            SetLabel(oneButtonText, Table_stringtableRow::RETRY);
            break;
        case E_Button::CANCEL_OK:
            SetLabel(leftButtonText, Table_stringtableRow::CANCEL);
            SetLabel(rightButtonText, Table_stringtableRow::OK);
            break;
        case E_Button::CANCEL_RETRY:
            SetLabel(leftButtonText, Table_stringtableRow::CANCEL);
            SetLabel(rightButtonText, Table_stringtableRow::RETRY);
            break;
        default:
            break;
    }
}

void PopupCommon::OnOneButton() {
    PressButton(&PopupCommon::_onOneButton);
}

void PopupCommon::OnLeftButton() {
    PressButton(&PopupCommon::_onLeftButton);
}

void PopupCommon::OnRightButton() {
    PressButton(&PopupCommon::_onRightButton);
}

// The member pointer says which callback to run. It is read only after hiding, through the handle,
// in case the popup did not survive that. _onClose does not run on this path.
void PopupCommon::PressButton(Callback PopupCommon::*callback_) {
    PlayButtonSound();
    // The box is gone before the callback runs, so a callback may show the box again.
    Handle<PopupCommon> self(this);
    if (PopupRegistry* owner = registry())
        owner->HideImmediately(ShortTypeName<PopupCommon>());
    else
        HideImmediately();
    if (self) RunOnce(self.Get()->*callback_);
}

void PopupCommon::RunOnce(Callback& callback_) {
    if (!callback_) return;
    // The callback may call Show or Set, which overwrite this member, so it runs from a local
    // copy; run in place, the function could be destroyed while executing. A moved-from
    // std::function has an unspecified state, hence the explicit null.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    callback();
}

void PopupCommon::PlayButtonSound() {
    SoundManager::Instance()->effect()->Play(SoundName::button);
}

// The handle is passed by value so that the coroutine keeps its own copy across the wait and can
// tell afterwards whether the popup still exists.
Routine PopupCommon::TimedClose(Handle<PopupCommon> popup_, float fCloseTime_) {
    co_await WaitCache::WaitSeconds(fCloseTime_);
    if (popup_) popup_->Hide();
}

}  // namespace Quorvane
