/*
 * Shows the day's challenge and starts a try at it. Init reads the day once and derives the date,
 * level and mission from that number, then fills in the tries, best score and streak before the
 * panel fades in. BtnPlay hides the panel, resets the interface and hands over to GameManager.
 */
#include "ui/PanelDaily.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "progress/DailyChallenge.h"
#include "progress/Level.h"
#include "session/GameManager.h"
#include "ui/PanelFade.h"
#include "ui/SingleMainMenu.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace {
std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

void PanelDaily::Init() {
    const int day = DailyChallenge::Today();
    const int left = DailyChallenge::TriesLeft();
    if (txtDate) txtDate->text = DailyChallenge::DateText(day) + " (UTC)";
    if (txtLevel) txtLevel->text = "Level " + std::to_string(DailyChallenge::LevelNumber(day));
    if (txtMission) {
        // The goals as the day draws them; the random source is left as it was.
        RandomStream dayDraws(DailyChallenge::Seed(day));
        // A Level is built here only for its description, with draws seeded by the day.
        txtMission->text = Level(DailyChallenge::LevelNumber(day), dayDraws).Describe();
    }
    if (txtTries)
        txtTries->text =
            "Tries left: " + std::to_string(left) + " of " + std::to_string(DailyChallenge::kTries);
    if (txtBest) txtBest->text = "Best today: " + std::to_string(DailyChallenge::BestToday());
    if (txtStreak) txtStreak->text = "Streak: " + Plural(DailyChallenge::Streak(), "day", "days");
    // The button is set only when the panel opens, so BtnPlay checks the tries again.
    if (btnPlay) btnPlay->SetActive(left > 0);
    gameObject().SetActive(true);
    PlaySound(SoundType::Dispear);
    PanelFadeIn(gameObject(), kPanelSelf | kPanelChildren);
}

void PanelDaily::FadeOut() {
    PlaySound(SoundType::Dispear);
    PanelFadeOut(gameObject(), kPanelSelf | kPanelChildren);
}

void PanelDaily::BtnPlay() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!gm || !ui || DailyChallenge::TriesLeft() == 0) return;
    PlaySound(SoundType::Click);
    // Switched off directly, without the fade, because the run starts in this same call.
    gameObject().SetActive(false);
    ui->ResetAll();
    gm->PlayDaily();
}
