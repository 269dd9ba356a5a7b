// Game time: a fixed simulation step and the time played since the scene world began.
#pragma once

#include <cstdint>

struct Time {
    float deltaTime = 1.f / 60.f;  // the fixed step, seconds
    double time = 0;               // seconds since the world started
    uint64_t frameCount = 0;
};
