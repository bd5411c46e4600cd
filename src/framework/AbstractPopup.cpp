/*
 * Takes a popup from showing through hiding to tear-down. Show marks the close buttons, activates
 * the object and runs the show callback. Hiding a visible popup ends in OnHide, where deactivating
 * the object leads to OnDisable, which unregisters and destroys a destroy-after-use popup. A hide
 * callback may destroy the popup midway, so OnHide watches itself through a handle.
 */
#include "framework/AbstractPopup.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <typeinfo>

#include "engine/Ui.h"
#include "framework/PopupLook.h"
#include "framework/PopupManager.h"
#include "framework/TypeName.h"

namespace Quorvane {
namespace {

// The names the popups give the button that closes them (or answers no), in any case.
constexpr std::string_view kCloseNames[] = {"btnclose", "closebutton", "btncancel", "btnresume"};

// The whole name must match once lower-cased: "BtnClose" does, "BtnClose2" does not.
bool IsCloseName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(std::begin(kCloseNames), std::end(kCloseNames), name) != std::end(kCloseNames);
}

// Escape presses a popup's close button, so it closes the popup as a tap on that button does.
void MarkCloseButtons(GameObject& object) {
    if (Button* button = object.GetComponent<Button>(); button && IsCloseName(object.name())) button->cancel = true;
    for (const auto& child : object.children()) MarkCloseButtons(*child);
}

}  // namespace

void AbstractPopup::Awake() {
    // Overwrites a value set earlier, and comes before the hook so that a subclass can turn it off
    // in QuorvaneAwake.
    destroyAfterUse = true;
    QuorvaneAwake();
}

void AbstractPopup::OnDisable() {
    QuorvaneOnDisable();
}

void AbstractPopup::OnDestroy() {
    QuorvaneOnDestroy();
}

void AbstractPopup::Show() {
    ShowState();
    OnShow();
}

void AbstractPopup::ShowState() {
    bNowShow = true;
    MarkCloseButtons(*gameObject());
    gameObject()->SetActive(true);
    PopupLook::Open(*this);
    PopupManager::NotifyShowListeners(popupName());
}

void AbstractPopup::OnShow() {
    if (!delegateOnShow) return;
    // Emptying the member before the call lets the callback store a new one for the next showing.
    DelegateOnShowComplete callback = std::move(delegateOnShow);
    delegateOnShow = nullptr;
    callback();
}

void AbstractPopup::Hide() {
    HideImmediately();
}

void AbstractPopup::HideImmediately() {
    if (IsHide()) return;
    // Cleared first, so a hide callback that hides this popup again stops at IsHide instead of
    // re-entering OnHide.
    bNowShow = false;
    OnHide();
}

void AbstractPopup::OnHide() {
    Handle<AbstractPopup> self(this);
    if (delegateOnHide) {
        DelegateOnHideComplete callback = std::move(delegateOnHide);
        delegateOnHide = nullptr;
        callback();
        if (!self) return;
    }
    // The next popup is up before this one goes, so nothing shows through in between.
    if (AbstractPopup* next = nextPopup.Get()) {
        next->Show();
        if (!self) return;
    }
    PopupLook::Close(*this);
    // Comes last because it can set off the popup's destruction through QuorvaneOnDisable.
    gameObject()->SetActive(false);
}

void AbstractPopup::QuorvaneOnDisable() {
    if (!destroyAfterUse) return;
    if (PopupRegistry* owner = registry()) owner->Remove(assetName);
    GameObject::Destroy(gameObject());
}

void AbstractPopup::QuorvaneOnDestroy() {
    nextPopup.Reset();
    delegateOnHide = nullptr;
    delegateOnShow = nullptr;
}

bool AbstractPopup::IsHide() const {
    if (!bNowShow) return true;
    // A popup under an inactive parent counts as hidden, so HideImmediately leaves its bNowShow
    // set.
    return !gameObject()->activeInHierarchy();
}

void AbstractPopup::SetAsLastSibling() {
    gameObject()->SetAsLastSibling();
}

void AbstractPopup::SetAsFirstSibling() {
    gameObject()->SetAsFirstSibling();
}

std::string AbstractPopup::popupName() const {
    return assetName.empty() ? ShortTypeName(typeid(*this)) : assetName;
}

PopupRegistry* AbstractPopup::registry() const {
    // Casts across from Component to the unrelated PopupRegistry; without an owner, or with one of
    // another kind, the result is null.
    return dynamic_cast<PopupRegistry*>(_owner.Get());
}

}  // namespace Quorvane
