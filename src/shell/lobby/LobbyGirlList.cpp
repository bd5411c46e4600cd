/*
 * Keeps one girl in the lobby, swaps her for another template by id, slides her in and switches
 * her between two pictures. The pose methods work on whichever girl is current, while Slide moves
 * the object that holds her. StartScene has to come before the first Change, so that the
 * placeholder is what gets replaced.
 */
#include "shell/lobby/LobbyGirlList.h"

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "framework/Debug.h"
#include "shell/lobby/LobbyValueBtn.h"

namespace Quorvane {
namespace {

void ShowPose(GameObject* girl, bool happy) {
    if (!girl) return;
    if (GameObject* normal = girl->Find("char")) normal->SetActive(!happy);
    if (GameObject* love = girl->Find("charLove")) love->SetActive(happy);
}

Routine NormalAfter(Handle<LobbyGirlList> girls, float seconds) {
    co_await RealSeconds(seconds);
    if (LobbyGirlList* self = girls.Get()) self->Normal();
}

}  // namespace

// Read before any slide moves the object; a later reading could catch it on the way and shift its
// home.
void LobbyGirlList::Awake() {
    rest_ = gameObject()->localPosition();
}

void LobbyGirlList::StartScene() {
    if (GameObject* box = container.Get())
        if (GameObject* placeholder = box->Find("000")) current = placeholder;
}

void LobbyGirlList::Change(int id) {
    // Ids start at 1: with one template only id 1 passes and picks entry 0. A wrong id keeps the
    // girl already shown.
    if (id < 1 || id > static_cast<int>(list.size())) {
        Debug::LogError("LobbyGirlList: no girl " + std::to_string(id));
        return;
    }
    if (GameObject* old = current.Get()) GameObject::Destroy(old);
    GameObject* girl = Templates::Instantiate(list[static_cast<std::size_t>(id - 1)], container.Get());
    if (!girl) return;
    girl->SetLocalPosition({0, 0, 0});
    current = girl;
    Normal();
}

void LobbyGirlList::Slide(const std::string& direction) {
    Vec3 offset;
    bool alongY = false;
    if (!SlideOffset(direction, LobbyValueBtn::SLIDE_DISTANCE, offset, alongY)) return;
    GameObject* object = gameObject();
    // A running slide is ended first, or two tweens would pull at the same position.
    sliding_.Kill();
    object->SetLocalPosition(rest_ + offset);
    sliding_ = alongY ? Tweens::LocalMoveY(object, rest_.y, LobbyValueBtn::SLIDE_SECONDS)
                      : Tweens::LocalMoveX(object, rest_.x, LobbyValueBtn::SLIDE_SECONDS);
    sliding_.SetEase(Ease::OutBack);
}

void LobbyGirlList::Fun() {
    ShowPose(current.Get(), true);
    // The old timer goes first: a second Fun at 0.6 s keeps her happy until 1.6 s instead of being
    // cut off at 1.0 s.
    Routines::Stop(fun_);
    fun_ = gameObject()->StartRoutine(NormalAfter(Handle<LobbyGirlList>(this), FUN_SECONDS));
}

void LobbyGirlList::Settle() {
    if (!Routines::IsRunning(fun_)) return;
    Routines::Stop(fun_);
    Normal();
}

void LobbyGirlList::Normal() {
    ShowPose(current.Get(), false);
}

std::string LobbyGirlList::Pose() const {
    const GameObject* girl = current.Get();
    const GameObject* love = girl ? girl->Find("charLove") : nullptr;
    const GameObject* normal = girl ? girl->Find("char") : nullptr;
    if (love && love->activeSelf()) return "happy";
    if (normal && normal->activeSelf()) return "normal";
    return "none";
}

}  // namespace Quorvane
