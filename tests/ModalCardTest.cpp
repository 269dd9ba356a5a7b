// A card that asks for an answer (settings, a question, the duel's choice) hides what lies
// under it: nothing of the screen beneath shows through its face.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Engine.h"
#include "ui/PanelQuestControl.h"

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
         "PanelQuest", "SettingCard"},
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

}  // namespace
