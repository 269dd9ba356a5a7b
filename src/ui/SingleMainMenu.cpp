/*
 * Fills in the stored level number and the goals, then activates the menu and fades it in; FadeOut
 * uses the same panel levels, so what came in goes out again.
 */
#include "ui/SingleMainMenu.h"

#include <string>

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "progress/LevelManager.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"

namespace {
constexpr int kMenuLevels = kPanelSelf | kPanelChildren | kPanelFirstChildChildren;
}

void SingleMainMenu::Init() {
    // Stays empty if there is no LevelManager, instead of keeping the goals of an earlier level.
    if (txtMission) txtMission->text = "";
    if (txtLevel) txtLevel->text = "Level " + std::to_string(Prefs::GetInt(GameConfig::TextLevel));
    if (txtMission)
        if (LevelManager* lm = LevelManager::Instance())
            txtMission->text = lm->getCurrentLevelDesc();
    gameObject().SetActive(true);
    FadeIn();
}

void SingleMainMenu::FadeIn() {
    PanelFadeIn(gameObject(), kMenuLevels);
    PlaySound(SoundType::Dispear);
}

void SingleMainMenu::FadeOut() {
    PanelFadeOut(gameObject(), kMenuLevels);
    PlaySound(SoundType::Dispear);
}
