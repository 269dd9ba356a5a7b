// The state that lasts from one scene to the next, gathered in one place: the screen size, the
// collision layer table, the installed save, video, analytics and web services, the input
// state and the random source, and (kept) the scene and prefab registries, loaded assets and
// clocks of every layer. A test, or a tool that runs several games in one process, makes one
// for its run: it starts from the engine's defaults with the services it is given and nothing
// registered or loaded, and dropping it puts back what was there before, so no run leaks into
// the next. Code that runs outside any uses the process's own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/OneOfEach.h"

class AdsProvider;
class AnalyticsService;
class HttpClient;
class KeyValueStore;

class EngineContext {
  public:
    struct Setup {
        KeyValueStore* store = nullptr;  // null: keep the one installed
        AdsProvider* ads = nullptr;
        AnalyticsService* analytics = nullptr;
        HttpClient* http = nullptr;
        uint32_t seed = 1;
        int screenWidth = 1280;
        int screenHeight = 720;
        std::string assets{};  // a folder of the game's assets to read instead; empty: keep
    };

    explicit EngineContext(const Setup& setup);
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;
    ~EngineContext();

    // The innermost context alive, or the process's own.
    static EngineContext& Current();
    // Registries, caches and clocks, one of each kind, dropped with the context.
    OneOfEach kept;

  private:
    EngineContext() = default;  // the process's own

    EngineContext* outer_ = nullptr;
    bool made_ = false;
    KeyValueStore* previousStore_ = nullptr;
    AdsProvider* previousAds_ = nullptr;
    AnalyticsService* previousAnalytics_ = nullptr;
    HttpClient* previousHttp_ = nullptr;
    std::string previousAssets_;
    int previousWidth_ = 0;
    int previousHeight_ = 0;
};
