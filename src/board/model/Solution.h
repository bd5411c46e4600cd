#pragma once
// The result of one match analysis: the analysed cell, the caller's origin, which axes count, the
// partners on each side and which 2x2 square was found.
#include <array>
#include <cstdint>
#include <optional>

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

    // What the partners counted around the analysed cell make: a 2x2 square (`square` 0-3, or -1
    // for none) wins over nothing or a plain line of three; then a line of three or more; then,
    // with no match, a special chip that can fire from here; otherwise nothing.
    static std::optional<Solution> FromPartners(int32_t x_, int32_t y_, int32_t originX_, int32_t originY_,
                                                int32_t negH_, int32_t posH_, int32_t negV_, int32_t posV_,
                                                int32_t square, bool special) {
        Solution found;
        found.x = x_;
        found.y = y_;
        found.originX = originX_;
        found.originY = originY_;
        const int32_t H = negH_ + posH_;
        const int32_t V = negV_ + posV_;
        const int32_t lineCount = (H >= 2 ? H + 1 : 1) + (V >= 2 ? V : 0);
        if (square >= 0 && (lineCount == 1 || lineCount == 3)) {
            found.b = true;
            found.count = 4;
            found.boxCombinationPos = square;
            return found;
        }
        if (lineCount >= 3) {
            found.h = H > 1;
            found.v = V > 1;
            found.count = lineCount;
            found.negH = negH_;
            found.posH = posH_;
            found.negV = negV_;
            found.posV = posV_;
            return found;
        }
        if (special) {
            found.s = true;
            found.count = 1;
            return found;
        }
        return std::nullopt;
    }

    friend bool operator==(const Solution&, const Solution&) = default;
};

}  // namespace Quorvane
