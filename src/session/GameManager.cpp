#include "session/GameManager.h"

#include <algorithm>

#include "characters/CharRun.h"
#include "characters/Character.h"
#include "characters/MagicControl.h"
#include "config/Counters.h"
#include "config/GameConfig.h"
#include "config/Interstitials.h"
#include "config/Screens.h"
#include "config/Sound.h"
#include "platform/Ads.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/DailyChallenge.h"
#include "progress/LevelManager.h"
#include "progress/Profile.h"
#include "session/AchievementFeed.h"
#include "session/Tutorial.h"
#include "shop/ShopControl.h"
#include "world/LandControl.h"

namespace {
void ResetLevelCounters() {
    if (LevelManager* lm = LevelManager::Instance())
        for (PropertyType t : {PropertyType::NumberKillArcher, PropertyType::NumberKillRunner,
                               PropertyType::NumberKillMagic})
            lm->SetValue(t, 0);
}
}  // namespace

void GameManager::OnCreate() {
    if (spear) mPosHomePlayer = mPosOrgPlayer = spear->transform().position();
    colorZeroAlpha = {127, 127, 127, 0};
    colorActivated = {47, 47, 47, 255};
    // The camera fit runs first (its object is built before this one), so this agrees with it.
    if (Camera* cam = Camera::main()) {
        screenSzie = cam->ScreenToWorldPoint({float(Screen::width), 0});
        // Below 4:3 the view is taller than the field (the scenery's height): the field ends
        // where a 4:3 view of its width would.
        screenSzie.y = std::min(screenSzie.y, screenSzie.x / Screen::kNarrowestAspect);
    }
    screenSzie.z = 0;
    if (ClaimFirst()) {
        Run::Plug(this);
    } else
        world().Destroy(gameObject());
}

void GameManager::OnStart() {
    FitToScreen();
    const bool firstLaunch = Prefs::GetInt(GameConfig::TextFirstTime) == 0;
    if (firstLaunch) {
        // Stored whole: a save that says the game was set up owns the starting bow and skin.
        Prefs::Batch setUp;
        Prefs::SetInt(GameConfig::ArrowSelect1, 5);
        Prefs::SetInt(GameConfig::ArrowSelect2, 5);
        Prefs::SetInt(GameConfig::TextFirstTime, 1);
        Prefs::SetInt(EnumName(BowType::Default), 1);
        Prefs::SetInt(EnumName(SkinType::Char1), 1);
        Prefs::SetInt(GameConfig::TextLevel, 1);
    }
    // Read (and the level's kill counts started afresh) before the menu shows them.
    LoadData();
    if (!firstLaunch) {
        MainMenuState();
        return;
    }
    gameState = GAME_STATE::TUTORIAL;
    if (tutorial) tutorial->Init();
    MainMenuState();
    if (Screens* screens = Screens::Current()) screens->Tutorial();
}

void GameManager::LoadData() {
    if (Profile* profile = Profile::Instance()) highScore = profile->GetBestScore();
    level = Counters::Load(GameConfig::TextLevel);
    coin = Counters::Load(GameConfig::TextCoin);
    ResetLevelCounters();
}

void GameManager::PutThrowerBack() {
    if (!spear) return;
    spear->transform().SetPosition(mPosOrgPlayer);
    spear->transform().SetEulerAngles({0, 0, 0});
    spear->lifeCur = spear->life = GameConfig::health;
    spear->Init();
    if (LandControl* land = spear->carried.land.get())
        land->Init(land->transform().position(), true);
}

// A run's boss phase and revive belong to that run alone: whichever way it ended (a game over,
// REPLAY, MENU, a fall during the boss announcement), the next one starts spawning afresh.
void GameManager::EndBossPhase() {
    mIsHeldByNotice = false;
    mIsLevelToAnnounce = false;
    canInitBoss = false;
    mIsHaveBoss = false;
    mIsFinishLevel = false;
}

void GameManager::MainMenuState() {
    if (mIsRunOn) EndDaily();
    gameState = GAME_STATE::IDLE;
    mNumberEnemy = 1;
    score = 0;
    mIsRivive = false;
    mIsRunOn = false;
    for (GameObject* p : arrPosMagicUse) arrayPositionMagic.push_back(p);
    arrPosMagicUse.clear();
    // Switched off and handed back to the pool, so the next run reuses them.
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    for (auto it = lstEnemy.rbegin(); it != lstEnemy.rend(); ++it) {
        CharacterBase* enemy = it->get();
        if (!enemy) continue;
        enemy->Reset();
        enemy->gameObject().SetActive(false);
        LandControl* land = enemy->carried.land.get();
        if (land) land->gameObject().SetActive(false);
        if (pool) {
            pool->Despawn(enemy->gameObject());
            if (land) pool->Despawn(land->gameObject());
        }
    }
    lstEnemy.clear();
    // After the enemies: a boss taken off the field reads as dead and would win the level.
    EndBossPhase();
    mMaxTimeSpawnEnemy = GameConfig::timeInitEnemy;
    mTimeSpawnEnemy = Random::Range(minTimeSpawnEnemy, GameConfig::timeInitEnemy);
    PutThrowerBack();
    if (Screens* screens = Screens::Current()) screens->MainMenu();
}

bool GameManager::PlayDaily() {
    if (!DailyChallenge::BeginTry()) return false;
    const int day = DailyChallenge::Today();
    Random::Seed(DailyChallenge::Seed(day));
    if (LevelManager* lm = LevelManager::Instance())
        lm->StartDaily(DailyChallenge::LevelNumber(day));
    level = DailyChallenge::LevelNumber(day);
    mIsDaily = true;
    Play();
    return true;
}

void GameManager::EndDaily() {
    if (!mIsDaily) return;
    mIsDaily = false;
    DailyChallenge::EndTry(score);
    if (LevelManager* lm = LevelManager::Instance()) lm->LoadLevel();
    level = Counters::Load(GameConfig::TextLevel);
}

void GameManager::Play() {
    coinInRound = 0;
    mIsShieldOffered = false;
    gameState = GAME_STATE::PLAYING;
    mIsRunOn = true;
    Interstitials::NoteRunStarted();
    if (Screens* screens = Screens::Current()) screens->InGame();
    mTimeShoot = 2.0f;
    mPerentTarget = 10.0f;
    StopMusic();
    PlayMusic(SoundType::bg, true);
    SetListEnemyRandom();
}

void GameManager::SetListEnemyRandom() {
    if (LevelManager* lm = LevelManager::Instance()) lstEnemyType = lm->GetListEnemyCurLevel();
}

void GameManager::OnUpdate() {
    if (screenSzie != mFittedTo) FitToScreen();
    if (gameState != GAME_STATE::PLAYING) return;
    Interstitials::NotePlay(world().time.deltaTime);
    if (mIsLevelToAnnounce) {
        // After the reward, before the new level's first enemy: the player sees it begin.
        mIsLevelToAnnounce = false;
        if (Screens* screens = Screens::Current()) {
            screens->UpdateLevelInGame();
            screens->ShowNotice("LEVEL " + std::to_string(level));
        }
        gameState = GAME_STATE::PAUSE;
        mIsHeldByNotice = true;
        return;
    }
    std::erase_if(lstEnemy, [](const Ref<CharacterBase>& e) { return !e; });
    if (mIsFinishLevel && lstEnemy.empty()) {
        if (mIsDaily) {
            // The day's one level is won: its reward, and the try is over.
            if (LevelManager* lm = LevelManager::Instance()) AddCoin(lm->getCurrentLevel().bonus);
            GameOver();
            return;
        }
        if (LevelManager* lm = LevelManager::Instance()) lm->UnLockLevel();
        return;
    }
    if (!mIsHaveBoss && !canInitBoss) InitEnemy(false);
}

bool GameManager::HasEnemy(const CharacterBase* enemy) const {
    return std::any_of(lstEnemy.begin(), lstEnemy.end(),
                       [enemy](const Ref<CharacterBase>& e) { return e.get() == enemy; });
}

void GameManager::RemoveEnemy(const CharacterBase* enemy) {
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
                                 std::min(GameConfig::limitRightX, screenSzie.x - enemyEdgeMargin));
    o->transform().SetPosition({Random::Range(GameConfig::limitLeftX, right),
                                Random::Range(playerY, screenSzie.y - 1.5f), 0});
    archer->Init(CHAR_TYPE::ENEMY);
    archer->SetBoss(isBoss);
    if (spear && spear->lifeCur <= 2 && Random::Range(0, 11) <= 6) archer->AddItem(ItemType::Apple);
    archer->SetHardMode(mPerentTarget, mTimeShoot);
    if (!HasEnemy(archer)) lstEnemy.push_back(Ref<CharacterBase>(archer));
}

void GameManager::SpawnRunner(bool isBoss) {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(GameConfig::TextTanker) : nullptr;
    CharRun* runner = o ? o->GetComponent<CharRun>() : nullptr;
    if (!runner) return;
    const float playerY = spear ? spear->transform().position().y : 0.f;
    o->transform().SetPosition({screenSzie.x, playerY - 0.3f, 0});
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

void GameManager::AddScore(int add) {
    score = Counters::Add(score, add);
    if (Screens* screens = Screens::Current()) screens->ShowScore(score);
    if (score < 6) return;
    mNumberEnemy = 2;
    if (score <= 20) {
        mMaxTimeSpawnEnemy = 4.0f, mTimeShoot = 2.0f, mPerentTarget = 10;
    } else if (score <= 30) {
        mMaxTimeSpawnEnemy = 3.5f, mTimeShoot = 1.5f, mPerentTarget = 20;
    } else if (score <= 40) {
        mMaxTimeSpawnEnemy = 2.5f, mTimeShoot = 1.0f, mPerentTarget = 30;
    } else {
        mMaxTimeSpawnEnemy = 2.5f, mTimeShoot = 1.0f, mPerentTarget = 40;
    }
}

void GameManager::AddCoin(int add) {
    coin = Counters::Add(coin, add);
    coinInRound = Counters::Add(coinInRound, add);
    if (Screens* screens = Screens::Current()) screens->ShowCoins(coinInRound);
    Prefs::SetInt(GameConfig::TextCoin, coin);
    if (ShopControl* shop = ShopControl::Instance()) shop->SetCoin();
}

void GameManager::InitBoss() {
    if (gameState == GAME_STATE::LOSE) return;
    if (Screens* screens = Screens::Current()) screens->ShowNotice("BOSS");
    mTime = 99;
    gameState = GAME_STATE::PAUSE;
    mIsHeldByNotice = true;
    ++mNumberEnemy;
    InitEnemy(true);
    canInitBoss = false;
    mIsHaveBoss = true;
}

void GameManager::PauseRun() {
    gameState = GAME_STATE::PAUSE;
    mIsHeldByNotice = false;
}

void GameManager::NoticeArrived() {
    if (mIsHeldByNotice && gameState == GAME_STATE::PAUSE) gameState = GAME_STATE::PLAYING;
    mIsHeldByNotice = false;
}

void GameManager::AddMagicStation(GameObject* station) {
    if (!station) return;
    mStationHomes.push_back({station, station->transform().position()});
    arrayPositionMagic.push_back(station);
    FitToScreen();
}

void GameManager::FitToScreen() {
    mFittedTo = screenSzie;
    const float left = -screenSzie.x + throwerEdgeMargin;
    const Vec3 home{std::max(mPosHomePlayer.x, left), mPosHomePlayer.y, mPosHomePlayer.z};
    const Vec3 shift = home - mPosOrgPlayer;
    mPosOrgPlayer = home;
    if (spear && shift != Vec3{} && spear->IsAlive()) {
        spear->transform().SetPosition(spear->transform().position() + shift);
        if (LandControl* land = spear->carried.land.get())
            land->transform().SetPosition(land->transform().position() + shift);
    }
    const float right = screenSzie.x - enemyEdgeMargin;
    for (auto& [station, at] : mStationHomes)
        station->transform().SetPosition({std::min(at.x, right), at.y, at.z});
    MoveEnemiesInside();
}

// Archers and casters stand where they came; a narrower screen would leave them out of reach.
void GameManager::MoveEnemiesInside() {
    const float right = screenSzie.x - enemyEdgeMargin;
    for (auto& ref : lstEnemy) {
        CharacterBase* e = ref.get();
        if (!e || !e->IsAlive() || dynamic_cast<CharRun*>(e)) continue;
        const float over = e->transform().position().x - right;
        if (over <= 0) continue;
        e->transform().SetPosition(e->transform().position() - Vec3(over, 0, 0));
        if (LandControl* land = e->carried.land.get())
            land->transform().SetPosition(land->transform().position() - Vec3(over, 0, 0));
    }
}

void GameManager::SetArrowType(TYPE_ARROW type) {
    if (spear) spear->SetArrowType(type);
}

void GameManager::OnSpearThrown(TYPE_ARROW kind) {
    if (Screens* screens = Screens::Current()) screens->SpearThrown(kind);
}

void GameManager::ShowPanelRevive() {
    if (mIsRivive || !Ads::Get().IsReady()) {
        GameOver();
        if (Screens* screens = Screens::Current()) screens->RateUsCheck();
        return;
    }
    PauseRun();
    if (Screens* screens = Screens::Current()) screens->SetActivePanelRivie();
}

bool GameManager::CanOfferShield() const {
    return gameState == GAME_STATE::PLAYING && !mIsShieldOffered && spear && spear->IsAlive() &&
           !spear->HasShield();
}

bool GameManager::OfferShield() {
    if (!CanOfferShield()) return false;
    mIsShieldOffered = true;
    gameState = GAME_STATE::PAUSE;
    return true;
}

void GameManager::GiveShield() {
    if (spear) spear->AddShield();
    gameState = GAME_STATE::PLAYING;
}

void GameManager::Rivive() {
    mIsRivive = true;
    PutThrowerBack();
    if (spear) spear->AddHealth();
    gameState = GAME_STATE::PLAYING;
}

void GameManager::GameOver() {
    EndDaily();
    gameState = GAME_STATE::LOSE;
    mIsRunOn = false;
    mIsRivive = false;
    EndBossPhase();
    if (Profile* profile = Profile::Instance()) {
        highScore = profile->GetBestScore();
        if (highScore < score) profile->SaveBestScore(score);
    }
    if (Screens* screens = Screens::Current()) screens->Result();
    if (countGameOver < 3) {
        ++countGameOver;
        Interstitials::Request();
    } else {
        Interstitials::Request(true);
        countGameOver = 0;
    }
    if (onGameOver) onGameOver(score);
    StopMusic();
    ResetLevelCounters();
}

void GameManager::OnKill(const Kill& kill) {
    // Its coins, its counts and what they unlock are kept together.
    Prefs::Batch paid;
    for (int i = 0; i < kill.Pay(); ++i) {
        AddScore(1);
        AddCoin(1);
    }
    if (LevelManager* lm = LevelManager::Instance()) {
        if (!kill.boss) lm->AddValue(kill.kind, 1);
        lm->CheckLevel();
    }
    AchievementFeed::OnKill(kill.kind);  // bosses count towards achievements too
    if (onKillPaid) onKillPaid(kill);
    RemoveEnemy(kill.enemy);
}

void GameManager::OnBossDown(const Vec3& where) {
    mIsFinishLevel = true;
    if (particleGoldBoss) {
        particleGoldBoss->transform().SetPosition(where);
        particleGoldBoss->SetActive(true);
    }
}

bool GameManager::OnThrowerFell() {
    // A fall while the run is paused (the boss announcement, the pause panel) ends it all
    // the same: revive offer or game over.
    if (!IsRunOn()) {
        MainMenuState();
        return false;
    }
    ShowPanelRevive();
    return true;
}

void GameManager::CheckLevelGoals() {
    if (LevelManager* lm = LevelManager::Instance()) lm->CheckLevel();
}

void GameManager::OnLevelGoalsMet() {
    canInitBoss = true;
    InitBoss();
}

void GameManager::OnLevelUnlocked(LevelBonusType bonus, int amount) {
    PauseRun();
    if (bonus != LevelBonusType::Gold) {
        // The reward box pays and resumes (or ends) the run when it closes.
        if (Screens* screens = Screens::Current()) screens->showReward();
    } else {
        gameState = GAME_STATE::PLAYING;
        AddCoin(amount);
    }
    canInitBoss = false;
    mIsHaveBoss = false;
}

void GameManager::OnLevelStarted(int number) {
    level = number;
    mIsLevelToAnnounce = true;
    SetListEnemyRandom();
    mIsFinishLevel = false;
}
