// The single-player session controller: match state, score and coins, the live enemies and
// the clock that spawns them, the boss phase, revive and game over. It also holds the art
// tables and shared scene objects the rest of the game reads.
#pragma once

#include <vector>

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Object.h"

class CharacterBase;
class GameObject;
class Lancor;
class LineRenderer;
class Tutorial;

// A look: pictures by part index and the helmet that comes with it.
struct Skin {
    std::vector<const Sprite*> arrSprite;
    ItemType helmetType = ItemType(0);
};

class GameManager : public Component {
  public:
    // World position of the screen's top-right corner: x and y are the half-width and
    // half-height of the view, the bottom edge is at -y.
    static inline Vec3 screenSzie{8.889f, 5.f, 0};
    static GameManager* Instance() { return _instance.get(); }

    GameObject* arrPosOfLine[2] = {nullptr, nullptr};  // drag-line markers: press, finger
    GameObject* particleGold = nullptr;
    GameObject* particleGoldBoss = nullptr;  // coin burst placed at a dead boss
    LineRenderer* line = nullptr;            // the drag line
    Lancor* spear = nullptr;                 // the player's thrower
    Tutorial* tutorial = nullptr;
    std::vector<GameObject*> arrayPositionMagic;  // free caster spawn points
    std::vector<GameObject*> arrPosMagicUse;      // taken caster spawn points
    std::vector<TYPE_ENEMY> lstEnemyType;
    std::vector<Ref<CharacterBase>> lstEnemy;
    GAME_STATE gameState = GAME_STATE::IDLE;
    std::vector<Skin> arrSkin, arrSkinFreeze;
    // Projectile pictures by kind + 1 (index 1 is the plain kind, 2 freeze, 3 fire,
    // 4 explosion, 5 poison; index 0 is the spear as it leaves the hand).
    std::vector<const Sprite*> arrSpriteArrow, arrIconArrow, arrSpriteBow, arrSpriteSpear,
        arrSpriteSpearCol;
    std::vector<Skin> arrSpriteArcher, arrSpriteArcherFreeze;
    int score = 0;
    int highScore = 0;
    int coin = 0;
    int level = 0;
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
    void OnDestroy() override;

    void LoadData();
    void MainMenuState();
    void Play();
    void InitEnemy(bool isBoss);
    void SetListEnemyRandom();
    void InitBoss();
    void AddScore(int add);
    void AddCoin(int add);
    void RestoreMagicPos(GameObject* position);
    // A caster station where the field is 16:9; on narrower screens it moves in from the edge.
    void AddMagicStation(GameObject* station);
    // Moves the thrower, the stations and the standing enemies into a view of a new shape.
    void FitToScreen();
    void SetArrowType(TYPE_ARROW type);
    void ShowPanelRevive();
    void Rivive();
    void GameOver();
    // A run is on from Play() to its game over or the menu, paused or not.
    bool IsRunOn() const { return mIsRunOn; }
    // Pauses the run for a panel; a pending announcement no longer resumes it.
    void PauseRun();
    // The announcement has arrived: play goes on unless something else paused the run since.
    void NoticeArrived();
    bool IsHeldByNotice() const { return mIsHeldByNotice; }
    void FinishLevel(bool isFinish) { mIsFinishLevel = isFinish; }
    void SetHaveBoss(bool isHaveBoss) { canInitBoss = mIsHaveBoss = isHaveBoss; }
    bool HasEnemy(const CharacterBase* enemy) const;
    void RemoveEnemy(const CharacterBase* enemy);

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
    void SpawnArcher(bool isBoss);
    void MoveEnemiesInside();
    void SpawnRunner(bool isBoss);
    void SpawnCaster(bool isBoss);
    void PutThrowerBack();
    void EndBossPhase();

    int mNumberEnemy = 1;
    float mTime = 0;
    float mTimeSpawnEnemy = 0;
    float mMaxTimeSpawnEnemy = 5;
    float mTimeShoot = 2;
    float mPerentTarget = 10;
    bool mIsRivive = false;
    bool mIsRunOn = false;
    bool mIsHeldByNotice = false;  // paused until the "BOSS" announcement arrives
    Vec3 mPosOrgPlayer{};
    Vec3 mPosHomePlayer{};  // where the thrower stands when the screen is wide enough
    Vec3 mFittedTo{};       // the screen bounds the field was last fitted to
    std::vector<std::pair<GameObject*, Vec3>> mStationHomes;
    int countGameOver = 0;
    static inline Ref<GameManager> _instance;
};
