// Coins earned at a point of the field fly to the run's coin counter, spinning, a few at a
// time, and the counter counts up as each one lands. The run's coins are stored at once:
// only the drawing waits, in game time. Tuned in assets/config/feel.json ("coinFlight").
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;
class Transform;
class UIText;

class CoinFlight : public Component {
  public:
    std::vector<GameObject*> pictures;  // the flying coins, reused
    Transform* counterIcon = nullptr;   // where they land
    UIText* txtCoin = nullptr;          // the counter

    void OnCreate() override;
    void OnUpdate() override;
    // `coins` earned at this screen point; the counter reads `total` once they have landed.
    void Fly(const Vec2& screenFrom, int coins, int total);
    // The counter reads `total` at once, nothing in flight.
    void Show(int total);
    int shown() const { return mShown; }
    bool flying() const { return !mFliers.empty(); }

  private:
    struct Flier {
        Vec3 from{};
        float elapsed = 0;  // game seconds into its flight; below 0 it waits its turn
        int worth = 0;
        bool launched = false;
        GameObject* picture = nullptr;
    };
    void Land(const Flier& flier);
    void Place(const Flier& flier) const;
    GameObject* FreePicture() const;
    void ShowCounter();

    struct Tuning {
        float seconds = 0.55f, stagger = 0.08f, arc = 140, spinsPerSecond = 2.5f;
        float pulse = 0.35f, pulseSeconds = 0.25f;
        int most = 4;  // coins drawn for one payment at most
    } mTuning;
    std::vector<Flier> mFliers;
    int mShown = 0, mTotal = 0;
    float mPulse = 0;  // 1 as a coin lands, down to 0
};
