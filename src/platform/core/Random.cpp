/*
 * Every draw comes from one shared engine in the core state, so each moves the sequence on for the
 * others, and Seed restarts it for all.
 */
#include "platform/Random.h"

#include "platform/core/CoreState.h"

namespace Platform {

void Random::Seed(uint64_t seed) { Core::RandomEngine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Core::RandomEngine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 random bits: every float in [0, 1) that the draw can give is exact.
    return float(Core::RandomEngine()() >> 40) / float(1 << 24);
}

uint64_t Random::Next64() { return Core::RandomEngine()(); }

} // namespace Platform
