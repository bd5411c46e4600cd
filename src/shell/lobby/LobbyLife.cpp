/*
 * Adds small idle motion to the lobby in two ways: endless routines that wait a random time and
 * then blink the eyes, flash the bulb or sparkle a car part, and looping tweens for breath,
 * bunting and lamp. OnEnable starts both, and OnDisable calls Still, which ends the tweens and
 * puts their objects back to rest. The routines hold handles and look things up again after a
 * wait, since the girl, a part or the lobby itself may have gone meanwhile.
 */
#include "shell/lobby/LobbyLife.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "framework/PlayerSettings.h"
#include "framework/SoundManager.h"
#include "shell/lobby/LobbyCarList.h"
#include "shell/lobby/LobbyGirlList.h"

namespace Quorvane {
namespace {

Random& Cosmetic() {
    return Engine::cosmeticRandom();
}

// The current girl's blink picture while she is in her normal pose (her happy eyes are shut
// with joy already).
GameObject* BlinkOf(const LobbyGirlList* girls) {
    if (!girls || girls->Pose() != "normal") return nullptr;
    GameObject* girl = girls->current.Get();
    return girl ? girl->Find(LobbyLife::BLINK_NAME) : nullptr;
}

// Up from nothing with a quarter turn, then back to nothing.
Routine Twinkle(Handle<GameObject> star, float seconds) {
    // For a 0.6 s twinkle the star grows for 0.3 s and shrinks for 0.3 s, while the turn to 90
    // degrees spans both halves.
    GameObject* object = star.Get();
    if (!object) co_return;
    object->SetActive(true);
    object->SetLocalScale({0.01f, 0.01f, 1});
    object->SetLocalRotationZ(0);
    Tweens::Scale(object, 1.0f, seconds * 0.5f).SetEase(Ease::OutBack);
    Tweens::RotateZ(object, 90, seconds).SetEase(Ease::Linear);
    co_await Seconds(seconds * 0.5f);
    if (GameObject* shown = star.Get()) Tweens::Scale(shown, 0.01f, seconds * 0.5f).SetEase(Ease::InQuad);
    co_await Seconds(seconds * 0.5f);
    if (GameObject* shown = star.Get()) shown->SetActive(false);
}

}  // namespace

void LobbyLife::OnEnable() {
    const Handle<LobbyLife> self(this);
    StartRoutine(Blink(self));
    StartRoutine(Glint(self));
    StartRoutine(SparkleParts(self));
    // Placed after the routines start, so reduced motion drops only the tweens below.
    if (PlayerSettings::ReducedMotion()) return;
    // Only the scale is animated, so breathing does not disturb LobbyGirlList::Slide, which moves
    // the same object's position.
    if (GameObject* girl = breathing.Get())
        breath_ = Tweens::Scale(girl, Vec3{1.0f, 1.014f, 1}, BREATH_SECONDS)
                      .SetEase(Ease::InOutSine)
                      .SetLoops(-1, LoopType::Yoyo);
    if (GameObject* string = bunting.Get()) {
        // Starting at one end makes the yoyo swing evenly between -0.5 and 0.5 about level.
        string->SetLocalRotationZ(-0.5f);
        sway_ = Tweens::RotateZ(string, 0.5f, 2.3f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        sag_ = Tweens::Scale(string, Vec3{1, 1.08f, 1}, 1.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    if (GameObject* hanging = lamp.Get()) {
        hanging->SetLocalRotationZ(-1.5f);
        swing_ = Tweens::RotateZ(hanging, 1.5f, 2.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
}

void LobbyLife::OnDisable() {
    Still();
}

void LobbyLife::Still() {
    // The tweens end before the resets below, or they would overwrite them.
    for (TweenHandle* t : {&breath_, &sway_, &sag_, &swing_}) t->Kill();
    if (GameObject* girl = breathing.Get()) girl->SetLocalScale({1, 1, 1});
    if (GameObject* string = bunting.Get()) {
        string->SetLocalRotationZ(0);
        string->SetLocalScale({1, 1, 1});
    }
    if (GameObject* hanging = lamp.Get()) hanging->SetLocalRotationZ(0);
    if (GameObject* eyes = BlinkOf(girls.Get())) eyes->SetActive(false);
}

Routine LobbyLife::Blink(Handle<LobbyLife> self) {
    for (;;) {
        co_await RealSeconds(Cosmetic().Range(2.2f, 4.5f));
        LobbyLife* life = self.Get();
        if (!life) co_return;
        const Handle<GameObject> eyes = BlinkOf(life->girls.Get());
        // A happy or missing girl skips this blink; the loop waits a new random time before
        // looking again.
        if (!eyes) continue;
        // Now and then a double blink.
        const int times = Cosmetic().Range(0, 4) == 0 ? 2 : 1;
        for (int i = 0; i < times; ++i) {
            if (GameObject* shut = eyes.Get()) shut->SetActive(true);
            co_await RealSeconds(BLINK_SECONDS);
            // Opened through the handle and not a new BlinkOf: if she turned happy meanwhile,
            // BlinkOf gives null and the blink picture would stay on.
            if (GameObject* open = eyes.Get()) open->SetActive(false);
            co_await RealSeconds(0.15f);
        }
    }
}

Routine LobbyLife::Glint(Handle<LobbyLife> self) {
    for (;;) {
        co_await RealSeconds(Cosmetic().Range(2.0f, 3.6f));
        LobbyLife* life = self.Get();
        if (!life) co_return;
        // Awaiting the twinkle starts the next pause only once the star is off, so two never
        // overlap on it.
        co_await Twinkle(life->glint, 0.6f);
    }
}

Routine LobbyLife::SparkleParts(Handle<LobbyLife> self) {
    for (;;) {
        co_await RealSeconds(Cosmetic().Range(3.0f, 5.5f));
        LobbyLife* life = self.Get();
        if (!life) co_return;
        const LobbyCarList* cars = life->cars.Get();
        GameObject* star = life->partSparkle.Get();
        if (!cars || !star) continue;
        std::vector<GameObject*> finished;
        for (const Handle<GameObject>& part : cars->steps)
            if (GameObject* p = part.Get(); p && p->activeSelf()) finished.push_back(p);
        // With no part shown there is nothing to choose from, and the draw below would have no
        // valid index.
        if (finished.empty()) continue;
        GameObject* part = finished[static_cast<std::size_t>(Cosmetic().Range(0, static_cast<int>(finished.size())))];
        const Vec3 at = part->position();
        star->SetPosition({at.x + Cosmetic().Range(-30.0f, 30.0f), at.y + Cosmetic().Range(-12.0f, 18.0f), at.z});
        if (SoundManager::HasInstance())
            if (EffectPlayer* player = SoundManager::Instance()->effect()) player->PlayLook("st_lobby_sfx_sparkle");
        co_await Twinkle(star, 0.7f);
    }
}

}  // namespace Quorvane
