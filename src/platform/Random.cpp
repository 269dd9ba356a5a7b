#include "platform/Random.h"

#include "platform/EngineContext.h"

int RandomStream::Range(int a, int b) {
    if (b <= a) return a;
    uint32_t span = uint32_t(int64_t(b) - int64_t(a));
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
    uint32_t v;
    do v = engine_();
    while (v > limit);
    return int(int64_t(a) + v % span);
}

float RandomStream::Range(float a, float b) {
    double u = double(engine_()) / double(UINT32_MAX);
    return float(a + (double(b) - a) * u);
}

namespace {
// The run's draws; a context seeds its own as it begins.
struct RunDraws {
    RandomStream stream{std::random_device{}()};
    RandomStream looks{std::random_device{}()};
};
// The looks' seed, another than the game's so the two streams do not run alike.
constexpr uint32_t kLooksSeed = 0x9e3779b9u;
}  // namespace

RandomStream& Random::Stream() {
    return EngineContext::Current().kept.Get<RunDraws>().stream;
}

RandomStream& Random::Looks() {
    return EngineContext::Current().kept.Get<RunDraws>().looks;
}

void Random::Seed(uint32_t seed) {
    Stream().Seed(seed);
    Looks().Seed(seed ^ kLooksSeed);
}

int Random::Range(int a, int b) {
    return Stream().Range(a, b);
}

float Random::Range(float a, float b) {
    return Stream().Range(a, b);
}
