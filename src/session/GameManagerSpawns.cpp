// The run's enemies: which kinds the level sends, the clock that spawns them, the boss, and
// how hard they get as the score grows.
#include <algorithm>

#include "characters/CharRun.h"
#include "characters/Character.h"
#include "characters/MagicControl.h"
#include "config/GameConfig.h"
#include "config/Screens.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/LevelManager.h"
#include "session/GameManager.h"

void GameManager::SetListEnemyRandom() {
    if (LevelManager* lm = LevelManager::Instance()) lstEnemyType = lm->GetListEnemyCurLevel();
}

bool GameManager::HasEnemy(const CharacterBase* enemy) const {
    return std::any_of(lstEnemy.begin(), lstEnemy.end(),
                       [enemy](const Ref<CharacterBase>& e) { return e.get() == enemy; });
}

void GameManager::RemoveEnemy(const Combatant* enemy) {
    std::erase_if(lstEnemy,
                  [enemy](const Ref<CharacterBase>& e) { return !e || e.get() == enemy; });
}

void GameManager::SpawnArcher(bool isBoss) {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(GameConfig::TextArchers) : nullptr;
    Character* archer = o ? o->GetComponent<Character>() : nullptr;
    if (!archer) return;
    const float playerY = spear ? spear->transform().position().y : 0.f;
    // Never past the right edge, where no spear reaches (4:3 ends at x = 6.67).
    const float right = std::max(GameConfig::limitLeftX,
                                 std::min(GameConfig::limitRightX, screenSzie().x - enemyEdgeMargin));
    o->transform().SetPosition({Random::Range(GameConfig::limitLeftX, right),
                                Random::Range(playerY, screenSzie().y - 1.5f), 0});
    archer->Init(CHAR_TYPE::ENEMY);
    archer->SetBoss(isBoss);
    if (spear && spear->LifeLeft() <= 2 && Random::Range(0, 11) <= 6)
        archer->AddItem(ItemType::Apple);
    archer->SetHardMode(mPerentTarget, mTimeShoot);
    if (!HasEnemy(archer)) lstEnemy.push_back(Ref<CharacterBase>(archer));
}

void GameManager::SpawnRunner(bool isBoss) {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(GameConfig::TextTanker) : nullptr;
    CharRun* runner = o ? o->GetComponent<CharRun>() : nullptr;
    if (!runner) return;
    const float playerY = spear ? spear->transform().position().y : 0.f;
    o->transform().SetPosition({screenSzie().x, playerY - 0.3f, 0});
    runner->Init();
    runner->SetBoss(isBoss);
    if (!HasEnemy(runner)) lstEnemy.push_back(Ref<CharacterBase>(runner));
}

void GameManager::SpawnCaster(bool isBoss) {
    // With every station taken no caster comes; the clock starts over all the same.
    if (arrayPositionMagic.empty()) return;
    const int i = Random::Range(0, int(arrayPositionMagic.size()));
    GameObject* point = arrayPositionMagic[i];
    arrPosMagicUse.push_back(point);
    arrayPositionMagic.erase(arrayPositionMagic.begin() + i);
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(GameConfig::TextMagic) : nullptr;
    MagicControl* caster = o ? o->GetComponent<MagicControl>() : nullptr;
    if (!caster) {
        RestoreMagicPos(point);
        return;
    }
    caster->SetTypeRandom();
    caster->Init(point);
    caster->SetBoss(isBoss);
    lstEnemy.push_back(Ref<CharacterBase>(caster));
}

void GameManager::InitEnemy(bool isBoss) {
    if (int(lstEnemy.size()) >= mNumberEnemy) return;
    mTime += world().time.deltaTime;
    if (mTime < mTimeSpawnEnemy || lstEnemyType.empty()) return;
    switch (lstEnemyType[Random::Range(0, int(lstEnemyType.size()))]) {
        case TYPE_ENEMY::ARCHER:
            SpawnArcher(isBoss);
            break;
        case TYPE_ENEMY::TANKER:
            SpawnRunner(isBoss);
            break;
        case TYPE_ENEMY::MAGIC:
            SpawnCaster(isBoss);
            break;
        default:
            break;
    }
    mTime = 0;
    mTimeSpawnEnemy = Random::Range(minTimeSpawnEnemy, mMaxTimeSpawnEnemy);
}

// As the score grows more enemies stand at once, and they come faster and aim better.
void GameManager::StepDifficulty() {
    const Pace* step = Difficulty::At(score);
    if (!step) return;
    mNumberEnemy = step->enemies;
    mMaxTimeSpawnEnemy = step->spawnSeconds;
    mTimeShoot = step->shotSeconds;
    mPerentTarget = step->aimPercent;
}

void GameManager::InitBoss() {
    if (gameState == GAME_STATE::LOSE) return;
    if (Screens* screens = Screens::Current()) screens->ShowNotice("BOSS");
    mTime = 99;
    // The announcement holds play only if it was on: a kill by a spear already in the air
    // while a panel holds it (the pause, an offer) leaves play to that panel.
    if (gameState == GAME_STATE::PLAYING) {
        gameState = GAME_STATE::PAUSE;
        mIsHeldByNotice = true;
    }
    ++mNumberEnemy;
    InitEnemy(true);
    canInitBoss = false;
    mIsHaveBoss = true;
}
