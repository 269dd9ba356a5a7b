/*
 * Finds where runs begin and end by comparing each step with the one before. AfterStep looks for
 * the single-player session first and for a duel only without it, refreshes the figures, and
 * reports an end once, on the first step that is no longer on.
 */
#include "app/RunTally.h"

#include "platform/GameObject.h"
#include "platform/Store.h"
#include "progress/AchievementManager.h"
#include "session/GameManager.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/TwoPlayerResult.h"
#include "twoplayer/UIManagerTwoPlayer.h"

std::string RunFigures::Line() const {
    if (duel)
        return "duel player1 " + std::to_string(score) + ", player2 " + std::to_string(player2);
    return "score " + std::to_string(score) + ", kills " + std::to_string(kills) + ", level " +
           std::to_string(level);
}

// Every paid kill, bosses too, is counted in the save.
int RunTally::KillsSoFar() {
    std::string key = AchievementManager::KEY_PREFIX_PROPERTY;
    key += EnumName(PropertyType::NumberKillEnemy);
    return Prefs::GetInt(key);
}

bool RunTally::AfterStep(uint64_t steps) {
    bool on = false;
    if (GameManager* gm = GameManager::Instance()) {
        on = gm->IsRunOn();
        if (on && !inRun_) {
            current_ = {steps, 0, 0, gm->level};
            current_.daily = gm->IsDaily();
            // The saved count goes on from run to run, so its value at the start is taken off: 120
            // then and 127 now make 7 kills.
            killsAtStart_ = KillsSoFar();
        }
        // The menu puts the score back to 0 in the step the run ends: the last one seen counts.
        if (on) {
            current_.score = gm->score;
            current_.kills = KillsSoFar() - killsAtStart_;
        }
    } else if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) {
        UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance();
        on = !(ui && ui->resultPanel && ui->resultPanel->gameObject().activeSelf());
        if (on && !inRun_) current_ = {steps, 0, 0, 0, true};
        // A duel's scores are read once more on the step it ends, so a point that brings up the
        // result panel still counts.
        if (on || inRun_) {
            current_.score = current_.kills = tm->scorePlayer1;
            current_.player2 = tm->scorePlayer2;
        }
    }
    const bool ended = inRun_ && !on;
    inRun_ = on;
    return ended;
}
