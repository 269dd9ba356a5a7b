/*
 * Runs a duel from set-up to result. Init puts the match into play, OnUpdate advances its clocks
 * and brings the stars, and AddScore counts points until one player's tenth calls Win. The game
 * state guards the steps: Pause works only from playing, Resume only from paused, and nothing
 * scores after a win until Init runs again.
 */
#include "twoplayer/TwoPlayerManager.h"

#include "config/GameConfig.h"
#include "config/Interstitials.h"
#include "config/Sound.h"
#include "hits/SlowMotion.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "twoplayer/InGameTwoPlayer.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/UIManagerTwoPlayer.h"
#include "world/StarControl.h"
#include "world/TrapControl.h"

void TwoPlayerManager::OnCreate() {
    // screenSzie comes from the camera fit, which runs first (ResizeCamera).
    if (!ClaimFirst()) {
        // A second controller removes itself and returns before it can plug itself in as the duel.
        world().Destroy(gameObject());
        return;
    }
    Duel::Plug(this);
}

void TwoPlayerManager::OnStart() {
    StopMusic();
    PlayMusic(SoundType::bg, true);  // the battle tune, as in single player
    Init();
}

void TwoPlayerManager::Init() {
    // A new match can be started from the pause pop-up, with the field still held.
    mHold.Release();
    gameState = GAME_STATE::PLAYING;
    Interstitials::NoteRunStarted();
    if (player1) player1->Init(1);
    if (player2) player2->Init(2);
    // Two clocks: timePlay runs up to the next star and restarts there, mMatchTime measures the
    // opening.
    timePlay = 0;
    mMatchTime = 0;
    scorePlayer1 = scorePlayer2 = 0;
    for (TrapControl* trap : arrTrap)
        if (trap) trap->Reset();
    if (UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance()) ui->InitUIMainGame();
}

void TwoPlayerManager::OnUpdate() {
    if (Playing()) {
        mMatchTime += world().time.deltaTime;
        Interstitials::NotePlay(world().time.deltaTime);
    }
    if (Over()) return;  // no star comes to stand behind the result
    timePlay += world().time.deltaTime;
    if (timePlay > GameConfig::timeInitStar) {
        timePlay = 0;
        SpawnStar();
    }
}

void TwoPlayerManager::SpawnStar() {
    mHaveStar = true;
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(GameConfig::TextStar) : nullptr;
    mStar = o ? o->GetComponent<StarControl>() : nullptr;
    if (mStar) mStar->Init();
}

void TwoPlayerManager::AddScore(int playerNum) {
    if (Over()) return;  // a death behind the result changes nothing
    InGameTwoPlayer* display =
        UIManagerTwoPlayer::Instance() ? UIManagerTwoPlayer::Instance()->inGamePanel : nullptr;
    // The number is that of the player who gains the point, not of the one who died.
    if (playerNum == 1) {
        ++scorePlayer1;
        if (display) display->SetScore(scorePlayer1, 1);
    } else {
        ++scorePlayer2;
        if (display) display->SetScore(scorePlayer2, playerNum);
    }
    // At 3 : 2 the sum is 5 and no box comes; at 3 : 3 it is 6. Later points draw a new count
    // again.
    if (scorePlayer1 + scorePlayer2 > 5) InitTraps();
    if (scorePlayer1 >= 10 || scorePlayer2 >= 10) {
        // The cast gives both branches one common type, since the two player classes differ.
        Component* loser = playerNum == 1 ? static_cast<Component*>(player2) : player1;
        if (loser) SlowMotion::Start(world(), loser->transform().position());
        Win();
    }
}

// From the sixth point on, 3, 5 or 6 boxes with equal chances, always from the first one.
void TwoPlayerManager::InitTraps() {
    // The draw gives 1, 2 or 3, less one for the index: a 1 means 3 boxes, a 3 means 6.
    static constexpr int kCounts[] = {3, 5, 6};
    const int count = kCounts[Random::Range(1, 4) - 1];
    for (int i = 0; i < count && size_t(i) < arrTrap.size(); ++i)
        if (arrTrap[size_t(i)]) arrTrap[size_t(i)]->Init();
}

void TwoPlayerManager::Win() {
    if (Over()) return;
    // Set before the rest, so a further Win or AddScore returns at once.
    gameState = GAME_STATE::WIN;
    mHold.Release();  // won during a pause: the field settles behind the result
    EndAims();
    Log::Info("Duel over: player1 " + std::to_string(scorePlayer1) + ", player2 " +
              std::to_string(scorePlayer2));
    if (UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance()) {
        ui->SetResult();
        ui->RateCheck();
    }
    if (Interstitials::Request()) Log::Info("Interstitial shown after the duel");
}

// An aim in progress when the match ends throws nothing.
void TwoPlayerManager::EndAims() {
    if (player1) player1->CancelAim();
    if (player2) player2->CancelAim();
}

void TwoPlayerManager::Pause() {
    if (!Playing()) return;
    gameState = GAME_STATE::PAUSE;
    mHold.Hold(world());
}

void TwoPlayerManager::Resume() {
    // A match won during a pause is over, and a late resume must not set it playing again.
    if (!Paused()) return;
    mHold.Release();
    gameState = GAME_STATE::PLAYING;
}
