/*
 * Shows the stored switches, flips them on a press, and erases the progress once confirmed. Sound
 * and music are stored as "on" and also go to the sound manager as a volume of 0 or 1; slow motion
 * and vibration are stored as "off" and are only written to the store here. Erasing reads the
 * switches, clears the store, writes them back and loads the scene anew.
 */
#include "ui/PanelSetting.h"

#include <iterator>

#include "config/GameConfig.h"
#include "config/Interstitials.h"
#include "hits/HitFeedback.h"
#include "hits/SlowMotion.h"
#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "progress/AchievementManager.h"
#include "ui/PanelFade.h"
#include "ui/PanelQuestControl.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace {
// Flips a stored on/off setting and returns the new volume.
float FlipStored(const char* key) {
    // A value that is not positive counts as off: 0 becomes 1, 1 becomes 0, and the result doubles
    // as the volume.
    const int on = Prefs::GetInt(key) <= 0 ? 1 : 0;
    Prefs::SetInt(key, on);
    return float(on);
}

// The switches kept as "off", so that a save from before they existed plays with them on.
constexpr const char* kOffKeys[] = {SlowMotion::KEY_OFF, HitFeedback::KEY_VIBRATION_OFF};

void FlipOff(const char* key) {
    Prefs::SetInt(key, Prefs::GetInt(key) > 0 ? 0 : 1);
}
}  // namespace

void PanelSetting::Init() {
    if (Ads::Get().IsReady()) Interstitials::Request();
    if (toggleSound) toggleSound->SetIsOn(Prefs::GetInt(GameConfig::TextSound) > 0, false);
    if (toggleMusic) toggleMusic->SetIsOn(Prefs::GetInt(GameConfig::TextMusic) > 0, false);
    // The two "off" keys are read the other way round: a stored 0 shows the switch as on.
    if (toggleSlowMotion) toggleSlowMotion->SetIsOn(Prefs::GetInt(SlowMotion::KEY_OFF) <= 0, false);
    if (toggleVibration)
        toggleVibration->SetIsOn(Prefs::GetInt(HitFeedback::KEY_VIBRATION_OFF) <= 0, false);
    gameObject().SetActive(true);
    if (btnBack) btnBack->SetActive(true);
    FadeIn();
}

void PanelSetting::FadeIn() {
    PlaySound(SoundType::Dispear);
    PanelFadeIn(gameObject(), kPanelSelf | kPanelChildren);
}

void PanelSetting::FadeOut() {
    PlaySound(SoundType::Dispear);
    PanelFadeOut(gameObject(), kPanelSelf | kPanelChildren);
    if (btnBack) btnBack->SetActive(false);
}

void PanelSetting::BtnSoundClick() {
    PlaySound(SoundType::Click);
    const float volume = FlipStored(GameConfig::TextSound);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetVolum(volume);
}

void PanelSetting::BtnMusicClick() {
    PlaySound(SoundType::Click);
    const float volume = FlipStored(GameConfig::TextMusic);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetMusicVolum(volume);
}

void PanelSetting::BtnSlowMotionClick() {
    PlaySound(SoundType::Click);
    FlipOff(SlowMotion::KEY_OFF);
}

void PanelSetting::BtnVibrationClick() {
    PlaySound(SoundType::Click);
    FlipOff(HitFeedback::KEY_VIBRATION_OFF);
}

void PanelSetting::BtnEraseProgress() {
    PlaySound(SoundType::Click);
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->panelQuest) return;
    // Passing an action makes the box a question with CANCEL, and the action runs only from its
    // OK. Without a box nothing is erased.
    ui->panelQuest->Init("Erase all progress?", [this] { EraseProgress(); });
}

void PanelSetting::EraseProgress() {
    // Read before the erase, which removes these keys too.
    const int sound = Prefs::GetInt(GameConfig::TextSound);
    const int music = Prefs::GetInt(GameConfig::TextMusic);
    int off[std::size(kOffKeys)];
    for (size_t i = 0; i < std::size(kOffKeys); ++i) off[i] = Prefs::GetInt(kOffKeys[i]);
    {
        // Never an erased save without the player's sound settings.
        Prefs::Batch erase;
        if (AchievementManager* manager = AchievementManager::Instance())
            manager->ClearData();
        else
            Prefs::DeleteAll();
        // Written back even when 0: SoundManager::OnCreate may put 1 under a key that is missing,
        // which would turn a muted sound on again.
        Prefs::SetInt(GameConfig::TextSound, sound);
        Prefs::SetInt(GameConfig::TextMusic, music);
        // Only a switch that was off needs its key back, since a missing one already counts as on.
        for (size_t i = 0; i < std::size(kOffKeys); ++i)
            if (off[i] > 0) Prefs::SetInt(kOffKeys[i], off[i]);
        Prefs::Save();
    }
    // Comes last, with the batch's scope closed, so the new scene reads the restored switches.
    world().LoadScene("SinglePlayer");
}
