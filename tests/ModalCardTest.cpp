// A card that asks for an answer (settings, a question, the duel's choice) hides what lies
// under it: nothing of the screen beneath shows through its face.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "config/Pages.h"
#include "platform/Engine.h"
#include "ui/PanelQuestControl.h"
#include "ui/RateUsManager.h"
#include "ui/UIManager.h"

namespace {

struct ModalCard : SceneFixture {
    Engine engine;

    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(engine.Init({true, 1280, 720, "cards"}));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine.Shutdown();
    }
    std::vector<uint32_t> Frame() {
        std::vector<uint32_t> pixels;
        engine.Render(*world);
        EXPECT_TRUE(engine.ReadFrame(pixels));
        return pixels;
    }
};

TEST_F(ModalCard, WhatLiesUnderACardDoesNotShowThroughIt) {
    struct Case {
        const char* name;
        const char* scene;
        std::function<void(ModalCard&)> open;
        const char* card;
        const char* under;  // switched off for the second picture
    };
    const Case cases[] = {
        {"the settings over the level menu", "SinglePlayer",
         [](ModalCard& t) { t.TapAndSettle("BtnSettings"); }, "SettingCard", "PanelMainMenu"},
        {"a question over the settings", "SinglePlayer",
         [](ModalCard& t) {
             t.TapAndSettle("BtnSettings");
             t.ui().panelQuest->Init("Erase all progress?", [] {});
         },
         "QuestCard", "SettingCard"},
        {"the daily challenge over the level menu", "SinglePlayer",
         [](ModalCard& t) { t.TapAndSettle("BtnDaily"); }, "DailyCard", "PanelMainMenu"},
        {"the duel's choice over the title", "MainMenu",
         [](ModalCard& t) { t.TapAndSettle("BtnTwoPlayer"); }, "DuelChoiceCard", "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.scene);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        Seconds(1);
        c.open(*this);
        Seconds(4);  // past any interstitial, every part arrived
        GameObject* card = Shown(c.card);
        GameObject* under = Shown(c.under);
        ASSERT_NE(card, nullptr);
        ASSERT_NE(under, nullptr);
        const std::vector<uint32_t> covered = Frame();
        ASSERT_FALSE(card->transform().IsChildOf(&under->transform()));
        under->SetActive(false);
        const std::vector<uint32_t> bare = Frame();
        under->SetActive(true);

        Vec2 min, max;
        card->GetComponent<UIRect>()->Corners(min, max);
        const float inset = 20;  // the rounded corners and the border
        const Vec2 a = Canvas::ToScreen({min.x + inset, max.y - inset, 0});
        const Vec2 b = Canvas::ToScreen({max.x - inset, min.y + inset, 0});
        int inside = 0, differ = 0;
        for (int y = int(a.y); y < int(b.y); ++y)
            for (int x = int(a.x); x < int(b.x); ++x) {
                const size_t i = size_t(y) * 1280 + size_t(x);
                ++inside;
                differ += (covered[i] & 0xffffff) != (bare[i] & 0xffffff);
            }
        ASSERT_GT(inside, 10000);
        EXPECT_EQ(differ, 0) << differ << " of " << inside
                             << " pixels of the card show what is under it";
        world.reset();
    }
}

// A card that asks for an answer dims the screen around it, so the buttons under it plainly
// wait: the scenery at the screen's sides, clear of every panel, is much darker than a moment
// before.
TEST_F(ModalCard, TheScreenAroundACardIsDimmed) {
    auto message = [](ModalCard&) { MessageBoxPort::Current()->ShowMessage("NOT ENOUGH COIN"); };
    struct Case {
        const char* name;
        const char* scene;
        std::function<void(ModalCard&)> open;
    };
    const Case cases[] = {
        {"the settings", "SinglePlayer", [](ModalCard& t) { t.TapAndSettle("BtnSettings"); }},
        {"the rating prompt", "SinglePlayer", [](ModalCard& t) { t.ui().rateUs->PromptPopup(); }},
        {"a message over the level menu", "SinglePlayer", message},
        {"a message over the title", "MainMenu", message},
    };
    // The mean brightness of the screen's left and right tenths.
    auto sides = [](const std::vector<uint32_t>& frame) {
        double sum = 0;
        long n = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                if (x >= 128 && x < 1152) continue;
                const uint32_t p = frame[size_t(y) * 1280 + size_t(x)];
                sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
                ++n;
            }
        return sum / double(n);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.scene);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        Seconds(1);
        const double before = sides(Frame());
        c.open(*this);
        Seconds(4);  // past any interstitial, the card and its dim arrived
        EXPECT_LT(sides(Frame()), 0.5 * before);
        world.reset();
    }
}

}  // namespace
