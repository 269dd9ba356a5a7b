// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Options {
    // --size bounds; the renderer may allow less, which the game checks once it has one.
    static constexpr int kMinSide = 64, kMaxSide = 8192;

    bool headless = false;
    std::optional<uint32_t> seed;
    std::string dataDir;
    float screenshotAt = -1;
    std::string screenshotFile;
    std::string scene;
    float duration = -1;
    int width = 1280;
    int height = 720;
    std::vector<std::pair<std::string, int>> sets;
    bool autoplay = false;
    bool stats = false;         // print the start-up timeline and the CPU time per second
    float spread = 3;           // the bot's aiming error, degrees
    std::string ads = "ready";  // the house videos: ready, none (never ready) or fail
    std::string opponent;       // the duel's computer: easy, normal or hard ("": as stored)
    int duels = 0;              // the duel bot stops after this many duels (0: no limit)
    std::string daily;          // "YYYY-MM-DD": the day the daily challenge plays
    std::string replayFile;     // play this recorded run back
    bool verify = false;        // ... headless, and say only what it proves
};

enum class ParseResult { Run, Help, Error };

// Fills options from argv; on Error, error says what was wrong.
ParseResult ParseOptions(int argc, char** argv, Options& options, std::string& error);
const char* Usage();
