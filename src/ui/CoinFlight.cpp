/*
 * Draws coin payments as pictures flying to the counter while the label catches up. Fly splits a
 * payment into fliers, each carrying a share of the coins, and OnUpdate launches, moves and lands
 * them. Each landing adds its share to mShown, and once no flier is left the label is set to
 * mTotal exactly. Show drops the flights and jumps straight to a total.
 */
#include "ui/CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/AssetJson.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/World.h"

void CoinFlight::OnCreate() {
    const AssetJson feel =
        AssetJson::Load("config/feel.json").value("coinFlight", AssetJson::object());
    Tuning& t = mTuning;
    // The lower bounds keep later divisions valid: Place divides by seconds, OnUpdate by
    // pulseSeconds and Fly by a count capped at most. A setting absent from the file keeps its
    // default from Tuning.
    t.seconds = std::max(feel.value("seconds", t.seconds), 0.05f);
    t.stagger = std::max(feel.value("stagger", t.stagger), 0.f);
    t.arc = feel.value("arc", t.arc);
    t.spinsPerSecond = std::max(feel.value("spinsPerSecond", t.spinsPerSecond), 0.f);
    t.pulse = std::max(feel.value("pulse", t.pulse), 0.f);
    t.pulseSeconds = std::max(feel.value("pulseSeconds", t.pulseSeconds), 0.01f);
    t.most = std::clamp(feel.value("most", t.most), 1, 16);
    for (GameObject* p : pictures)
        if (p) p->SetActive(false);
}

void CoinFlight::Fly(const Vec2& screenFrom, int coins, int total) {
    // With nothing to animate, or nowhere to show it, the counter jumps to the total, which also
    // ends flights under way.
    if (coins <= 0 || !counterIcon || !gameObject().activeInHierarchy()) return Show(total);
    mTotal = total;
    const int n = std::min(coins, mTuning.most);
    // Behind the ones still waiting, so a quick second kill's coins come after the first's.
    float wait = 0;
    // A flier at -0.16 with a stagger of 0.08 makes the new coins wait 0.24 seconds.
    for (const Flier& f : mFliers) wait = std::max(wait, -f.elapsed + mTuning.stagger);
    const Vec3 from = Canvas::FromScreen(screenFrom);
    // The remainder goes to the first fliers, so the shares add up to the payment: 10 coins over 4
    // fliers are worth 3, 3, 2 and 2.
    for (int i = 0; i < n; ++i)
        mFliers.push_back({from, -(wait + i * mTuning.stagger), coins / n + (i < coins % n)});
}

void CoinFlight::Show(int total) {
    for (Flier& f : mFliers)
        if (f.picture) f.picture->SetActive(false);
    mFliers.clear();
    mShown = mTotal = total;
    mPulse = 0;
    ShowCounter();
}

// A picture's own active flag marks it as taken, from launch until Land or Show switches it off.
GameObject* CoinFlight::FreePicture() const {
    for (GameObject* p : pictures)
        if (p && !p->activeSelf()) return p;
    return nullptr;
}

void CoinFlight::OnUpdate() {
    const float dt = world().time.deltaTime;
    mPulse = std::max(0.f, mPulse - dt / mTuning.pulseSeconds);
    for (auto it = mFliers.begin(); it != mFliers.end();) {
        Flier& f = *it;
        f.elapsed += dt;
        if (f.elapsed < 0) {
            ++it;
            continue;
        }
        if (!f.launched) {
            f.launched = true;
            f.picture = FreePicture();
            if (f.picture) f.picture->SetActive(true);
        }
        // Landed, or no picture left to fly it: it counts.
        if (f.elapsed >= mTuning.seconds || !f.picture) {
            Land(f);
            it = mFliers.erase(it);
            continue;
        }
        if (f.picture) Place(f);
        ++it;
    }
    ShowCounter();
}

// Up in an arc and in to the counter, faster as it nears it, turning like a tossed disc.
void CoinFlight::Place(const Flier& f) const {
    const float t = std::clamp(f.elapsed / mTuning.seconds, 0.f, 1.f);
    // Halfway through the time the coin has covered 0.35 of the curve parameter (0.5 * 0.4 + 0.25
    // * 0.6).
    const float along = t * t * (3 - 2 * t) * 0.4f + t * t * 0.6f;
    const Vec3 to = counterIcon->position();
    // The curve passes only halfway to this control point, so an arc of 140 lifts its middle by
    // 70.
    const Vec3 bend = (f.from + to) * 0.5f + Vec3(0, mTuning.arc, 0);
    const float u = 1 - along;
    f.picture->transform().SetPosition(u * u * f.from + 2 * u * along * bend + along * along * to);
    // The width follows a cosine to look like a turning disc; the floor of 0.12 keeps it from
    // vanishing edge-on.
    const float turn = std::fabs(std::cos(f.elapsed * mTuning.spinsPerSecond * 6.2831853f));
    f.picture->transform().SetLocalScale({std::max(turn, 0.12f), 1, 1});
}

void CoinFlight::Land(const Flier& f) {
    if (f.picture) f.picture->SetActive(false);
    mShown = std::min(mTotal, mShown + f.worth);
    mPulse = 1;
}

void CoinFlight::ShowCounter() {
    if (mFliers.empty()) mShown = mTotal;
    if (txtCoin) txtCoin->text = std::to_string(mShown);
    // Squaring makes the swell drop quickly at first: with a pulse of 0.35 the icon is at 1.35 on
    // landing and about 1.09 at half time.
    const float grow = 1 + mTuning.pulse * mPulse * mPulse;
    if (counterIcon) counterIcon->SetLocalScale({grow, grow, 1});
}
