#pragma once
// The result of one match analysis: the analysed cell, the caller's origin, which axes count, the
// partners on each side and which 2x2 square was found.
#include <array>
#include <cstdint>

namespace Quorvane {

struct Solution {
    int32_t x = 0, y = 0;                // the analysed cell; the special chip is made here
    int32_t originX = -1, originY = -1;  // the origin the caller gave
    bool h = false;                      // the horizontal run counts (two or more partners)
    bool v = false;                      // the vertical run counts
    bool b = false;                      // a 2x2 square
    bool s = false;                      // no match, but a special chip that can be fired from here
    int32_t count = 0;
    int32_t negH = 0, negV = 0, posH = 0, posV = 0;  // partners left, below, right, above
    int32_t boxCombinationPos = 0;                   // which square (0-3) of findBoxCombinationOffset

    // Square k is the analysed cell, (x + dx[k], y + dy[k]), (x, y + dy[k]) and (x + dx[k], y):
    // 0 up-left, 1 down-right, 2 up-right, 3 down-left.
    static constexpr std::array<int32_t, 4> findBoxCombinationOffsetX{-1, +1, +1, -1};
    static constexpr std::array<int32_t, 4> findBoxCombinationOffsetY{+1, -1, +1, -1};

    friend bool operator==(const Solution&, const Solution&) = default;
};

}  // namespace Quorvane
