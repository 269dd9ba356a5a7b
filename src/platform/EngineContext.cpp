#include "platform/EngineContext.h"

#include <atomic>

#include "platform/Assert.h"
#include "platform/Assets.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Random.h"

namespace {
EngineContext* gInnermost = nullptr;
std::atomic<uint64_t> gChanges{0};

// The service given, else the one outside when it is kept, else none.
template <class T>
T* Chosen(T* given, T* outside, bool keepOuter) {
    return given ? given : keepOuter ? outside : nullptr;
}
}  // namespace

uint64_t EngineContext::Changes() {
    return gChanges.load();
}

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
      previousHeight_(Screen::height),
      previousGravity_(Physics2D::gravity),
      previousLayers_(Physics2D::LayerCollisions()) {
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
    ++gChanges;
    if (!setup.assets.empty()) Assets::SetDir(setup.assets);
    Screen::width = setup.screenWidth;
    Screen::height = setup.screenHeight;
    Physics2D::gravity = Physics2D::kDefaultGravity;
    Physics2D::ResetLayerCollisions();
    Random::Seed(setup.seed);
}

EngineContext::~EngineContext() {
    if (!made_) return;  // the process's own, at exit
    // Contexts end in the order opposite to the one they began in.
    GAME_ASSERT(gInnermost == this);
    gInnermost = outer_;
    ++gChanges;
    Physics2D::SetLayerCollisions(previousLayers_);
    Physics2D::gravity = previousGravity_;
    Screen::width = previousWidth_;
    Screen::height = previousHeight_;
    Assets::SetDir(previousAssets_);
}
