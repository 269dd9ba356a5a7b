/*
 * Fills the achievement rows, pays claims and animates the coin total. Refresh sorts indices into
 * the manager's list and FillRows draws them, so a row number means something only through mOrder.
 * BtnClaim stores the claim and pays first, then redraws the rows in place and leaves the new
 * order to OnUpdate. Meanwhile FlyCoin sends a coin to the total, and its arrival lets CountCoins
 * raise the label.
 */
#include "ui/PanelAchievements.h"

#include <algorithm>
#include <string>

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Store.h"
#include "platform/Tween.h"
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

// Points at the manager's own list, so a change made through it is made to the live achievement;
// null when there is no manager.
std::vector<Achievement>* Achievements() {
    AchievementManager* manager = AchievementManager::Instance();
    return manager ? &manager->listAchievements : nullptr;
}

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The search resumes after the inserted value, so a value that contains the key cannot loop
// forever.
void Replace(std::string& text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// The coins in play, or the stored ones where no run is (the title).
int Balance() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->coin : Prefs::GetInt(GameConfig::TextCoin);
}
}  // namespace

void PanelAchievements::FillRow(Row& row, const Achievement& a) const {
    const AchievementProgress p = ProgressOf(a);
    // Unlocked but no longer claimable means the claim is already stored.
    const bool claimed = !IsClaimable(a) && a.unclocked;
    if (row.picture) {
        row.picture->sprite = a.avatar.empty() ? nullptr : a.avatar.front();
        row.picture->color = a.unclocked ? Color{1, 1, 1, 1} : kLockedTint;
    }
    if (row.txtName) row.txtName->text = a.name;
    if (row.txtHow) {
        std::string how;
        if (!a.conditions.empty())
            if (auto it = howTo.find(a.conditions.front().type); it != howTo.end())
                how = it->second;
        Replace(how, "{n}", std::to_string(p.target));
        // Rounded up to whole minutes: a target of 61 seconds reads as 2.
        Replace(how, "{minutes}", std::to_string((p.target + 59) / 60));
        row.txtHow->text = how;
    }
    if (row.barFill) {
        row.barFill->fillAmount = a.unclocked    ? 1.f
                                  : p.target > 0 ? std::clamp(float(p.value) / p.target, 0.f, 1.f)
                                                 : 0;
        row.barFill->color = a.unclocked ? kBarDone : kBarProgress;
    }
    // An unlocked achievement shows its full target whatever the count is now, and a locked one is
    // capped, so 130 of 100 reads "100 / 100".
    if (row.txtProgress)
        row.txtProgress->text =
            std::to_string(std::min(a.unclocked ? p.target : p.value, p.target)) + " / " +
            std::to_string(p.target);
    if (row.txtBonus) row.txtBonus->text = "+" + std::to_string(a.bonus);
    if (row.txtState) row.txtState->text = claimed ? "CLAIMED" : a.unclocked ? "" : "LOCKED";
    Show(row.btnClaim, a.unclocked && !claimed);
}

// Gives 0 of 0 when there is no condition or no manager; FillRow then avoids dividing by that
// target.
AchievementProgress ProgressOf(const Achievement& a) {
    AchievementManager* manager = AchievementManager::Instance();
    if (a.conditions.empty() || !manager) return {};
    const Condition& c = a.conditions.front();
    const Property* property = manager->GetProperty(c.type);
    AchievementProgress p;
    p.value = property ? property->value : 0;
    // "Greater than 9" is first met at 10, so the target shown is one above the stored value.
    p.target =
        c.activationMode == ActivationMode::GreaterThan ? c.activationValue + 1 : c.activationValue;
    return p;
}

bool IsClaimable(const Achievement& a) {
    return a.unclocked && Prefs::GetInt(a.GetSaveClaimString()) != 1;
}

void PanelAchievements::OnUpdate() {
    CountCoins();
    if (!mResortDue) return;
    // Any touch restarts the whole delay, so the rows move only after an unbroken pause.
    if (Input::GetMouseButton() || !Input::touches().empty()) {
        mResortWait = resortDelaySeconds;
        return;
    }
    mResortWait -= world().time.deltaTime;
    if (mResortWait <= 0) Refresh();
}

void PanelAchievements::Init() {
    mShownCoins = float(Balance());
    mCoinsCounting = false;
    if (txtCoins) txtCoins->text = std::to_string(Balance());
    if (coinFly) coinFly->SetActive(false);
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
    // Claimable rows rank 0, locked ones 1 and claimed ones 2; the stable sort keeps the manager's
    // order within each rank.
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
    // Rows beyond the achievements have no entry in mOrder, so they give null.
    if (!achievements || row >= mOrder.size() || mOrder[row] >= achievements->size())
        return nullptr;
    return &(*achievements)[mOrder[row]];
}

bool PanelAchievements::BtnClaim(size_t row) {
    Achievement* claimed = AchievementOfRow(row);
    GameManager* gm = GameManager::Instance();
    // A claim needs a running GameManager to receive the coins, even though Balance can show the
    // stored total without one.
    if (!claimed || !gm || !IsClaimable(*claimed)) return false;
    Achievement& a = *claimed;
    {
        // The claim mark and the bonus are written within one batch and saved together, before any
        // sound or animation starts.
        Prefs::Batch claim;
        a.SetClaimd();
        a.claimed = true;
        gm->AddCoin(a.bonus);
        Prefs::Save();
    }
    PlaySound(SoundType::CoinDrop);
    FlyCoin(rows[row]);
    // The rows show the claim where they are; they move once the finger has been off a moment.
    FillRows();
    mResortDue = true;
    mResortWait = resortDelaySeconds;
    if (badge) badge->Refresh();
    return true;
}

void PanelAchievements::FlyCoin(const Row& from) {
    // Without the pieces for a flight, the label starts counting at once.
    if (!coinFly || !coinIcon || !from.btnClaim) {
        mCoinsCounting = true;
        return;
    }
    // There is one coin picture, so a new claim ends the flight still using it and starts again
    // from its own row.
    Tweens::Kill(*coinFly);
    coinFly->transform().SetPosition(from.btnClaim->transform().position());
    coinFly->SetActive(true);
    // The panel may be gone when the flight ends, so the callback checks a handle first.
    Ref<PanelAchievements> self(this);
    Tweens::Move(coinFly->transform(), coinIcon->position(), coinFlySeconds)
        .SetEase(Ease::OutQuad)
        .OnComplete([self] {
            if (!self) return;
            self->coinFly->SetActive(false);
            self->mCoinsCounting = true;
        });
}

// The total climbs to the balance over a moment, so the claimed coins are seen arriving.
void PanelAchievements::CountCoins() {
    if (!mCoinsCounting || !txtCoins) return;
    const float target = float(Balance());
    // An even climb from where the label stood when the coin arrived.
    if (mCountRate <= 0)
        mCountRate = std::max(1.f, target - mShownCoins) / std::max(coinCountSeconds, 0.01f);
    mShownCoins = std::min(target, mShownCoins + mCountRate * world().time.deltaTime);
    txtCoins->text = std::to_string(int(mShownCoins));
    mCoinsCounting = mShownCoins < target;
    if (!mCoinsCounting) mCountRate = 0;
}
