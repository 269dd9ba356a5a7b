// A bot that plays single-player as a person would: it taps the buttons of the panels on
// screen (single player, play, revive, result, messages), watches the videos, and throws by
// pressing, dragging and releasing at screen points, aiming at an enemy's head by the ballistic
// solution plus a random spread. Like a finger it only reaches what a player sees: a button
// that is shown, on the screen and not covered by another part that takes the press, and
// enemies inside the view. It counts what happened for the summary line of soak runs, and
// tells when the game has stalled: nothing to tap or throw at and nothing changing.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/BotFinger.h"
#include "config/Run.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/World.h"

class CharacterBase;
class GameObject;
class GameManager;
class ThrowerBase;
class ShopControl;
class Transform;

struct AutoPlayStats {
    int levelsCompleted = 0, kills = 0, headshots = 0, playerDeaths = 0;
    int killsArcher = 0, killsRunner = 0, killsMagic = 0;
    int score = 0;                        // summed over every run
    int bought = 0;                       // things bought in the shop
    int coinsEarned = 0, coinsSpent = 0;  // every rise and fall of the balance
};

// Like a finger, it acts between frames: call BeforeStep() before every world step.
class AutoPlayer {
  public:
    float spreadDegrees = 3;    // random error of the aim, either way
    float speedSpread = 0.04f;  // random error of the throw's strength, as a fraction
    // Only counts, never taps or throws: the tally of a replay of the bot's run.
    bool watchOnly = false;
    bool playDaily = false;  // opens the daily challenge and plays its tries

    void BeforeStep();

    // Where to press and where to pull back to (world points) so that the thrower's spear
    // flies at target along the ballistic arc, turned by angleError degrees and scaled in
    // strength by speedScale. False when the thrower has no hand or torso to aim with.
    // A moving target (velocity in units per second) is led by the spear's flight time.
    static bool PlanThrow(const ThrowerBase& thrower, const Vec3& target, float angleError,
                          float speedScale, Vec3& press, Vec3& pull, Vec2 targetVelocity = {});
    // The same for any right-facing thrower: where it stands, its turning upper body and the
    // hand point that holds the spear.
    static void PlanThrow(const Vec3& standing, const Transform& upperBody, const Transform& hold,
                          const Vec3& target, float angleError, float speedScale, Vec3& press,
                          Vec3& pull, Vec2 targetVelocity = {});
    const AutoPlayStats& stats() const { return mStats; }
    std::string Summary(long long frames, double wallSeconds) const;

    // Nothing to tap or throw at, and nothing on the screen changed, for this long.
    static constexpr float stuckSeconds = 30;
    bool IsStuck() const;
    // "autoplay: stuck on <screen> at <time>".
    std::string StuckLine() const;
    // What the screen shows on top: the uppermost panel shown, or the scene's name.
    std::string ScreenName() const;

    // Where a finger taps to press this button: a point on it (somewhere in its middle,
    // as a hurried thumb would) that the button itself takes, with nothing in front of
    // it; false while it is hidden, faded, off the screen or covered.
    static bool TapPointOn(GameObject& button, Vec2& at);

    static constexpr float lobHeight = 1.2f;  // how far above the higher end the arc peaks

  private:
    // The panel or button of that name when it is shown. The names are the bot's own
    // literals, each looked up once by its address: the bot looks every step.
    GameObject* Shown(const char* name) const;
    GameObject* ButtonToPress() const;
    // Shopping after a game over, by the shop's own buttons (AutoPlayerShop.cpp).
    struct ShopTarget {
        std::string tab, button, key;  // tab button, item button, owned flag ("" for a pack)
        int value = 0;                 // the item, as stored when it is put on
        const char* equippedKey = nullptr;
    };
    GameObject* ShopButtonToPress();
    bool NextBuy(ShopTarget& target) const;
    void HearPurchases();
    GameObject* SpearButtonToPress() const;
    bool PressPanelButton();
    void Throw();
    void Count();
    void CountKill(const Kill& kill);
    void WatchProgress();
    CharacterBase* PickTarget(Vec3& head) const;
    void TrackTarget();

    mutable std::unordered_map<const char*, ObjectName> mNames;
    BotFinger mFinger;
    int mFrames = 0;              // how long the button waited on has been seen
    Ref<GameObject> mWaitingFor;  // the button seen last, waited on before the tap
    bool mAskedRevive = false;    // this revive offer's video was asked for
    int mStartLevel = -1;
    Ref<CharacterBase> mTracked;  // the enemy watched for its speed
    Vec3 mTrackedAt{};
    Vec2 mTrackedVelocity{};
    bool mPlayerWasDead = false;
    int mLastScore = 0;
    AutoPlayStats mStats;
    float mLastKillAt = 0;
    // The stall watch: what the screen showed, and when it last changed or the bot acted.
    struct Look {
        const char* panel = nullptr;  // the topmost panel shown (one of the bot's literals)
        std::string scene;            // when no panel is
        // The run's state, score, coins, level, enemies and the thrower's lives, while a run is.
        std::optional<std::array<int, 6>> run;
        bool operator==(const Look&) const = default;
    };
    static constexpr int kNoThrower = std::numeric_limits<int>::min();
    const char* TopPanel() const;
    Look mLastLook;
    float mLastChangeAt = 0;
    // Shopping: due after each game over; one spear pack and one thing to wear per visit.
    bool mShopDue = false;
    bool mPackBought = false;
    int mShopStuckFrames = 0;
    ShopTarget mEquip;            // bought, to be put on next
    Ref<ShopControl> mShopHeard;  // the shop whose purchases are counted
    int mLastCoin = -1;
};
