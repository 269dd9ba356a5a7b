// The achievements list: each with its picture, name, a bar of progress towards it, its bonus,
// and a CLAIM button once it is unlocked. A claim pays the bonus once, ever. Those waiting for
// their claim come first, then those still to reach, then those claimed. After a claim the
// rows keep their places while a finger is down and a moment after it lifts, so a second tap
// never lands on a row that moved under it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "config/Enums.h"
#include "platform/Component.h"

class Achievement;
class AchievementBadge;
class GameObject;
class Transform;
class UIImage;
class UIScrollView;
class UIText;

class PanelAchievements : public Component {
  public:
    struct Row {
        UIImage* picture = nullptr;
        UIText* txtName = nullptr;
        UIText* txtHow = nullptr;  // how to earn it
        UIImage* barFill = nullptr;
        UIText* txtProgress = nullptr;
        UIText* txtBonus = nullptr;
        UIText* txtState = nullptr;
        GameObject* btnClaim = nullptr;
    };
    std::vector<Row> rows;  // one per achievement of the manager
    AchievementBadge* badge = nullptr;
    UIScrollView* list = nullptr;     // back at the top each time the panel opens
    float resortDelaySeconds = 0.5f;  // after the finger lifts, before a claim's row moves
    // How to earn an achievement, by the count its condition watches: {n} is the count to
    // reach, {minutes} the same in minutes.
    std::map<PropertyType, std::string> howTo;
    // A claim's coin flies from its row to the coin total, which then counts up to the new one.
    UIText* txtCoins = nullptr;
    Transform* coinIcon = nullptr;
    GameObject* coinFly = nullptr;
    float coinFlySeconds = 0.5f, coinCountSeconds = 0.6f;

    void OnUpdate() override;
    void Init();  // fill and show
    void FadeIn();
    void FadeOut();
    void Refresh();
    // The achievement a row shows now, or null.
    Achievement* AchievementOfRow(size_t row);
    // Pays the bonus of the row's achievement through the session's coins and records the
    // claim; false (nothing paid) unless it is unlocked and was never claimed.
    bool BtnClaim(size_t row);

  private:
    void FillRows();
    void FillRow(Row& row, const Achievement& a) const;
    void FlyCoin(const Row& from);
    void CountCoins();
    std::vector<size_t> mOrder;  // the achievement of each row, by its place in the list
    bool mResortDue = false;
    float mResortWait = 0;  // seconds of no finger down left before the rows move
    float mShownCoins = 0;  // the total the label shows, on its way to the balance
    bool mCoinsCounting = false;
    float mCountRate = 0;  // coins a second while it climbs
};

// How far an achievement is: the count its first condition watches, and what it must reach.
struct AchievementProgress {
    int value = 0;
    int target = 0;
};
AchievementProgress ProgressOf(const Achievement& achievement);
// Unlocked and never claimed (by the stored claim, so a claim in an earlier run counts).
bool IsClaimable(const Achievement& achievement);
