#include "session/GameManager.h"

#include <algorithm>

#include "characters/CharacterBase.h"
#include "config/Counters.h"
#include "config/GameConfig.h"
#include "config/Interstitials.h"
#include "config/Screens.h"
#include "config/Sound.h"
#include "platform/Ads.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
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
    Prefs::Batch afresh;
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

Lancor* GameManager::thrower() const {
    return dynamic_cast<Lancor*>(spear);
}

void GameManager::PutThrowerBack() {
    Lancor* lancor = thrower();
    if (!lancor) return;
    lancor->transform().SetPosition(mPosOrgPlayer);
    lancor->transform().SetEulerAngles({0, 0, 0});
    lancor->lifeCur = lancor->life = GameConfig::health;
    lancor->Init();
    if (LandControl* land = lancor->carried.land.get())
        land->Init(land->transform().position(), true);
}

// A run's boss phase and revive belong to that run alone: whichever way it ended (a game over,
// REPLAY, MENU, a fall during the boss announcement), the next one starts spawning afresh.
void GameManager::EndBossPhase() {
    // With this flag down, a notice still on its way can no longer set the state back to PLAYING
    // in NoticeArrived.
    mIsHeldByNotice = false;
    mIsLevelToAnnounce = false;
    canInitBoss = false;
    mIsHaveBoss = false;
    mIsFinishLevel = false;
}

void GameManager::MainMenuState() {
    mHold.Release();  // before the field is put away
    if (mIsRunOn) EndDaily();
    gameState = GAME_STATE::IDLE;
    mNumberEnemy = Difficulty::Start().enemies;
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
    mMaxTimeSpawnEnemy = Difficulty::Start().spawnSeconds;
    mTimeSpawnEnemy = Random::Range(minTimeSpawnEnemy, mMaxTimeSpawnEnemy);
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

bool GameManager::PlayAgain() {
    const bool daily = mIsDaily;
    MainMenuState();
    if (daily) return PlayDaily();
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
    mTimeShoot = Difficulty::Start().shotSeconds;
    mPerentTarget = Difficulty::Start().aimPercent;
    StopMusic();
    PlayMusic(SoundType::bg, true);
    SetListEnemyRandom();
}

void GameManager::OnUpdate() {
    if (screenSzie() != mFittedTo) FitToScreen();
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

void GameManager::AddScore(int add) {
    score = Counters::Add(score, add);
    if (Screens* screens = Screens::Current()) screens->ShowScore(score);
    StepDifficulty();
}

void GameManager::Credit(int add) {
    coin = Counters::Add(coin, add);
    coinInRound = Counters::Add(coinInRound, add);
    Prefs::SetInt(GameConfig::TextCoin, coin);
    if (ShopControl* shop = ShopControl::Instance()) shop->SetCoin();
}

void GameManager::AddCoin(int add) {
    Credit(add);
    if (Screens* screens = Screens::Current()) screens->ShowCoins(coinInRound);
}

void GameManager::AddCoinFrom(int add, const Vec3& where) {
    Credit(add);
    if (Screens* screens = Screens::Current()) screens->CoinsEarnedAt(where, add, coinInRound);
}

void GameManager::PauseRun() {
    gameState = GAME_STATE::PAUSE;
    mIsHeldByNotice = false;
}

void GameManager::HoldField() {
    mHold.Hold(world());
}

void GameManager::Resume() {
    mHold.Release();
    gameState = GAME_STATE::PLAYING;
}

void GameManager::NoticeArrived() {
    // Only a pause is lifted: a run that went to LOSE or IDLE in the meantime stays there. The
    // flag is used up either way.
    if (mIsHeldByNotice && gameState == GAME_STATE::PAUSE) gameState = GAME_STATE::PLAYING;
    mIsHeldByNotice = false;
}

void GameManager::SetArrowType(TYPE_ARROW type) {
    if (spear) spear->SetArrowType(type);
}

void GameManager::OnSpearThrown(TYPE_ARROW kind) {
    if (Screens* screens = Screens::Current()) screens->SpearThrown(kind);
}

void GameManager::OnAppleShot() {
    if (spear) spear->AddHealth();
}

void GameManager::ShowPanelRevive() {
    // One revive per run, and only with an ad ready to show; otherwise the run ends here.
    if (mIsRivive || !Ads::Get().IsReady()) {
        GameOver();
        if (Screens* screens = Screens::Current()) screens->RateUsCheck();
        return;
    }
    PauseRun();
    if (Screens* screens = Screens::Current()) screens->SetActivePanelRivie();
}

bool GameManager::CanOfferShield() const {
    const Lancor* lancor = thrower();
    return gameState == GAME_STATE::PLAYING && !mIsShieldOffered && lancor && lancor->IsAlive() &&
           !lancor->HasShield();
}

bool GameManager::OfferShield() {
    if (!CanOfferShield()) return false;
    // Used up by opening the offer, not by taking it, so closing it without a shield still spends
    // the run's only one. Play renews it.
    mIsShieldOffered = true;
    gameState = GAME_STATE::PAUSE;
    return true;
}

// Play goes on behind the offer and its video, so an arrow already in the air may kill the
// thrower meanwhile: then the offer holds nothing, and its fall decides (the revive offer or
// the result).
bool GameManager::HeldByShieldOffer() const {
    const Lancor* lancor = thrower();
    return gameState == GAME_STATE::PAUSE && lancor && lancor->IsAlive() &&
           lancor->gameObject().activeSelf();  // a fallen thrower is put away
}

void GameManager::GiveShield() {
    if (!HeldByShieldOffer()) return;
    thrower()->AddShield();
    gameState = GAME_STATE::PLAYING;
}

void GameManager::DeclineShield() {
    if (HeldByShieldOffer()) gameState = GAME_STATE::PLAYING;
}

// Score, coins, enemies and any boss phase stay as they were; only the thrower starts afresh. The
// flag makes the next fall a game over.
void GameManager::Rivive() {
    mIsRivive = true;
    PutThrowerBack();
    if (spear) spear->AddHealth();
    gameState = GAME_STATE::PLAYING;
}

void GameManager::GameOver() {
    mHold.Release();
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
    for (int i = 0; i < kill.Pay(); ++i) AddScore(1);
    // They fly to the counter from over the body.
    const Vec3 body = kill.enemy ? kill.enemy->transform().position() : Vec3{};
    AddCoinFrom(kill.Pay(), body + Vec3(0, 0.5f, 0));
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
        // From the middle of the view: the level itself pays.
        Camera* camera = Camera::main();
        AddCoinFrom(amount, camera ? camera->transform().position() * Vec3(1, 1, 0) : Vec3{});
    }
    canInitBoss = false;
    mIsHaveBoss = false;
}

void GameManager::OnLevelStarted(int number) {
    level = number;
    // Only raised here; OnUpdate shows the notice on its next playing frame, which puts it after a
    // reward box that is still open.
    mIsLevelToAnnounce = true;
    SetListEnemyRandom();
    mIsFinishLevel = false;
}
