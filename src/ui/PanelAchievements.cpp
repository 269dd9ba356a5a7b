#include "ui/PanelAchievements.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "progress/AchievementManager.h"
#include "session/GameManager.h"
#include "ui/AchievementBadge.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"

namespace {
const Color kLockedTint{0.35f, 0.36f, 0.45f, 1};
const Color kBarProgress{0.247f, 0.624f, 0.333f, 1};
const Color kBarDone{1.f, 0.835f, 0.29f, 1};

std::vector<Achievement>* Achievements() {
    AchievementManager* manager = AchievementManager::Instance();
    return manager ? &manager->listAchievements : nullptr;
}

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void FillRow(PanelAchievements::Row& row, const Achievement& a) {
    const AchievementProgress p = ProgressOf(a);
    const bool claimed = !IsClaimable(a) && a.unclocked;
    if (row.picture) {
        row.picture->sprite = a.avatar.empty() ? nullptr : a.avatar.front();
        row.picture->color = a.unclocked ? Color{1, 1, 1, 1} : kLockedTint;
    }
    if (row.txtName) row.txtName->text = a.name;
    if (row.barFill) {
        row.barFill->fillAmount = a.unclocked    ? 1.f
                                  : p.target > 0 ? std::clamp(float(p.value) / p.target, 0.f, 1.f)
                                                 : 0;
        row.barFill->color = a.unclocked ? kBarDone : kBarProgress;
    }
    if (row.txtProgress)
        row.txtProgress->text =
            std::to_string(std::min(a.unclocked ? p.target : p.value, p.target)) + " / " +
            std::to_string(p.target);
    if (row.txtBonus) row.txtBonus->text = "+" + std::to_string(a.bonus);
    if (row.txtState) row.txtState->text = claimed ? "CLAIMED" : a.unclocked ? "" : "LOCKED";
    Show(row.btnClaim, a.unclocked && !claimed);
}
}  // namespace

AchievementProgress ProgressOf(const Achievement& a) {
    AchievementManager* manager = AchievementManager::Instance();
    if (a.conditions.empty() || !manager) return {};
    const Condition& c = a.conditions.front();
    const Property* property = manager->GetProperty(c.type);
    AchievementProgress p;
    p.value = property ? property->value : 0;
    p.target =
        c.activationMode == ActivationMode::GreaterThan ? c.activationValue + 1 : c.activationValue;
    return p;
}

bool IsClaimable(const Achievement& a) {
    return a.unclocked && Prefs::GetInt(a.GetSaveClaimString()) != 1;
}

void PanelAchievements::OnUpdate() {
    if (!mResortDue) return;
    if (Input::GetMouseButton() || !Input::touches().empty()) {
        mResortWait = resortDelaySeconds;
        return;
    }
    mResortWait -= world().time.deltaTime;
    if (mResortWait <= 0) Refresh();
}

void PanelAchievements::Init() {
    Refresh();
    if (list) list->SetNormalizedPosition({0, 0});
    gameObject().SetActive(true);
    FadeIn();
}

void PanelAchievements::FadeIn() {
    PlaySound(SoundType::Dispear);
    PanelFadeIn(gameObject(), kPanelSelf | kPanelChildren);
}

void PanelAchievements::FadeOut() {
    PlaySound(SoundType::Dispear);
    PanelFadeOut(gameObject(), kPanelSelf | kPanelChildren);
    if (badge) badge->Refresh();
}

void PanelAchievements::Refresh() {
    mResortDue = false;
    std::vector<Achievement>* achievements = Achievements();
    mOrder.clear();
    if (!achievements) return;
    auto rank = [](const Achievement& a) { return IsClaimable(a) ? 0 : a.unclocked ? 2 : 1; };
    for (size_t i = 0; i < achievements->size(); ++i) mOrder.push_back(i);
    std::stable_sort(mOrder.begin(), mOrder.end(), [&](size_t x, size_t y) {
        return rank((*achievements)[x]) < rank((*achievements)[y]);
    });
    FillRows();
}

void PanelAchievements::FillRows() {
    std::vector<Achievement>* achievements = Achievements();
    if (!achievements) return;
    for (size_t row = 0; row < rows.size() && row < mOrder.size(); ++row)
        FillRow(rows[row], (*achievements)[mOrder[row]]);
}

Achievement* PanelAchievements::AchievementOfRow(size_t row) {
    std::vector<Achievement>* achievements = Achievements();
    if (!achievements || row >= mOrder.size() || mOrder[row] >= achievements->size())
        return nullptr;
    return &(*achievements)[mOrder[row]];
}

bool PanelAchievements::BtnClaim(size_t row) {
    Achievement* claimed = AchievementOfRow(row);
    GameManager* gm = GameManager::Instance();
    if (!claimed || !gm || !IsClaimable(*claimed)) return false;
    Achievement& a = *claimed;
    a.SetClaimd();
    a.claimed = true;
    gm->AddCoin(a.bonus);
    Prefs::Save();
    PlaySound(SoundType::CoinDrop);
    // The rows show the claim where they are; they move once the finger has been off a moment.
    FillRows();
    mResortDue = true;
    mResortWait = resortDelaySeconds;
    if (badge) badge->Refresh();
    return true;
}
