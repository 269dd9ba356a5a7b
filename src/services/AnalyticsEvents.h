// The game's analytics reporter: one call per thing worth counting, each sent to the
// installed analytics service as an event with at most one parameter.
//
// On its first frame it asks the service whether it can run. When it can, collection is
// switched on and the player's sign-up method and id (from config/settings.json) are set;
// otherwise the reason is logged as an error. Events go out whether or not that answer
// has come back.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/Analytics.h"
#include "platform/Component.h"
#include "platform/Singleton.h"

class AnalyticsEvents : public Component, public Singleton<AnalyticsEvents> {
  public:
    // The standard user property for how the player signed up.
    static constexpr const char* kSignUpMethodProperty = "sign_up_method";

    AnalyticsEvents();
    ~AnalyticsEvents() override;

    // Written by the dependency check's completion, which may run on another thread.
    std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};

    void OnCreate() override;
    void OnStart() override;

    void OnGameOver(int score);
    void OnGameOver2P();
    void OnPlay(std::string gameMode);
    void OnLevelCompleted(int level);
    void OnClickButton(std::string btnName);
    void OnClickRateUs(std::string btnName);
    void OnClickPromotion(std::string btnName);
    void WatchVideoAds();
    void OnBuyEvent(std::string eventName, std::string itemName);

  private:
    // Lets a late completion find out that this reporter is gone.
    struct Link;
    std::shared_ptr<Link> link_;
};
