/*
 * Keeps the duel's choices in the stored preferences, under the keys of DuelComputer. A tap on a
 * difficulty saves it and redraws the highlight from the stored value; either start button saves
 * the mode and then has the title's manager load the duel.
 */
#include "ui/PanelDuelChoice.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Store.h"
#include "twoplayer/DuelComputer.h"
#include "ui/MainMenuManager.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"

void PanelDuelChoice::Init() {
    PlaySound(SoundType::Click);
    gameObject().SetActive(true);
    PanelFadeIn(gameObject(), kPanelSelf | kPanelChildren);
    ShowSelection();
}

void PanelDuelChoice::Close() {
    PlaySound(SoundType::Click);
    PanelFadeOut(gameObject(), kPanelSelf | kPanelChildren);
}

void PanelDuelChoice::SelectDifficulty(int difficulty) {
    PlaySound(SoundType::Click);
    // Input out of range goes to the nearest level: 5 is stored as 2.
    Prefs::SetInt(DuelComputer::KeyDifficulty, std::clamp(difficulty, 0, 2));
    Prefs::Save();
    ShowSelection();
}

void PanelDuelChoice::ShowSelection() {
    // Clamped on reading too, so that a stored value out of range still matches one of the three
    // highlights.
    const int chosen = std::clamp(Prefs::GetInt(DuelComputer::KeyDifficulty), 0, 2);
    for (size_t i = 0; i < highlights.size(); ++i)
        if (highlights[i]) highlights[i]->SetActive(int(i) == chosen);
}

void PanelDuelChoice::PlayTwoPlayers() {
    Start(false);
}

void PanelDuelChoice::PlayVsComputer() {
    Start(true);
}

void PanelDuelChoice::Start(bool vsComputer) {
    PlaySound(SoundType::Click);
    Prefs::SetInt(DuelComputer::KeyVsComputer, vsComputer ? 1 : 0);
    // Saved before the scene is requested, so the duel can read the new mode.
    Prefs::Save();
    if (MainMenuManager* menu = MainMenuManager::Instance()) menu->ButtonTwoPlayer();
}
