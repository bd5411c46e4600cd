#pragma once
// The game's random numbers. Two generators per engine, seeded at start (see
// Engine::random and Engine::cosmeticRandom): the same seed and the same input frames give
// the same game. Game code never uses rand() or
// std::random_device. (PCG32, with unbiased bounded draws, so results are the same on
// every platform and standard library.)
#include <cstdint>

namespace Quorvane {

class Random {
public:
    explicit Random(uint64_t seed = 0x51u) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float value();  // [0, 1]

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace Quorvane
