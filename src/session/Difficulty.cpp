/*
 * Reads the difficulty ladder from its JSON file and answers which pace applies to a score. The
 * file is loaded on the first call and kept for the whole program, so the references and pointers
 * handed out stay valid.
 */
#include "session/Difficulty.h"

#include <string>
#include <vector>

#include "platform/AssetJson.h"

namespace {
struct Step {
    int fromScore = 0;
    Pace pace;
};

struct Ladder {
    Pace start;
    std::vector<Step> steps;  // in rising order of fromScore
};

Pace ReadPace(const AssetJson& j) {
    Pace p;
    p.enemies = j["enemies"].get(1, 20);
    // Never sooner than the session's shortest wait (a second) for the next enemy.
    p.spawnSeconds = j["spawnSeconds"].get(1.f, 600.f);
    p.shotSeconds = j["shotSeconds"].get(0.1f, 60.f);
    p.aimPercent = j["aimPercent"].get(0.f, 100.f);
    return p;
}

Ladder Read(const AssetJson& file) {
    Ladder ladder;
    ladder.start = ReadPace(file["start"]);
    for (const AssetJson& s : file["steps"]) {
        const int from = s["fromScore"].get(1, 1000000);
        // Equal or falling scores are refused because At() takes the last step that matches, which
        // is the highest only in rising order.
        if (!ladder.steps.empty() && from <= ladder.steps.back().fromScore)
            s["fromScore"].Fail("a score above the step before's");
        ladder.steps.push_back({from, ReadPace(s)});
    }
    return ladder;
}

const Ladder& TheLadder() {
    static const Ladder ladder = Read(AssetJson::Load("config/difficulty.json"));
    return ladder;
}
}  // namespace

const Pace& Difficulty::Start() {
    return TheLadder().start;
}

// With steps from 10 and 25, a score of 9 gives null, 24 the first step and 25 the second.
const Pace* Difficulty::At(int score) {
    const Pace* reached = nullptr;
    for (const Step& s : TheLadder().steps)
        if (score >= s.fromScore) reached = &s.pace;
    return reached;
}
