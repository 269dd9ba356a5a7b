#include "platform/EngineContext.h"

#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Assert.h"
#include "platform/Assets.h"
#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Store.h"

namespace {
EngineContext* gInnermost = nullptr;

// Installs the service given, if one is, and returns the one installed before.
template <class T>
T* InstallGiven(T* (*install)(T*), T* given) {
    T* before = install(given);
    if (!given) install(before);
    return before;
}
}  // namespace

EngineContext& EngineContext::Current() {
    if (gInnermost) return *gInnermost;
    static EngineContext process;
    return process;
}

EngineContext::EngineContext(const Setup& setup)
    : outer_(gInnermost),
      made_(true),
      previousAssets_(Assets::Dir()),
      previousWidth_(Screen::width),
      previousHeight_(Screen::height) {
    GAME_ASSERT(OnMainThread());
    gInnermost = this;
    // Each service is put back on drop, whether given here or installed later in the run.
    previousStore_ = InstallGiven(Prefs::Install, setup.store);
    previousAds_ = InstallGiven(Ads::Install, setup.ads);
    previousAnalytics_ = InstallGiven(Analytics::Install, setup.analytics);
    previousHttp_ = InstallGiven(Http::Install, setup.http);
    if (!setup.assets.empty()) Assets::SetDir(setup.assets);
    Screen::width = setup.screenWidth;
    Screen::height = setup.screenHeight;
    Physics2D::ResetLayerCollisions();
    Random::Seed(setup.seed);
}

EngineContext::~EngineContext() {
    if (!made_) return;  // the process's own, at exit
    // Contexts end in the order opposite to the one they began in.
    GAME_ASSERT(gInnermost == this);
    gInnermost = outer_;
    Physics2D::ResetLayerCollisions();
    Screen::width = previousWidth_;
    Screen::height = previousHeight_;
    Assets::SetDir(previousAssets_);
    Http::Install(previousHttp_);
    Analytics::Install(previousAnalytics_);
    Ads::Install(previousAds_);
    Prefs::Install(previousStore_);
}
