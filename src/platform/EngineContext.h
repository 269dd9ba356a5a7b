// The engine's process-wide state gathered in one place: the screen size, the collision layer
// table, the installed save, video and analytics services, the input state and the random
// source. A test, or a tool that runs several games in one process, makes one for its run:
// it starts from the engine's defaults with the services it is given, and dropping it puts
// back what was there before, so no run leaks into the next.
#pragma once

#include <cstdint>

class AdsProvider;
class AnalyticsService;
class KeyValueStore;

class EngineContext {
  public:
    struct Setup {
        KeyValueStore* store = nullptr;  // null: keep the one installed
        AdsProvider* ads = nullptr;
        AnalyticsService* analytics = nullptr;
        uint32_t seed = 1;
        int screenWidth = 1280;
        int screenHeight = 720;
    };

    explicit EngineContext(const Setup& setup);
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;
    ~EngineContext();

  private:
    KeyValueStore* previousStore_ = nullptr;
    AdsProvider* previousAds_ = nullptr;
    AnalyticsService* previousAnalytics_ = nullptr;
    bool ownsAds_ = false;
    bool ownsAnalytics_ = false;
    int previousWidth_ = 0;
    int previousHeight_ = 0;
};
