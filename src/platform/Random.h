// The game's random source. Whole numbers come from [a, b) and exclude b;
// floats come from [a, b] and include both ends.
#pragma once

#include <cstdint>
#include <random>

// One stream of draws by those rules. The game has one; a bot keeps its own, so that what it
// decides never moves the game's draws and a run can be replayed from the presses alone.
class RandomStream {
  public:
    explicit RandomStream(uint32_t seed = 1) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }
    int Range(int a, int b);
    float Range(float a, float b);
    // A whole 32-bit draw (a seed for another stream).
    uint32_t Next() { return engine_(); }

  private:
    std::mt19937 engine_;
};

class Random {
  public:
    static void Seed(uint32_t seed);
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float Value() { return Range(0.f, 1.f); }
    // The game's stream itself.
    static RandomStream& Stream();
    // The draws of what only shows (the particles of bursts, flames and smoke), seeded with
    // the game's: how an effect looks, or whether one plays, never moves the game's draws.
    static RandomStream& Looks();
};
