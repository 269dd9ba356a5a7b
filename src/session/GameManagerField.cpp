// The field fitted to the screen's shape: the thrower, the caster stations and the standing
// enemies kept within reach.
#include <algorithm>

#include "characters/CharRun.h"
#include "platform/GameObject.h"
#include "player/Lancor.h"
#include "session/GameManager.h"
#include "world/LandControl.h"

// A station's own position is recorded before FitToScreen may move it, so later fits start from
// the true place.
void GameManager::AddMagicStation(GameObject* station) {
    if (!station) return;
    mStationHomes.push_back({station, station->transform().position()});
    arrayPositionMagic.push_back(station);
    FitToScreen();
}

// Every fit starts from the recorded homes, not from the last result, so a screen that widens
// again puts things back. With a home at x = -6 and a left limit of -5, the thrower's place
// becomes -5; a later limit of -8 returns it to -6.
void GameManager::FitToScreen() {
    mFittedTo = screenSzie();
    const float left = -screenSzie().x + throwerEdgeMargin;
    const Vec3 home{std::max(mPosHomePlayer.x, left), mPosHomePlayer.y, mPosHomePlayer.z};
    // Moving by the difference, not to the home itself, keeps whatever offset the thrower has at
    // that moment.
    const Vec3 shift = home - mPosOrgPlayer;
    mPosOrgPlayer = home;
    Lancor* lancor = thrower();
    if (lancor && shift != Vec3{} && lancor->IsAlive()) {
        lancor->transform().SetPosition(lancor->transform().position() + shift);
        if (LandControl* land = lancor->carried.land.get())
            land->transform().SetPosition(land->transform().position() + shift);
    }
    const float right = screenSzie().x - enemyEdgeMargin;
    // This list also holds stations in use, which SpawnCaster takes out of arrayPositionMagic.
    for (auto& [station, at] : mStationHomes)
        station->transform().SetPosition({std::min(at.x, right), at.y, at.z});
    MoveEnemiesInside();
}

// Archers and casters stand where they came; a narrower screen would leave them out of reach.
void GameManager::MoveEnemiesInside() {
    const float right = screenSzie().x - enemyEdgeMargin;
    for (auto& ref : lstEnemy) {
        CharacterBase* e = ref.get();
        // Runners are left alone: SpawnRunner starts them at the screen's right edge.
        if (!e || !e->IsAlive() || dynamic_cast<CharRun*>(e)) continue;
        const float over = e->transform().position().x - right;
        if (over <= 0) continue;
        e->transform().SetPosition(e->transform().position() - Vec3(over, 0, 0));
        if (LandControl* land = e->carried.land.get())
            land->transform().SetPosition(land->transform().position() - Vec3(over, 0, 0));
    }
}
