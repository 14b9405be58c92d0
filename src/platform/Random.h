#pragma once
// The one source of random draws; seeded by the frontend (headless: --seed) so that any run
// can be replayed.

#include <cstdint>

namespace Platform {

class Random {
public:
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive); // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float Value(); // [0, 1)
    static uint64_t Next64();
};

} // namespace Platform
