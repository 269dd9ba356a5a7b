// The game's one random source. Whole numbers come from [a, b) and exclude b;
// floats come from [a, b] and include both ends.
#pragma once

#include <cstdint>
#include <random>

class Random {
  public:
    static void Seed(uint32_t seed);
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float Value() { return Range(0.f, 1.f); }

  private:
    static std::mt19937& Engine();
};
