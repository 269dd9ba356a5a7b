/*
 * Draws all numbers from one shared engine, seeded from the system on first use; Seed restarts its
 * sequence.
 */
#include "platform/Random.h"

std::mt19937& Random::Engine() {
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

void Random::Seed(uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint32_t span = uint32_t(int64_t(b) - int64_t(a));
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
    // With a span of 10 the limit is 4294967289; the six values above it are drawn again, as they
    // would favour remainders 0 to 5.
    uint32_t v;
    do v = Engine()();
    while (v > limit);
    return int(int64_t(a) + v % span);
}

float Random::Range(float a, float b) {
    double u = double(Engine()()) / double(UINT32_MAX);
    return float(a + (double(b) - a) * u);
}
