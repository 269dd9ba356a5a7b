// A run for a test field with no session: the art tables and the shared scene objects
// gameplay reads, and a record of what gameplay reports.
#pragma once

#include <vector>

#include "config/Run.h"
#include "platform/Component.h"
#include "player/ThrowerBase.h"

struct FieldRun : Component, Run {
    std::vector<Kill> kills;
    std::vector<const Combatant*> gone;
    int bossesDown = 0, falls = 0, goalChecks = 0;

    void OnCreate() override { Run::Plug(this); }

    void OnKill(const Kill& kill) override { kills.push_back(kill); }
    void OnEnemyGone(const Combatant* enemy) override { gone.push_back(enemy); }
    void OnBossDown(const Vec3&) override { ++bossesDown; }
    bool OnThrowerFell() override {
        ++falls;
        return false;
    }
    void OnSpearChosen(TYPE_ARROW) override {}
    void OnSpearThrown(TYPE_ARROW) override {}
    void OnAppleShot() override {
        if (spear) spear->AddHealth();
    }
    void CheckLevelGoals() override { ++goalChecks; }
    void OnLevelGoalsMet() override {}
    void OnLevelUnlocked(LevelBonusType, int) override {}
    void OnLevelStarted(int) override {}
};
