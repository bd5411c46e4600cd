/*
 * Keeps a transparent, touch-taking cover over the screen while a reason is registered, with an
 * optional loading picture inside it. Every show call goes through ShowWithImageAndAddDic, which
 * records the reason and resets the picture; Hide removes a reason and works out from those left
 * what stays visible. The popup framework reaches these calls through two handlers that translate
 * its reason names.
 */
#include "content/NetworkLoading.h"

#include "engine/Graphics.h"
#include "engine/Ui.h"
#include "framework/AnimatorPopup.h"
#include "framework/PopupTemplates.h"

namespace Quorvane {
namespace {

constexpr float kScreenCover = 4000;  // wider and taller than any screen in design units

Image* AddLayerPicture(GameObject& parent, const char* name, Vec2 size, Color color) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* image = object->AddComponent<Image>();
    image->size = size;
    image->color = color;
    image->SetSortingLayer(PopupTemplates::SORTING_LAYER);
    image->orderInLayer = NetworkLoading::ORDER_IN_LAYER;
    return image;
}

}  // namespace

void NetworkLoading::QuorvaneAwake() {
    SingletonForSceneObject::QuorvaneAwake();
    // The cover is a child, so the overlay's own object stays active and its routines keep running.
    // It is clear but takes touches: a button without a listener, topmost by its order.
    Image* cover = AddLayerPicture(*gameObject(), "Cover", {kScreenCover, kScreenCover}, Color{0, 0, 0, 0});
    cover->gameObject()->AddComponent<Button>()->size = {kScreenCover, kScreenCover};
    _cover = cover->gameObject();

    Image* picture = AddLayerPicture(*cover->gameObject(), "LoadingImage", {96, 96}, Color::White());
    picture->sprite = "ui_coin";
    // One above the cover, so the two do not compete for the same order.
    picture->orderInLayer = ORDER_IN_LAYER + 1;
    activeTarget = picture->gameObject();

    // The picture has its own switch, so that showing the cover alone does not bring the picture
    // with it.
    activeTarget->SetActive(false);
    _cover->SetActive(false);
}

void NetworkLoading::Term() {
    // A delayed picture still waiting finds its reason gone and stays hidden.
    _dicCallee.clear();
}

void NetworkLoading::ShowWithImageAndAddDic(E_Type eType_, bool bShowImage_) {
    // emplace leaves an existing entry alone: a reason registered with false and then again with
    // true stays false, and Hide later goes by that stored value.
    _dicCallee.emplace(eType_, bShowImage_);
    if (GameObject* cover = _cover.Get()) cover->SetActive(true);
    // Starts from a hidden picture, so with ShowDelay it is the routine that brings it on.
    SetShowImage(false);
}

void NetworkLoading::ShowImmediately(E_Type eType_, bool bShowImage_) {
    ShowWithImageAndAddDic(eType_, bShowImage_);
    if (bShowImage_) SetShowImage(true);
}

void NetworkLoading::ShowDelay(E_Type eType_, bool bShowImage_, float fDelay_) {
    ShowWithImageAndAddDic(eType_, bShowImage_);
    if (bShowImage_) StartRoutine(ShowImageAfter(Handle<NetworkLoading>(this), eType_, fDelay_));
}

// Static and given a handle instead of using `this`, so that after the wait it can tell whether
// the overlay still exists.
Routine NetworkLoading::ShowImageAfter(Handle<NetworkLoading> loading_, E_Type eType_, float fDelay_) {
    co_await Seconds(fDelay_);
    // The reason is looked up again after the wait: with a delay of 0.5 seconds, a Hide at 0.3
    // seconds means the picture never appears for it.
    if (NetworkLoading* loading = loading_.Get(); loading && loading->_dicCallee.count(eType_))
        loading->SetShowImage(true);
}

void NetworkLoading::SetShowImage(bool bShow_) {
    if (GameObject* picture = activeTarget.Get()) picture->SetActive(bShow_);
}

void NetworkLoading::Hide(E_Type eType_) {
    if (!_dicCallee.erase(eType_)) return;
    if (_dicCallee.empty()) {
        HideAll();
        return;
    }
    bool bWanted = false;
    // A single remaining reason that wants the picture is enough to keep it.
    for (const auto& [type, wantsImage] : _dicCallee) bWanted = bWanted || wantsImage;
    SetShowImage(bWanted);
}

void NetworkLoading::HideAll() {
    _dicCallee.clear();
    SetShowImage(false);
    if (GameObject* cover = _cover.Get()) cover->SetActive(false);
}

bool NetworkLoading::IsShown() const {
    const GameObject* cover = _cover.Get();
    return cover && cover->activeSelf();
}

bool NetworkLoading::IsImageShown() const {
    const GameObject* picture = activeTarget.Get();
    return IsShown() && picture && picture->activeSelf();
}

bool NetworkLoading::ReasonFromName(const std::string& strName_, E_Type& eType_) {
    if (strName_ == AnimatorPopup::BUSY_REASON) {
        eType_ = E_Type::POPUP_ANIMATION;
        return true;
    }
    // eType_ is left untouched here, so a caller may read it only when the result is true.
    return false;
}

void NetworkLoading::InstallAsPopupBlocker() {
    Create();
    PopupBusyBlocker::SetHandlers(
        [](const std::string& reason, bool bShowPicture, float fDelay) {
            E_Type type;
            if (ReasonFromName(reason, type)) Instance()->ShowDelay(type, bShowPicture, fDelay);
        },
        [](const std::string& reason) {
            E_Type type;
            // Lowering never makes an overlay that is gone (a scene torn down) come back.
            if (HasInstance() && ReasonFromName(reason, type)) Instance()->Hide(type);
        });
}

}  // namespace Quorvane
