// The single-player session controller: match state, score and coins, the live enemies and
// the clock that spawns them, the boss phase, revive and game over. It is the run gameplay
// reports to, and holds the shared scene objects gameplay reads.
#pragma once

#include <functional>
#include <vector>

#include "config/Enums.h"
#include "config/Run.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Singleton.h"
#include "session/Difficulty.h"
#include "world/FieldHold.h"

class CharacterBase;
class Lancor;
class Tutorial;

class GameManager : public Component, public Singleton<GameManager>, public Run {
  public:
    Tutorial* tutorial = nullptr;
    std::vector<TYPE_ENEMY> lstEnemyType;
    std::vector<Ref<CharacterBase>> lstEnemy;
    // Told the final score of every run that ends; the scene connects it to analytics.
    std::function<void(int score)> onGameOver;
    // Told of every kill the run pays for (the bot's tally).
    std::function<void(const Kill& kill)> onKillPaid;
    int score = 0;
    int highScore = 0;
    int coin = 0;
    int coinInRound = 0;
    Color colorZeroAlpha{};
    Color colorActivated{};
    float minTimeSpawnEnemy = 1.0f;
    // How far in from the screen's edges the thrower and the enemies stand, whatever its shape.
    float throwerEdgeMargin = 0.9f;
    float enemyEdgeMargin = 0.9f;
    bool canInitBoss = false;
    bool mIsFinishLevel = false;  // the boss is dead; the level ends when the field is clear

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void LoadData();
    void MainMenuState();
    void Play();
    // A try at today's daily challenge: its level, spawns and boss from the day's seed. False
    // when today's tries are spent.
    bool PlayDaily();
    // REPLAY during a run: it ends, and another of its kind starts (a daily try: another try
    // of the day). False when the day's tries are spent: the try ended and none started.
    bool PlayAgain();
    // The run on (or the last one) is a daily try.
    bool IsDaily() const { return mIsDaily; }
    void InitEnemy(bool isBoss);
    void SetListEnemyRandom();
    void InitBoss();
    void AddScore(int add);
    void AddCoin(int add);
    // Coins earned at a world point: the counter shows them arriving from there.
    void AddCoinFrom(int add, const Vec3& where);
    // A caster station where the field is 16:9; on narrower screens it moves in from the edge.
    void AddMagicStation(GameObject* station);
    // Moves the thrower, the stations and the standing enemies into a view of a new shape.
    void FitToScreen();
    void SetArrowType(TYPE_ARROW type);
    void ShowPanelRevive();
    void Rivive();
    // The shield offer of the in-game panel: once per run, while playing; opening it pauses.
    bool CanOfferShield() const;
    bool OfferShield();
    // The offer's video was watched: the thrower holds a shield and the run goes on. Either
    // answer resumes only a thrower the offer still holds (one killed meanwhile has fallen
    // to the revive offer or the result).
    void GiveShield();
    void DeclineShield();
    void GameOver();
    // A run is on from Play() to its game over or the menu, paused or not.
    bool IsRunOn() const { return mIsRunOn; }
    // The player's pause: the field stands still until Resume() (or the run ends).
    void HoldField();
    void Resume();
    // Pauses the run for a panel; a pending announcement no longer resumes it.
    void PauseRun();
    // The announcement has arrived: play goes on unless something else paused the run since.
    void NoticeArrived();
    bool IsHeldByNotice() const { return mIsHeldByNotice; }
    void FinishLevel(bool isFinish) { mIsFinishLevel = isFinish; }
    void SetHaveBoss(bool isHaveBoss) { canInitBoss = mIsHaveBoss = isHaveBoss; }
    bool HasEnemy(const CharacterBase* enemy) const;
    void RemoveEnemy(const Combatant* enemy);

    // What gameplay reports.
    void OnKill(const Kill& kill) override;
    void OnEnemyGone(const Combatant* enemy) override { RemoveEnemy(enemy); }
    void OnBossDown(const Vec3& where) override;
    bool OnThrowerFell() override;
    void OnSpearChosen(TYPE_ARROW type) override { SetArrowType(type); }
    void OnSpearThrown(TYPE_ARROW kind) override;
    void OnAppleShot() override;
    void CheckLevelGoals() override;
    void OnLevelGoalsMet() override;
    void OnLevelUnlocked(LevelBonusType bonus, int amount) override;
    void OnLevelStarted(int number) override;

    // The player's thrower as the session knows it (the enemies see only a `Combatant`, `spear`).
    Lancor* thrower() const;

    // Read by tests and the overlay.
    int numberEnemy() const { return mNumberEnemy; }
    float maxTimeSpawnEnemy() const { return mMaxTimeSpawnEnemy; }
    float timeShoot() const { return mTimeShoot; }
    float perentTarget() const { return mPerentTarget; }
    bool isRivive() const { return mIsRivive; }
    bool isHaveBoss() const { return mIsHaveBoss; }
    int countGameOvers() const { return countGameOver; }

    bool mIsHaveBoss = false;

  private:
    // The coins go to the run and the save; the counter is told how apart.
    void Credit(int add);
    bool mIsShieldOffered = false;  // this run's shield offer was opened
    bool HeldByShieldOffer() const;
    FieldHold mHold;
    void StepDifficulty();
    void SpawnArcher(bool isBoss);
    void MoveEnemiesInside();
    void SpawnRunner(bool isBoss);
    void SpawnCaster(bool isBoss);
    void PutThrowerBack();
    void EndBossPhase();

    int mNumberEnemy = Difficulty::Start().enemies;
    float mTime = 0;
    float mTimeSpawnEnemy = 0;
    float mMaxTimeSpawnEnemy = Difficulty::Start().spawnSeconds;
    float mTimeShoot = Difficulty::Start().shotSeconds;
    float mPerentTarget = Difficulty::Start().aimPercent;
    bool mIsRivive = false;
    bool mIsRunOn = false;
    bool mIsHeldByNotice = false;     // paused until the "BOSS" announcement arrives
    bool mIsLevelToAnnounce = false;  // a new level began: "LEVEL n" when play goes on
    Vec3 mPosOrgPlayer{};
    Vec3 mPosHomePlayer{};  // where the thrower stands when the screen is wide enough
    Vec3 mFittedTo{};       // the screen bounds the field was last fitted to
    std::vector<std::pair<GameObject*, Vec3>> mStationHomes;
    int countGameOver = 0;
    bool mIsDaily = false;
    // A daily try is over: its score counts for the day, and the player's own level is back.
    void EndDaily();
};
