/*
 * Runs the level reward from pop-up to payout. init copies the finished level's reward and starts
 * the box growing; panelClick then moves `step` from opening to claiming to finished, and
 * `canClick` blocks taps until the running tween ends. Claim hands the copied reward to
 * ClaimLevelReward, then Back fades the box out and either sets the game going again or ends it.
 */
#include "ui/PanelReward.h"

#include <string>

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "progress/LevelManager.h"
#include "session/GameManager.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace {
constexpr float kAppearSeconds = 1, kRevealSeconds = 2, kParticleDelay = 0.5f;
constexpr int kBoxLevels = kPanelSelf | kPanelFirstChildChildren | kPanelChildren;

// The owned-flag key a non-gold reward unlocks, or "" for none.
std::string_view OwnedKeyOf(LevelBonusType type) {
    switch (type) {
        case LevelBonusType::Spear_Fire:
            // Reward and item go by different names: a Spear_Fire reward unlocks the flag named
            // after BowType::Fire_Bow, while helmets use the names of ItemType.
            return EnumName(BowType::Fire_Bow);
        case LevelBonusType::Spear_Freeze:
            return EnumName(BowType::Freeze_Bow);
        case LevelBonusType::Spear_Poision:
            return EnumName(BowType::Poision_Bow);
        case LevelBonusType::Spear_Explosion:
            return EnumName(BowType::Exploision_Bow);
        case LevelBonusType::Helmet_Level1:
            return EnumName(ItemType::ArmorHead1);
        case LevelBonusType::Helmet_Level2:
            return EnumName(ItemType::ArmorHead2);
        case LevelBonusType::Helmet_Level3:
            return EnumName(ItemType::ArmorHead3);
        case LevelBonusType::Helmet_Level4:
            return EnumName(ItemType::ArmorHead4);
        case LevelBonusType::Helmet_Level5:
            return EnumName(ItemType::ArmorHead5);
        case LevelBonusType::Helmet_Level6:
            return EnumName(ItemType::ArmorHead6);
        default:
            return "";
    }
}
}  // namespace

void ShowRewardParticles() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->particleGold)
        gm->particleGold->SetActive(true);
}

// Gold adds `amount` coins; an item ignores `amount` and stores 1 under its key, so claiming it
// again leaves the same flag.
void ClaimLevelReward(LevelBonusType type, int amount) {
    if (type == LevelBonusType::Gold) {
        if (GameManager* gm = GameManager::Instance()) gm->AddCoin(amount);
        PlaySound(SoundType::CoinDrop);
        return;
    }
    if (std::string_view key = OwnedKeyOf(type); !key.empty()) Prefs::SetInt(key, 1);
}

void PanelReward::OnCreate() {
    // The name must match the one openBox passes to Invoke.
    DefineOperation("activeParticle", [this] { activeParticle(); });
}

void PanelReward::init() {
    // The animator stays off while the tween scales the box, and setActiveAnimator turns it on
    // when the growth ends.
    if (animBox) animBox->SetEnabled(false);
    if (achievemen) achievemen->SetActive(false);
    if (LevelManager* lm = LevelManager::Instance()) {
        const Level& finished = lm->getCurrentLevel();
        mBonusType = finished.bonusType;
        mBonus = finished.bonus;
        mRewardName = finished.GetRewardString();
    }
    Ref<PanelReward> self(this);
    if (animBox) {
        animBox->transform().SetLocalScale({0, 0, 0});
        Tweens::Scale(animBox->transform(), {1, 1, 1}, kAppearSeconds)
            .SetEase(Ease::OutElastic)
            .OnComplete([self] {
                if (self) self->setActiveAnimator();
            });
    }
    PanelFadeIn(gameObject(), kBoxLevels);
    PlaySound(SoundType::Dispear);
    gameObject().SetActive(true);
    canClick = false;
    step = Step::Open_Box;
}

void PanelReward::setActiveAnimator() {
    if (animBox) animBox->SetEnabled(true);
    canClick = true;
}

void PanelReward::panelClick() {
    if (!canClick) return;
    switch (step) {
        case Step::Open_Box:
            openBox();
            step = Step::Claim_reward;
            break;
        case Step::Claim_reward:
            Claim();
            step = Step::Finish;
            break;
        case Step::Finish:
            return;
    }
    // A tap that was acted on locks out the next one. After the first tap, setCanClick lifts the
    // lock when the two-second reveal ends; after the second, `step` is Finish and further taps
    // have no effect.
    canClick = false;
}

void PanelReward::openBox() {
    if (animBox) animBox->Play(txtAnimOpenBox);
    if (achievemen) {
        achievemen->transform().SetLocalScale({0, 0, 0});
        // A gold bonus of 50 reads "50 GOLD" with the word coloured; other kinds show the name
        // copied in init.
        if (txtRewards)
            txtRewards->text = mBonusType == LevelBonusType::Gold
                                   ? std::to_string(mBonus) + "<color=#FFED00FF> GOLD</color>"
                                   : mRewardName;
        achievemen->SetActive(true);
        Ref<PanelReward> self(this);
        Tweens::Scale(achievemen->transform(), {1, 1, 1}, kRevealSeconds)
            .SetEase(Ease::OutElastic)
            .OnComplete([self] {
                if (self) self->setCanClick();
            });
    }
    // The burst comes half a second after the tap, while the reward is still growing.
    Invoke("activeParticle", kParticleDelay);
}

void PanelReward::activeParticle() {
    ShowRewardParticles();
}

void PanelReward::Claim() {
    // The reward is paid before the panel starts to close, since Back may go on to end the run.
    ClaimLevelReward(mBonusType, mBonus);
    if (UIManager* ui = UIManager::Instance(); ui && ui->panelReward) ui->panelReward->Back();
    ShowRewardParticles();
}

void PanelReward::Back() {
    PanelFadeOut(gameObject(), kBoxLevels);
    PlaySound(SoundType::Click);
    PlaySound(SoundType::Dispear);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A game in PAUSE returns to play; in any other state, closing the box ends the run through
    // GameOver.
    if (gm->gameState == GAME_STATE::PAUSE)
        gm->gameState = GAME_STATE::PLAYING;
    else
        gm->GameOver();
}
