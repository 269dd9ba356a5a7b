// The duel scene headless: its controller, both throwers, the display and the result, and
// the computer when it plays player 2.
#pragma once

#include <algorithm>
#include <string>

#include "SceneFixture.h"
#include "platform/Graphics.h"
#include "twoplayer/DuelComputer.h"
#include "twoplayer/InGameTwoPlayer.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/SpearTwoPlayer.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/TwoPlayerResult.h"
#include "twoplayer/UIManagerTwoPlayer.h"
#include "world/TrapControl.h"

inline Vec2 Screen(const Vec3& world) {
    return Camera::main()->WorldToScreenPoint(world);
}

struct DuelTest : SceneFixture {
    // Past the match's opening, where nobody throws, unless asked to stay in it.
    void LoadDuel(bool vsComputer = false, DuelDifficulty level = DuelDifficulty::Hard,
                  bool stayInOpening = false) {
        store.SetInt(DuelComputer::KeyVsComputer, vsComputer ? 1 : 0);
        store.SetInt(DuelComputer::KeyDifficulty, int(level));
        Load("TwoPlayer");
        Step(5);
        while (!stayInOpening && tm().InIntro()) Step();
    }
    TwoPlayerManager& tm() const { return *TwoPlayerManager::Instance(); }
    LancorPlayer1& p1() const { return *tm().player1; }
    LancorPlayer2& p2() const { return *tm().player2; }
    InGameTwoPlayer& display() const { return *UIManagerTwoPlayer::Instance()->inGamePanel; }
    DuelComputer& computer() const {
        return *world->FindObject("DuelComputer")->GetComponent<DuelComputer>();
    }
    std::string Winner() const {
        return UIManagerTwoPlayer::Instance()->resultPanel->txtWiner->text;
    }
    bool ResultShown() const {
        return UIManagerTwoPlayer::Instance()->resultPanel->gameObject().activeSelf();
    }
    // The spear a thrower holds, taken before the throw.
    SpearTwoPlayer* Held(DuelThrower& t) const {
        return dynamic_cast<SpearTwoPlayer*>(t.mArrow.get());
    }
    int ActiveTraps() const {
        return int(std::count_if(tm().arrTrap.begin(), tm().arrTrap.end(),
                                 [](TrapControl* t) { return t->gameObject().activeSelf(); }));
    }
};
