#pragma once
// How the special chips read when they fire: the bright sweep of a line bomb, the ring of the
// round bomb, the beams from the yarn to each chip it takes, the fireworks' stars, the toy ball's
// trail and landing, and the trail of a collected copy on its way to the goal. Look only, beside
// the chips' own routines (see BoardLook): nothing here is waited for, and a torn-down level takes
// its objects along.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class Cell;
class GameObject;

namespace SpecialChipLook {

// The sweep picture of a line bomb (already on its cell) grows out along its line over
// `sweepSeconds`, to `cells` cells each way from its own, and fades after.
void LineSweep(GameObject* sweep, bool vertical, int cells, float sweepSeconds);
// The round bomb's ring and burst.
void Ring(const Cell& cell);
// A beam from the yarn to one chip it takes, lasting `seconds`.
void Beam(Vec3 from, Vec3 to, float seconds);
// The yarn's own flash when its run takes the chips.
void YarnRelease(Vec3 at, int chipsTaken);
// A firework's stars: more and wider for a larger diamond.
void Firework(const Cell& cell, int radius);
// A puff where the rolling toy ball passes, and its landing.
void ToyBallStep(Vec3 at);
void ToyBallEnd(const Cell& cell);
// A trail of sparks behind a collected copy while it flies, for `seconds`.
Routine Trail(Handle<GameObject> flying, Color color, float seconds);

}  // namespace SpecialChipLook
}  // namespace Quorvane
