#pragma once
// Pictures composited straight into a 32-bit ARGB surface, for frames drawn in software
// (the offscreen frames). SDL's software renderer turns and scales a picture by making a
// new surface for every draw and blends one pixel at a time, which costs several
// milliseconds for a level's frame; here a picture is placed by one affine mapping,
// sampled bilinearly, and blended four pixels at a time where the CPU allows.
//
// Blending is SDL's "blend" mode on straight alpha: rgb = src·a + dst·(1 − a),
// alpha = a + dst·(1 − a), after the source is multiplied by the colour.
#include <SDL.h>

#include <cstdint>

#include "engine/Math.h"

namespace Quorvane::SoftwareBlit {

struct Target {
    uint32_t* pixels;
    int width, height;
    int stride;  // in pixels
};

struct Image {
    const uint32_t* pixels;
    int width, height;
    int stride;   // in pixels
    bool opaque;  // every pixel has full alpha
};

// Draws the image with its texel (u, v) at `origin + u·axisU + v·axisV` (device pixels,
// y down), so axisU and axisV are the pixel steps of one texel along each image axis.
void Draw(const Target& target, const Image& image, Vec2 origin, Vec2 axisU, Vec2 axisV, SDL_Color color);

}  // namespace Quorvane::SoftwareBlit
