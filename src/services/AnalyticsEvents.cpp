/*
 * Turns game happenings into LogEvent calls and, at the start, runs a dependency check whose
 * completion may come after this component is gone. Both sides share a Link: the completion keeps
 * it alive and reports the status through its owner pointer, which the destructor clears under the
 * same mutex. The event methods do not look at that status.
 */
#include "services/AnalyticsEvents.h"

#include <mutex>
#include <utility>

#include "config/Settings.h"
#include "platform/Log.h"

// The mutex guards owner, which is null once the reporter has been destroyed.
struct AnalyticsEvents::Link {
    std::mutex mutex;
    AnalyticsEvents* owner = nullptr;
};

AnalyticsEvents::AnalyticsEvents() : link_(std::make_shared<Link>()) {
    link_->owner = this;
}

// Waits for a completion that is just writing the status; one that comes later finds no owner and
// skips the write.
AnalyticsEvents::~AnalyticsEvents() {
    std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
}

void AnalyticsEvents::OnCreate() {
    // Kept across scene loads; a later scene's own copy goes.
    if (ClaimFirst())
        world().DontDestroyOnLoad(gameObject());
    else
        world().Destroy(gameObject());
}

void AnalyticsEvents::OnStart() {
    // Read here on the game thread; the completion only gets copies.
    std::string signUpMethod = Settings::Get("analyticsSignUpMethod");
    std::string userId = Settings::Get("analyticsUserId");

    AnalyticsService& service = Analytics::Get();
    // The completion captures the link instead of this, but holds the service by reference, so the
    // service has to outlive the check.
    service.CheckDependencies([link = link_, &service, signUpMethod = std::move(signUpMethod),
                               userId = std::move(userId)](DependencyStatus status) {
        {
            // Held only for the status write, so the logging and service calls below do not keep
            // the destructor waiting.
            std::lock_guard lock(link->mutex);
            if (link->owner) link->owner->dependencyStatus = status;
        }
        if (status != DependencyStatus::Available) {
            Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                       DependencyStatusName(status));
            return;
        }
        Log::Info("Enabling data collection.");
        service.SetCollectionEnabled(true);
        Log::Info("Set user properties.");
        if (signUpMethod.empty() || userId.empty())
            Log::Warning(
                "Settings lack analyticsSignUpMethod or analyticsUserId: leaving them unset");
        if (!signUpMethod.empty()) service.SetUserProperty(kSignUpMethodProperty, signUpMethod);
        if (!userId.empty()) service.SetUserId(userId);
    });
}

void AnalyticsEvents::OnGameOver(int score) {
    Analytics::Get().LogEvent("GameOver", "score", int64_t(score));
}

void AnalyticsEvents::OnGameOver2P() {
    Analytics::Get().LogEvent("GameOver2P");
}

void AnalyticsEvents::OnPlay(std::string gameMode) {
    Analytics::Get().LogEvent("Play", "mode", gameMode);
}

// The level goes out as text, unlike the score in OnGameOver, which is sent as a number.
void AnalyticsEvents::OnLevelCompleted(int level) {
    Analytics::Get().LogEvent("LevelCompleted", "level", std::to_string(level));
}

void AnalyticsEvents::OnClickButton(std::string btnName) {
    Analytics::Get().LogEvent("ClickButton", "button", btnName);
}

void AnalyticsEvents::OnClickRateUs(std::string btnName) {
    Analytics::Get().LogEvent("RateUs", "button", btnName);
}

void AnalyticsEvents::OnClickPromotion(std::string btnName) {
    Analytics::Get().LogEvent("Promotion", "button", btnName);
}

void AnalyticsEvents::WatchVideoAds() {
    Analytics::Get().LogEvent("WatchVideoAds");
}

void AnalyticsEvents::OnBuyEvent(std::string eventName, std::string itemName) {
    Analytics::Get().LogEvent(eventName, "item", itemName);
}
