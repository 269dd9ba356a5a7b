#include "platform/EngineContext.h"

#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Assert.h"
#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Store.h"

namespace {
EngineContext* gInnermost = nullptr;
}  // namespace

EngineContext& EngineContext::Current() {
    if (gInnermost) return *gInnermost;
    static EngineContext process;
    return process;
}

EngineContext::EngineContext(const Setup& setup)
    : outer_(gInnermost),
      made_(true),
      previousWidth_(Screen::width),
      previousHeight_(Screen::height) {
    GAME_ASSERT(OnMainThread());
    gInnermost = this;
    if (setup.store) {
        previousStore_ = &Prefs::Get();
        Prefs::Install(setup.store);
    }
    if (setup.ads) {
        previousAds_ = Ads::Install(setup.ads);
        ownsAds_ = true;
    }
    if (setup.analytics) {
        previousAnalytics_ = Analytics::Install(setup.analytics);
        ownsAnalytics_ = true;
    }
    if (setup.http) {
        previousHttp_ = Http::Install(setup.http);
        ownsHttp_ = true;
    }
    Screen::width = setup.screenWidth;
    Screen::height = setup.screenHeight;
    Physics2D::ResetLayerCollisions();
    Input::Reset();
    Random::Seed(setup.seed);
}

EngineContext::~EngineContext() {
    if (!made_) return;  // the process's own, at exit
    // Contexts end in the order opposite to the one they began in.
    GAME_ASSERT(gInnermost == this);
    gInnermost = outer_;
    Input::Reset();
    Physics2D::ResetLayerCollisions();
    Screen::width = previousWidth_;
    Screen::height = previousHeight_;
    if (ownsHttp_) Http::Install(previousHttp_);
    if (ownsAnalytics_) Analytics::Install(previousAnalytics_);
    if (ownsAds_) Ads::Install(previousAds_);
    if (previousStore_) Prefs::Install(previousStore_);
}
