/*
 * Watches the game state each frame to credit play time in whole seconds and to notice the end of
 * a run; kills and purchases come in as direct calls.
 */
#include "session/AchievementFeed.h"

#include <cmath>

#include "platform/World.h"
#include "progress/AchievementManager.h"
#include "session/GameManager.h"

namespace {
AchievementManager* Achievements() {
    return AchievementManager::Instance();
}
}  // namespace

void AchievementFeed::OnUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const GAME_STATE state = gm->gameState;
    // A pause still belongs to the run, so pausing does not set off the end check, though no time
    // is counted.
    const bool inRun = state == GAME_STATE::PLAYING || state == GAME_STATE::PAUSE;
    if (state == GAME_STATE::PLAYING) {
        mUncounted += world().time.deltaTime;
        if (mUncounted >= 1) {
            const float whole = std::floor(mUncounted);
            // The fraction is carried over: 0.75 plus 0.5 makes 1.25, which credits 1 second and
            // keeps 0.25.
            mUncounted -= whole;
            if (AchievementManager* a = Achievements())
                a->AddValue(PropertyType::PlaySeconds, int(whole));
        }
    }
    // Compares with the previous frame, so it fires once per run; mInRun must be updated after it.
    if (mInRun && !inRun) CheckSpearsHeld();  // spears picked up in the run count too
    mInRun = inRun;
}

void AchievementFeed::OnKill(PropertyType kind) {
    if (AchievementManager* a = Achievements()) {
        a->CountKill(kind);
        a->CheckAchievements();
    }
}

void AchievementFeed::OnItemBought() {
    CheckSpearsHeld();
}

void AchievementFeed::CheckSpearsHeld() {
    if (AchievementManager* a = Achievements()) {
        a->RecordSpearsHeld();
        a->CheckAchievements();
    }
}
