/*
 * Plain value types that work component by component and hold no resources, so they are copied
 * freely. A Vec2 widens to a Vec3 by itself, with z at 0, and xy() drops z again. Equality
 * compares floats exactly, with no tolerance, so computed results that differ by rounding are
 * unequal.
 */
#pragma once
// Small value types shared by the engine and the game: vectors, colours, rectangles.
#include <cmath>
#include <cstdint>

namespace Quorvane {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // t is not clamped: between 0 and 10, a t of 0.5 gives 5 and a t of 1.5 gives 15.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
    // Starts as opaque white, unlike the vectors, which start at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Alpha is blended like the other channels, and t is not clamped, so a t outside 0 .. 1 can
    // leave the colour range.
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
    constexpr bool Contains(Vec2 p) const {
        // All four edges count as inside, so a point on the edge shared by two touching rectangles
        // is in both. A negative width or height contains nothing.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

struct Size2i {
    int width = 0, height = 0;
    constexpr bool operator==(const Size2i&) const = default;
};

// How far in from each edge of the screen the player can see and touch everything (a phone's
// notch, rounded corners, the home indicator), in logical pixels.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

// Multiply degrees by this for the radians std::sin and std::cos take: 90 becomes about 1.5708.
inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace Quorvane
