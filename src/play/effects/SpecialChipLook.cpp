/*
 * Plays the sparks, stretched pictures, shakes and sounds that go with special chips. The line
 * sweep animates an object handed in by the caller; the other effects do nothing unless
 * BoardLook::Shown() holds, and those with a picture get it from BoardLook::Flash, scale it and
 * then fade it. Nothing is kept here between calls, so effects can overlap freely. The durations
 * passed through Motion shrink under reduced motion, while fade lengths stay as they are.
 */
#include "play/effects/SpecialChipLook.h"

#include <algorithm>
#include <cmath>

#include "board/assets/BoardLook.h"
#include "board/assets/BoardSound.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"

namespace Quorvane::SpecialChipLook {
namespace {

constexpr float kBeamPictureLength = 56;   // eff_beam's width
constexpr float kBeamThickness = 1.6f;
constexpr float kSweepPictureCells = 4;    // eff_4x1 / eff_1x4 are four cells long
constexpr float kFadeSeconds = 0.3f;
constexpr Color kStarColor{1.0f, 0.9f, 0.45f, 1};
constexpr Color kYarnColor{1.0f, 0.6f, 0.9f, 1};

// Under reduced motion the look's tweens are short: the picture is there and gone.
float Motion(float seconds) {
    // For example, 0.35 s becomes 0.14 s under reduced motion.
    return BoardLook::ReducedMotion() ? seconds * 0.4f : seconds;
}

SpriteRenderer* SpriteOf(GameObject* object) {
    return object ? object->GetComponentInChildren<SpriteRenderer>() : nullptr;
}

// Waits `delay`, then fades the sprite's own object, which may be a child of the one being scaled.
// Without a sprite it does nothing.
void FadeOut(GameObject* object, float delay, float seconds) {
    if (SpriteRenderer* sprite = SpriteOf(object))
        Tweens::Fade(sprite->gameObject(), 0, seconds).SetDelay(delay);
}

}  // namespace

void LineSweep(GameObject* sweep, bool vertical, int cells, float sweepSeconds) {
    if (!sweep) return;
    if (SpriteRenderer* sprite = SpriteOf(sweep)) sprite->color = Color::White();
    // The line spans the own cell plus `cells` each way: 4 gives 9 cells, so 9 / 4 = 2.25 picture
    // lengths. The floor of 1 keeps short lines from shrinking the picture.
    const float reach = std::max(1.0f, (2.0f * static_cast<float>(cells) + 1) / kSweepPictureCells);
    const float seconds = Motion(sweepSeconds);
    sweep->SetLocalScale(vertical ? Vec3{1.4f, 0.25f, 1} : Vec3{0.25f, 1.4f, 1});
    Tweens::Scale(sweep, vertical ? Vec3{0.7f, reach, 1} : Vec3{reach, 0.7f, 1}, seconds).SetEase(Ease::OutCubic);
    FadeOut(sweep, seconds, kFadeSeconds);
    BoardLook::Burst(sweep->position(), {1, 0.97f, 0.8f, 1}, 8, 1.2f);
}

void Ring(const Cell& cell) {
    if (!BoardLook::Shown()) return;
    const Vec3 at = cell.gameObject()->position();
    // The fade ends at 0.175 + 0.25 = 0.425 s, inside the 0.6 s asked for. Without a ring, the
    // burst, shake and sound still play.
    if (GameObject* ring = BoardLook::Flash("eff_ring", at, 0.6f)) {
        ring->SetLocalScale({0.3f, 0.3f, 1});
        const float seconds = Motion(0.35f);
        Tweens::Scale(ring, 1.25f, seconds).SetEase(Ease::OutCubic);
        FadeOut(ring, seconds * 0.5f, 0.25f);
    }
    BoardLook::Burst(at, kStarColor, 16, 1.6f);
    BoardLook::Shake(6, 0.25f);
    BoardSound::PlayLook("pt_sfx_ingame_shake_thump");
}

void Beam(Vec3 from, Vec3 to, float seconds) {
    if (!BoardLook::Shown()) return;
    const Vec3 mid{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, from.z};
    // The time asked for covers the stay and the fade that follows it.
    GameObject* beam = BoardLook::Flash("eff_beam", mid, seconds + kFadeSeconds);
    if (!beam) return;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Radians to degrees; a chip straight above gives 90.
    beam->SetLocalRotationZ(std::atan2(dy, dx) * 57.29578f);
    // Grows from the yarn to the chip, then stays until the run takes the chips.
    beam->SetLocalScale({0.01f, kBeamThickness, 1});
    // A length of 112 gives scale 2; the floor covers two equal positions.
    Tweens::Scale(beam, Vec3{std::max(0.01f, length / kBeamPictureLength), kBeamThickness, 1}, Motion(0.12f))
        .SetEase(Ease::OutCubic);
    FadeOut(beam, seconds, kFadeSeconds);
    BoardSound::PlayLook("pt_sfx_ingame_yarn_beam");
}

void YarnRelease(Vec3 at, int chipsTaken) {
    if (!BoardLook::Shown()) return;
    // 5 chips give 17 sparks; from 12 chips on it stays at 24.
    BoardLook::Burst(at, kYarnColor, 12 + std::min(chipsTaken, 12), 1.5f);
    if (chipsTaken > 0) BoardLook::Shake(5, 0.25f);
}

void Firework(const Cell& cell, int radius) {
    if (!BoardLook::Shown()) return;
    const Vec3 at = cell.gameObject()->position();
    // Radius 2 gives 16 sparks at 1.8, and a star growing to 2.0.
    BoardLook::Burst(at, kStarColor, 6 + 5 * radius, 0.8f + 0.5f * static_cast<float>(radius));
    if (GameObject* star = BoardLook::Flash("eff_burst_star_ingame", at, 0.4f)) {
        star->SetLocalScale({0.5f, 0.5f, 1});
        const float seconds = Motion(0.25f);
        Tweens::Scale(star, 0.8f + 0.6f * static_cast<float>(radius), seconds).SetEase(Ease::OutBack);
        FadeOut(star, seconds * 0.5f, 0.15f);
    }
    BoardSound::PlayLook("pt_sfx_ingame_firework_pop");
    if (radius >= 3) BoardLook::Shake(5, 0.2f);
}

void ToyBallStep(Vec3 at) {
    if (!BoardLook::Shown()) return;
    BoardLook::Burst(at, {1.0f, 0.75f, 0.4f, 1}, 3, 0.5f);
}

void ToyBallEnd(const Cell& cell) {
    if (!BoardLook::Shown()) return;
    BoardLook::Burst(cell.gameObject()->position(), {1.0f, 0.75f, 0.4f, 1}, 14, 1.4f);
    BoardLook::Shake(4, 0.2f);
    BoardSound::PlayLook("pt_sfx_ingame_shake_thump");
}

Routine Trail(Handle<GameObject> flying, Color color, float seconds) {
    if (!BoardLook::Shown()) co_return;
    constexpr float kStep = 0.05f;
    for (float t = 0; t < seconds; t += kStep) {
        // Looked up again after each wait, since the copy may be gone by then; a plain pointer
        // must not be kept across the co_await.
        GameObject* item = flying.Get();
        if (!item || !item->activeInHierarchy()) co_return;
        BoardLook::Burst(item->position(), color, 2, 0.25f);
        co_await Seconds(kStep);
    }
}

}  // namespace Quorvane::SpecialChipLook
