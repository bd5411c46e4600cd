#pragma once
// The direction in which chips fall out of a cell, and the neighbours gravity looks at for it:
// the Down row of the table turned by the drop direction.
// Everything here is constexpr and allocation-free.
#include <array>
#include <cstdint>
#include <string_view>

#include "board/model/Side.h"

namespace Quorvane {

enum class DropDirection : int32_t {
    Down = 0,
    Right = 1,
    Up = 2,
    Left = 3,
};

// The sides of a cell that gravity uses, seen in the direction chips fall.
struct DropNeighbourSides {
    Side below = Side::Null;
    Side above = Side::Null;
    Side left = Side::Null;
    Side right = Side::Null;
    Side belowLeft = Side::Null;
    Side belowRight = Side::Null;
};

// A unit vector in board axes (x right, y up on screen).
struct DirectionVector {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr bool operator==(DirectionVector a, DirectionVector b) = default;
};

namespace drop_detail {
struct DropInfo {
    DropNeighbourSides sides;
    DirectionVector start;  // towards the cell a generated chip comes from
    float rotation;         // degrees about the screen axis
    std::string_view name;
};
inline constexpr std::array<DropInfo, 4> kDrops{{
    {{Side::Bottom, Side::Top, Side::Left, Side::Right, Side::LeftBottom, Side::RightBottom},
     {0, 1},
     0.0f,
     "Down"},
    {{Side::Right, Side::Left, Side::Bottom, Side::Top, Side::RightBottom, Side::RightTop},
     {-1, 0},
     90.0f,
     "Right"},
    {{Side::Top, Side::Bottom, Side::Right, Side::Left, Side::RightTop, Side::LeftTop},
     {0, -1},
     180.0f,
     "Up"},
    {{Side::Left, Side::Right, Side::Top, Side::Bottom, Side::LeftTop, Side::LeftBottom},
     {1, 0},
     -90.0f,
     "Left"},
}};
constexpr const DropInfo* Find(DropDirection direction) {
    const auto v = static_cast<int32_t>(direction);
    return (v >= 0 && v < 4) ? &kDrops[static_cast<size_t>(v)] : nullptr;
}
}  // namespace drop_detail

// A value outside 0..3 has no neighbours (every side Null).
constexpr DropNeighbourSides NeighbourSidesOf(DropDirection direction) {
    const auto* info = drop_detail::Find(direction);
    return info ? info->sides : DropNeighbourSides{};
}

// Towards the cell a generated chip comes from: Down (0, 1), Right (-1, 0), Up (0, -1), Left (1, 0).
constexpr DirectionVector GetNormalizedStartPositionOfDirection(DropDirection direction) {
    const auto* info = drop_detail::Find(direction);
    return info ? info->start : DirectionVector{};
}

// Towards where chips leave the cell: the opposite of the start vector.
constexpr DirectionVector GetNormalizedEndPositionOfDirection(DropDirection direction) {
    const DirectionVector start = GetNormalizedStartPositionOfDirection(direction);
    return {start.x == 0.0f ? 0.0f : -start.x, start.y == 0.0f ? 0.0f : -start.y};
}

// Rotation about the screen axis in degrees: Down 0, Right 90, Up 180, Left -90.
constexpr float GetRotationOfDirection(DropDirection direction) {
    const auto* info = drop_detail::Find(direction);
    return info ? info->rotation : 0.0f;
}

constexpr std::string_view ToString(DropDirection direction) {
    const auto* info = drop_detail::Find(direction);
    return info ? info->name : std::string_view("Unknown");
}

}  // namespace Quorvane
