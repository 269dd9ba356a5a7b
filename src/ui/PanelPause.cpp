/*
 * Shows the pause pop-up and carries out its answers. ReSume and RePlay call the game manager
 * first and then fade the pop-up out, while Back only switches it off at once, without a fade and
 * without a call to the game manager.
 */
#include "ui/PanelPause.h"

#include "platform/GameObject.h"
#include "session/GameManager.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

void PanelPause::ShowPopup() {
    PanelFadeIn(gameObject(), kPanelSelf | kPanelChildren);
    gameObject().SetActive(true);
    PlaySound(SoundType::Dispear);
}

void PanelPause::FadeOut() {
    PlaySound(SoundType::Click);
    PanelFadeOut(gameObject(), kPanelSelf | kPanelChildren);
    PlaySound(SoundType::Dispear);
}

void PanelPause::ReSume() {
    if (GameManager* gm = GameManager::Instance()) gm->Resume();
    FadeOut();
    PlaySound(SoundType::Click);
    if (SoundManager* sound = SoundManager::Instance()) sound->ResumeMusic();
}

void PanelPause::RePlay() {
    PlaySound(SoundType::Click);
    // A refused replay opens the daily screen instead; the pop-up fades out in either case.
    GameManager* gm = GameManager::Instance();
    // The day's tries spent: its screen says so, with the day's best.
    if (gm && !gm->PlayAgain())
        if (UIManager* ui = UIManager::Instance()) ui->Daily();
    FadeOut();
}

void PanelPause::Back() {
    PlaySound(SoundType::Click);
    gameObject().SetActive(false);
}
