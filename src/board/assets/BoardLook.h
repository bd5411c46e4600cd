#pragma once
// The look of the board's moments: bursts of particles, squashes, flashes and the shake of the
// picture. Everything here is for the eye only. Nothing waits for it, nothing it does is read
// back by a rule, and every random choice it makes comes from the cosmetic stream, so a game
// plays the same frames with or without it. Its objects come from the in-game effect pool, so a
// cascade makes no new objects once the pool has warmed up, and they are held by handle, so a
// level torn down in the middle of a burst takes them along without harm.
//
// Reduced motion (PlayerSettings) is read where an effect starts: it drops particles and shakes
// and shortens what only moves for the look.
#include <string>

#include "board/model/BoardIngredient.h"
#include "engine/Math.h"

namespace Quorvane {

class Cell;
class GameObject;

namespace BoardLook {

inline constexpr const char* kParticlesTemplate = "eff_particles";
inline constexpr const char* kParticlePicture = "eff_particle";

bool ReducedMotion();
// False in a run nobody watches (bot statistics): particles, flashes of the look, shakes, trails
// and praise are then not made, and a popped chip only shrinks.
bool Shown();

// The colour a chip of this ingredient bursts in; white for what has no colour.
Color BurstColor(BoardIngredient type);

// A burst of `count` particles of `color` from the world point; nothing under reduced motion.
void Burst(Vec3 world, Color color, int count, float speed = 1.0f);

// A pooled picture from the effect pool at the world point, drawn over the chips, put back after
// `seconds`; null when there is no pool.
GameObject* Flash(const std::string& templateName, Vec3 world, float seconds);

// The picture of a popping chip: a short squash (wide, then tall) before it shrinks away, all
// within `seconds`.
void Squash(GameObject* picture, float seconds);

// Shakes the drawn picture (not where touches land) for `seconds`; nothing under reduced motion.
void Shake(float strength, float seconds);

// The chip's pop: its squash and a burst in its colour at its cell.
void ChipPopped(GameObject* picture, const Cell* cell, BoardIngredient type, float seconds);

}  // namespace BoardLook
}  // namespace Quorvane
