// What gameplay sees of the run it is part of: a small view of the run's state and its shared
// scene objects, and the events gameplay reports to it. The session implements it and plugs
// itself in when the scene builds it; with none plugged in (a test field, the demo)
// characters and projectiles play on their own. Their pictures are the world's (config/Art.h).
#pragma once

#include <string>
#include <vector>

#include "config/Enums.h"
#include "config/Field.h"
#include "config/Port.h"
#include "platform/Graphics.h"
#include "platform/Math.h"

class Combatant;
class GameObject;
class LineRenderer;

struct RunView : Field {
    GAME_STATE gameState = GAME_STATE::IDLE;
    int level = 0;
    // The player's thrower as the enemies see it: where they aim and whom they strike.
    Combatant* spear = nullptr;
    LineRenderer* line = nullptr;                      // the drag line
    GameObject* arrPosOfLine[2] = {nullptr, nullptr};  // drag-line markers: press, finger
    GameObject* particleGold = nullptr;
    GameObject* particleGoldBoss = nullptr;       // coin burst placed at a dead boss
    std::vector<GameObject*> arrayPositionMagic;  // free caster spawn points
    std::vector<GameObject*> arrPosMagicUse;      // taken caster spawn points

    // A caster's station is free again.
    void RestoreMagicPos(GameObject* position);
};

// A paid kill: which goal it counts towards, and how it was made.
struct Kill {
    PropertyType kind = PropertyType::NumberKillArcher;
    bool boss = false;
    bool headshot = false;
    const Combatant* enemy = nullptr;

    // Score and coins it pays: twice for a headshot.
    int Pay() const { return headshot ? 2 : 1; }
    // What floats over the body: "Headshot +2" or "+1".
    std::string PayText() const { return (headshot ? "Headshot +" : "+") + std::to_string(Pay()); }
};

class Run : public RunView, public Pluggable<Run> {
  public:
    virtual ~Run() = default;

    // Pays score and coins (twice for a headshot), counts the kill towards the level's goals
    // unless it was the boss, checks the goals and forgets the enemy.
    virtual void OnKill(const Kill& kill) = 0;
    // An enemy left the field without being paid for.
    virtual void OnEnemyGone(const Combatant* enemy) = 0;
    // A boss fell at this place: the level ends once the field is clear.
    virtual void OnBossDown(const Vec3& where) = 0;
    // The thrower fell off the screen. True when the run goes on to the revive offer.
    virtual bool OnThrowerFell() = 0;
    virtual void OnSpearChosen(TYPE_ARROW type) = 0;
    // A spear left the thrower's hand carrying this kind (Default for a plain one).
    virtual void OnSpearThrown(TYPE_ARROW kind) = 0;
    // A projectile, whoever threw it, shot an apple: the thrower gets a life back.
    virtual void OnAppleShot() = 0;
    // Asks the level whether its goals are met now.
    virtual void CheckLevelGoals() = 0;
    // The level's goals are met (its counters are already back at zero): the boss comes.
    virtual void OnLevelGoalsMet() = 0;
    // The boss level is won: the run pays (or hands over to the reward box) and ends the
    // boss phase; then the next level starts with this number.
    virtual void OnLevelUnlocked(LevelBonusType bonus, int amount) = 0;
    virtual void OnLevelStarted(int number) = 0;
};
