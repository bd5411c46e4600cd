/*
 * Steps a 64-bit state and mixes the old state into each 32-bit draw, from which ranges and
 * fractions are derived.
 */
#include "engine/Random.h"

namespace Quorvane {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to pass through every state.
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint32_t bound = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // For a bound of 6 the threshold is 4: draws 0 to 3 are redrawn, and the 4294967292 left
    // divide evenly by 6.
    uint32_t threshold = (0u - bound) % bound;  // rejects the biased low end
    for (;;) {
        uint32_t r = NextUInt();
        if (r >= threshold) return minInclusive + static_cast<int>(r % bound);
    }
}

float Random::value() {
    // Dividing by 2^24 - 1 lets the top draw give exactly 1.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace Quorvane
