#pragma once
// The eight neighbour directions of a cell. "Top" is up on screen (board y + 1).
// Everything here is constexpr and allocation-free.
#include <array>
#include <cstdint>
#include <string_view>

#include "board/model/BoardPosition.h"

namespace Quorvane {

enum class Side : int32_t {
    Null = -1,
    Right = 0,
    Left = 1,
    Top = 2,
    Bottom = 3,
    RightTop = 4,
    LeftTop = 5,
    RightBottom = 6,
    LeftBottom = 7,
};

namespace side_detail {
struct SideInfo {
    int32_t dx;
    int32_t dy;
    Side opposite;
    std::string_view name;
};
// Indexed by value 0..7.
inline constexpr std::array<SideInfo, 8> kSides{{
    {+1, 0, Side::Left, "Right"},
    {-1, 0, Side::Right, "Left"},
    {0, +1, Side::Bottom, "Top"},
    {0, -1, Side::Top, "Bottom"},
    {+1, +1, Side::LeftBottom, "RightTop"},
    {-1, +1, Side::RightBottom, "LeftTop"},
    {+1, -1, Side::LeftTop, "RightBottom"},
    {-1, -1, Side::RightTop, "LeftBottom"},
}};
constexpr const SideInfo* Find(Side side) {
    const auto v = static_cast<int32_t>(side);
    return (v >= 0 && v < 8) ? &kSides[static_cast<size_t>(v)] : nullptr;
}
}  // namespace side_detail

// Any value outside 0..7 (Null included) has offset (0, 0) and opposite Null.
constexpr int32_t SideOffsetX(Side side) {
    const auto* info = side_detail::Find(side);
    return info ? info->dx : 0;
}
constexpr int32_t SideOffsetY(Side side) {
    const auto* info = side_detail::Find(side);
    return info ? info->dy : 0;
}
constexpr BoardPosition SideOffset(Side side) {
    return {SideOffsetX(side), SideOffsetY(side)};
}
constexpr Side MirrorSide(Side side) {
    const auto* info = side_detail::Find(side);
    return info ? info->opposite : Side::Null;
}

// The inverse of the offset table for dx, dy in {-1, 0, 1}; (0, 0) and longer steps give Null.
constexpr Side DirectionByVector(int32_t dx, int32_t dy) {
    for (size_t i = 0; i < side_detail::kSides.size(); ++i) {
        if (side_detail::kSides[i].dx == dx && side_detail::kSides[i].dy == dy) return static_cast<Side>(i);
    }
    return Side::Null;
}
constexpr Side DirectionByVector(BoardPosition delta) {
    return DirectionByVector(delta.x, delta.y);
}

// The two fixed orders in which the board walks sides. Note RightBottom comes before LeftTop.
inline constexpr std::array<Side, 8> allSides{Side::Right,   Side::Left,      Side::Top,
                                              Side::Bottom,  Side::RightTop,  Side::RightBottom,
                                              Side::LeftTop, Side::LeftBottom};
inline constexpr std::array<Side, 4> straightSides{Side::Right, Side::Left, Side::Top, Side::Bottom};

// The enumerator name, for traces; values outside the enumeration read as "Unknown".
constexpr std::string_view ToString(Side side) {
    if (side == Side::Null) return "Null";
    const auto* info = side_detail::Find(side);
    return info ? info->name : std::string_view("Unknown");
}

}  // namespace Quorvane
