/*
 * Turns the pointer into calls on the swap control. Awake picks a touch or a mouse reader for the
 * platform, Update runs it every frame, and both readers pass a screen position to InputTouch,
 * which looks up the board object there and reports it.
 */
#include "play/level/InputModule.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "platform/Device.h"
#include "play/level/ControlManager.h"
#include "play/level/Game.h"

namespace Quorvane {

bool InputModule::IsMobilePlatform() {
    const RuntimePlatform platform = Device().platform;
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

void InputModule::Awake() {
    if (IsMobilePlatform()) {
        inputEvent = [this] { MobileInput(); };
    } else {
        inputEvent = [this] { DesktopInput(); };
    }
}

void InputModule::Update() {
    if (inputEvent) inputEvent();
}

void InputModule::MobileInput() {
    if (Input::touchCount() == 0) return;
    // Only the first finger is read; further ones have no effect.
    const Touch touch = Input::GetTouch(0);
    InputTouch(touch.phase == TouchPhase::Began, touch.position);
}

void InputModule::DesktopInput() {
    // A touch screen on a desktop, or a phone's browser: the first finger plays as on a phone.
    if (Input::touchCount() > 0) {
        // The mouse is not read in a frame with touches, so one press is not reported twice.
        MobileInput();
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        InputTouch(true, Input::mousePosition());
    } else if (Input::GetMouseButton(0)) {
        InputTouch(false, Input::mousePosition());
    }
}

void InputModule::InputTouch(bool isBegan, Vec2 screenPosition) {
    // This check comes first, so a touch on a button also leaves `hit` as it was.
    if (EventSystem::IsPointerOverButton()) return;
    const Camera* camera = Game::HasInstance() ? Game::Instance()->gameCamera.Get() : nullptr;
    if (!camera) return;
    const Vec2 world = camera->ScreenToWorldPoint(screenPosition).xy();
    BoxCollider2D* collider = Physics2D::OverlapPoint(world);
    // The result is stored even when nothing was found; its collider is then empty.
    hit = InputHit{collider, world};
    ControlManager* control = ControlManager::Inst();
    if (!collider) {
        control->TouchOff();
    } else if (isBegan) {
        control->TouchBegin(collider->gameObject());
    } else {
        control->TouchDrag(collider->gameObject());
    }
}

}  // namespace Quorvane
