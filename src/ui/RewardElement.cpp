/*
 * Holds one reward's picture, amount and kind, and pays it out when claimed; init leaves the
 * button and glow hidden until setBackGround and showGlow bring them up.
 */
#include "ui/RewardElement.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "ui/PanelReward.h"
#include "ui/UIManager.h"

void RewardElement::init(const Sprite* sprite, int amount, LevelBonusType kind) {
    if (reward) reward->sprite = sprite;
    if (txtValue) txtValue->text = std::to_string(amount);
    type = kind;
    value = amount;
    if (btnClaim) btnClaim->SetActive(false);
    if (glow) glow->SetActive(false);
}

void RewardElement::setBackGround(float alpha) {
    if (background) background->color.a = alpha;
    // The claim button follows the background: alpha 0 hides it, 0.5 shows it.
    if (btnClaim) btnClaim->SetActive(alpha > 0);
}

void RewardElement::showGlow() {
    if (glow) glow->SetActive(true);
}

void RewardElement::Claim() {
    if (type == LevelBonusType::Gold) Log::Info("Add Gold " + std::to_string(value));
    // Paid before Back, which may end the run.
    ClaimLevelReward(type, value);
    if (UIManager* ui = UIManager::Instance(); ui && ui->panelReward) ui->panelReward->Back();
    ShowRewardParticles();
}
