// The game's scenes headless with a fresh in-memory save and scripted videos, driven by
// taps on the interface's buttons at their places on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "platform/Ads.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "progress/Profile.h"
#include "session/GameManager.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

struct SceneFixture : testing::Test {
    MemoryStore store;
    ScriptedAds ads{true};
    uint32_t seed = 5;           // a fixture may pick its own in its constructor
    HttpClient* http = nullptr;  // and its own web client
    std::optional<EngineContext> engine;
    std::unique_ptr<World> world;

    void SetUp() override {
        engine.emplace(
            EngineContext::Setup{.store = &store, .ads = &ads, .http = http, .seed = seed});
        RegisterGameContent();
    }
    void TearDown() override {
        world.reset();
        engine.reset();
    }
    void Load(const char* scene) {
        world = std::make_unique<World>();
        world->LoadScene(scene);
        Step();
    }
    // A second launch on the same save: the first world goes, with what survived its loads.
    void Relaunch(const char* scene) {
        world.reset();
        Load(scene);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step();
            Input::EndStep();
        }
    }
    // Game seconds, however long the steps (a slow finish shortens them).
    void Seconds(float s) {
        const double until = world->time.time + s - world->time.deltaTime / 2;
        while (world->time.time < until) Step();
    }
    GameObject* Shown(const std::string& name) const { return world->FindObject(name); }
    bool IsShown(const std::string& name) const { return Shown(name) != nullptr; }
    // A finger taps the middle of a shown part: down for one step, up the next.
    void Tap(const std::string& name) {
        GameObject* part = Shown(name);
        ASSERT_NE(part, nullptr) << name << " is not on the screen";
        auto* rect = part->GetComponent<UIRect>();
        ASSERT_NE(rect, nullptr) << name;
        const Vec2 at = rect->ScreenCenter();
        Input::PointerDown(at);
        Step();
        Input::PointerUp(at);
        Step();
    }
    // A quick double tap at the middle of a shown part: the second lands where the first did,
    // about a tenth of a second later, whatever the first one changed there.
    void DoubleTap(const std::string& name) { DoubleTap(Shown(name), name); }
    void DoubleTap(GameObject* part, const std::string& name = "the part") {
        ASSERT_NE(part, nullptr) << name << " is not on the screen";
        const Vec2 at = part->GetComponent<UIRect>()->ScreenCenter();
        for (int tap = 0; tap < 2; ++tap) {
            Input::PointerDown(at);
            Step();
            Input::PointerUp(at);
            Step(4);
        }
    }
    // A finger goes down at a world point, pulls to another over `steps` steps (wavering by
    // a pixel, as a held finger does) and lets go there.
    void DragInWorld(const Vec3& press, const Vec3& pull, int steps = 12) {
        Camera* cam = Camera::main();
        Input::PointerDown(cam->WorldToScreenPoint(press));
        Step();
        for (int i = 0; i < steps; ++i) {
            Input::PointerMove(cam->WorldToScreenPoint(pull) + Vec2(i % 2, 0));
            Step();
        }
        Input::PointerUp(cam->WorldToScreenPoint(pull));
    }
    // Taps and then lets the panels settle.
    void TapAndSettle(const std::string& name) {
        Tap(name);
        Seconds(1);
    }
    GameManager& gm() const { return *GameManager::Instance(); }
    UIManager& ui() const { return *UIManager::Instance(); }
    // Counts the click sounds from here on: every other sound is taken out of the table.
    int ClicksFrom(int before) const {
        return SoundManager::Instance()->mSfxSource.startedCount() - before;
    }
    int OnlyClicksCount() const {
        SoundManager* sound = SoundManager::Instance();
        std::erase_if(sound->mClips, [](const Sound& s) { return s.type != SoundType::Click; });
        return sound->mSfxSource.startedCount();
    }
    // The buttons and toggles a finger at their middle would really press; with
    // `outsideLists`, none in a scrolled list (whose rows its edge cuts on purpose).
    std::vector<GameObject*> Reachable(bool outsideLists = false) const {
        std::vector<GameObject*> found;
        auto add = [&](Component& c) {
            GameObject& o = c.gameObject();
            if (outsideLists)
                for (Transform* up = o.transform().parent(); up; up = up->parent())
                    if (up->gameObject().GetComponent<UIScrollView>()) return;
            auto* rect = o.GetComponent<UIRect>();
            if (rect && PressTargetAt(*world, rect->ScreenCenter()) == &o) found.push_back(&o);
        };
        world->ForEachActive<UIButton>([&](UIButton& b) {
            if (b.interactable) add(b);
        });
        world->ForEachActive<UIToggle>([&](UIToggle& t) {
            if (t.interactable) add(t);
        });
        return found;
    }
};
