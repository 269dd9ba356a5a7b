#include "platform/EngineContext.h"

#include "platform/Assert.h"
#include "platform/Assets.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Random.h"

namespace {
EngineContext* gInnermost = nullptr;

// The service given, else the one outside when it is kept, else none.
template <class T>
T* Chosen(T* given, T* outside, bool keepOuter) {
    return given ? given : keepOuter ? outside : nullptr;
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
    // What the run installs later stays in its own context, so the outside's comes back on
    // drop.
    const Services& outside = Current().services;
    const bool keep = setup.keepOuterServices;
    services.store = Chosen(setup.store, outside.store, keep);
    services.ads = Chosen(setup.ads, outside.ads, keep);
    services.analytics = Chosen(setup.analytics, outside.analytics, keep);
    services.http = Chosen(setup.http, outside.http, keep);
    gInnermost = this;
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
}
