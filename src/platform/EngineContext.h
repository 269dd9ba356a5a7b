// The state that lasts from one scene to the next, gathered in one place: the screen size, the
// gravity and collision layer table, the installed save, video, analytics and web services, the
// input state and the random source, and (kept) the scene and prefab registries, loaded assets,
// clocks of every layer and the events the game keeps at class level. A test, or a tool that
// runs several games in one process, makes one for its run: it starts from the engine's
// defaults with the services it is given and nothing registered or loaded, and dropping it
// puts back what was there before, so no run leaks into the next. Code that runs outside any
// uses the process's own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Math.h"
#include "platform/OneOfEach.h"
#include "platform/Physics.h"

class AdsProvider;
class AnalyticsService;
class HttpClient;
class KeyValueStore;

class EngineContext {
  public:
    struct Setup {
        KeyValueStore* store = nullptr;  // null: the one installed outside (see below)
        AdsProvider* ads = nullptr;
        AnalyticsService* analytics = nullptr;
        HttpClient* http = nullptr;
        // false: a service not given here is the engine's own none (a save in this context's
        // memory, no videos, no analytics, no web) rather than the one installed outside.
        bool keepOuterServices = true;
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
    // Counts contexts begun and ended, so any thread can tell that the run changed.
    static uint64_t Changes();

    // The services installed in this context (Prefs, Ads, Analytics and Http install and
    // read them); null: the engine's own none.
    struct Services {
        KeyValueStore* store = nullptr;
        AdsProvider* ads = nullptr;
        AnalyticsService* analytics = nullptr;
        HttpClient* http = nullptr;
    };
    Services services;
    // Registries, caches and clocks, one of each kind, dropped with the context.
    OneOfEach kept;

  private:
    EngineContext() = default;  // the process's own

    EngineContext* outer_ = nullptr;
    bool made_ = false;
    std::string previousAssets_;
    int previousWidth_ = 0;
    int previousHeight_ = 0;
    Vec2 previousGravity_{};
    Physics2D::LayerTable previousLayers_{};
};

// A value the game keeps at class level (an event every instance of a kind hears), held by
// the current context: each context starts it afresh and drops it with itself, so what one
// run left in it is not there for the next. `Owner` tells apart two of the same type.
template <class T, class Owner>
class PerContext {
  public:
    T& operator*() const { return EngineContext::Current().kept.Get<Held>().value; }
    T* operator->() const { return &**this; }

  private:
    struct Held {
        T value{};
    };
};
