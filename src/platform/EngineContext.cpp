/*
 * Swaps process-wide services and settings in on construction and back on destruction, so nested
 * contexts must end in reverse order of creation. Input and layer collisions are reset at both
 * ends rather than saved.
 */
#include "platform/EngineContext.h"

#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Store.h"

EngineContext::EngineContext(const Setup& setup)
    : previousWidth_(Screen::width), previousHeight_(Screen::height) {
    if (setup.store) {
        previousStore_ = &Prefs::Get();
        Prefs::Install(setup.store);
    }
    // The flag, not the saved pointer, decides the restore, so a previous provider of null is put
    // back too.
    if (setup.ads) {
        previousAds_ = Ads::Install(setup.ads);
        ownsAds_ = true;
    }
    if (setup.analytics) {
        previousAnalytics_ = Analytics::Install(setup.analytics);
        ownsAnalytics_ = true;
    }
    Screen::width = setup.screenWidth;
    Screen::height = setup.screenHeight;
    Physics2D::ResetLayerCollisions();
    Input::Reset();
    Random::Seed(setup.seed);
}

EngineContext::~EngineContext() {
    Input::Reset();
    Physics2D::ResetLayerCollisions();
    Screen::width = previousWidth_;
    Screen::height = previousHeight_;
    if (ownsAnalytics_) Analytics::Install(previousAnalytics_);
    if (ownsAds_) Ads::Install(previousAds_);
    if (previousStore_) Prefs::Install(previousStore_);
}
