#include "framework/AbstractPopup.h"

#include <typeinfo>

#include "framework/PopupLook.h"
#include "framework/PopupManager.h"
#include "framework/TypeName.h"

namespace Quorvane {

void AbstractPopup::Awake() {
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
    gameObject()->SetActive(true);
    PopupLook::Open(*this);
    PopupManager::NotifyShowListeners(popupName());
}

void AbstractPopup::OnShow() {
    if (!delegateOnShow) return;
    DelegateOnShowComplete callback = std::move(delegateOnShow);
    delegateOnShow = nullptr;
    callback();
}

void AbstractPopup::Hide() {
    HideImmediately();
}

void AbstractPopup::HideImmediately() {
    if (IsHide()) return;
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
    return dynamic_cast<PopupRegistry*>(_owner.Get());
}

}  // namespace Quorvane
