/*
 * Plays player 1's side of a duel by choosing, before each world step, at most one thing for the
 * finger to do. The result panel is watched first, then a tap is lifted, a button waited for or
 * pressed, or a throw begun or carried on. Two waits give it a person's pace: a count of steps
 * before a button and a drawn time before a throw. The tally kept along the way feeds the printed
 * lines and decides when the bot is done.
 */
#include "app/DuelAutoPlayer.h"

#include <cstdio>

#include "app/AutoPlayer.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/TwoPlayerResult.h"
#include "twoplayer/UIManagerTwoPlayer.h"

namespace {
GameObject* ShownPart(const char* name) {
    GameObject* o = World::Current().FindObject(name);
    return o && o->activeInHierarchy() ? o : nullptr;
}
}  // namespace

// The order matters: the tally is kept even when only watching, a tap is lifted before anything
// new starts, and a throw under way is not broken off for a button.
void DuelAutoPlayer::BeforeStep() {
    WatchResult();
    if (watchOnly) return;
    if (mFinger.LiftTap()) return;
    if (!mFinger.Throwing() && PressButton()) return;
    Throw();
}

// A duel is over when its result comes up; the score is read then, before any later point.
void DuelAutoPlayer::WatchResult() {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance();
    // The panel stays up for many steps, so a duel is counted on the step it appears;
    // `mResultSeen` holds back the rest until it has gone.
    const bool shown = tm && ui && ui->resultPanel && ui->resultPanel->gameObject().activeSelf();
    if (shown && !mResultSeen) {
        mDuels.push_back({tm->scorePlayer1, tm->scorePlayer2});
        if (printDuels) {
            std::printf("%s\n", Line(mDuels.back()).c_str());
            std::fflush(stdout);
        }
    }
    mResultSeen = shown;
}

// The first match wins. Once enough duels are done the replay button is left alone, but the
// prompts above it are still answered.
GameObject* DuelAutoPlayer::ButtonToPress() const {
    if (ShownPart("HouseAdOverlay")) return nullptr;  // a video is watched to its end
    if (GameObject* b = ShownPart("BtnRateLater")) return b;
    if (GameObject* b = ShownPart("BtnDuelResume")) return b;
    if (Done()) return nullptr;
    return ShownPart("BtnResultReplay");
}

bool DuelAutoPlayer::PressButton() {
    GameObject* button = ButtonToPress();
    // A change of button, or its going away, starts the wait afresh.
    if (button != mWaitingFor.get()) {
        mWaitingFor = button;
        mFrames = 0;
    }
    if (!button) return false;
    // The 45th call in a row taps, 0.75 s at 60 steps a second. Returning true meanwhile also
    // keeps the bot from throwing.
    if (++mFrames < 45) return true;  // a person waits for a panel to settle
    mFrames = 0;
    if (auto* rect = button->GetComponent<UIRect>()) mFinger.Tap(rect->ScreenCenter());
    return true;
}

void DuelAutoPlayer::Throw() {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (!tm || !tm->player1 || !tm->player2) return;
    LancorPlayer1& me = *tm->player1;
    LancorPlayer2& other = *tm->player2;
    // Checked before the conditions below, so a throw once begun runs to its release.
    if (mFinger.Throwing()) {
        mFinger.StepThrow();
        return;
    }
    if (!me.IsAlive() || !me.mIsHaveArrow || !me.mIsCanShot || me.state == CHAR_STATE::FREEZE ||
        !other.IsAlive() || !other.ragdoll.part(RagdollPart::Head) || !me.body1 ||
        !me.posInitArrow) {
        mLook = -1;
        return;
    }
    // A negative value means no wait is drawn yet. A draw of 0.5 s lasts about 30 steps at 1/60 s;
    // then it goes back to -1 for the next spear.
    if (mLook < 0) mLook = BotDice().Range(lookMin, lookMax);
    mLook -= World::Current().time.deltaTime;
    if (mLook > 0) return;
    mLook = -1;
    const Vec3 head =
        other.ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.28f, 0});
    Vec3 press, pull;
    AutoPlayer::PlanThrow(me.transform().position(), me.body1->transform(), *me.posInitArrow, head,
                          BotDice().Range(-spreadDegrees, spreadDegrees),
                          1 + BotDice().Range(-speedSpread, speedSpread), press, pull);
    mFinger.StartThrow(press, pull);
}

std::string DuelAutoPlayer::Line(const DuelOutcome& duel) {
    char line[96];
    std::snprintf(line, sizeof line, "duel: player1 %d, player2 %d, winner player%d", duel.player1,
                  duel.player2, duel.winner());
    return line;
}

// Duels player 1 did not win count for player 2. Keep ", wall seconds" as the last figure:
// Game.cpp cuts the line there before comparing a replay with its file.
std::string DuelAutoPlayer::Summary(const std::string& opponent, long long frames,
                                    double wallSeconds) const {
    int won1 = 0;
    for (const DuelOutcome& d : mDuels) won1 += d.winner() == 1;
    char line[256];
    std::snprintf(line, sizeof line,
                  "duels: %d against %s, player1 won %d, player2 won %d, frames %lld, wall "
                  "seconds %.2f",
                  int(mDuels.size()), opponent.empty() ? "a second player" : opponent.c_str(), won1,
                  int(mDuels.size()) - won1, frames, wallSeconds);
    return line;
}
