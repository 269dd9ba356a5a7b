// The status a browser page hands to scripts: a script that knows only it can tap through the
// menus and throw a killing spear, the way the browser test plays the page.
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "app/PageStatus.h"
#include "platform/Host.h"

namespace {

struct PageStatusTest : SceneFixture {
    nlohmann::json Status() const { return nlohmann::json::parse(PageStatus(*world)); }
    static Vec2 At(const nlohmann::json& point) {
        return {point[0].get<float>(), point[1].get<float>()};
    }
    // A tap where the status says a button is.
    void TapButton(const std::string& name) {
        const nlohmann::json status = Status();
        ASSERT_TRUE(status["buttons"].contains(name)) << name << " not in " << status.dump();
        const Vec2 at = At(status["buttons"][name]);
        Input::PointerDown(at);
        Step();
        Input::PointerUp(at);
        Seconds(1);
    }
    // A fresh save first shows how to throw, with a button to skip it.
    void SkipTutorial() {
        if (Status()["buttons"].contains("BtnSkip")) TapButton("BtnSkip");
    }
    // Plays until the status offers a throw, then drags from its press to its pull.
    bool ThrowWhereAimed() {
        for (int i = 0; i < 60 * 10 && !Status().contains("aim"); ++i) Step();
        const nlohmann::json status = Status();
        if (!status.contains("aim")) return false;
        const Vec2 press = At(status["aim"]["press"]), pull = At(status["aim"]["pull"]);
        Input::PointerDown(press);
        Step();
        for (int i = 1; i <= 12; ++i) {
            Input::PointerMove(press + (pull - press) * (i / 12.f));
            Step();
        }
        Input::PointerUp(pull);
        Seconds(3);
        return true;
    }
};

TEST_F(PageStatusTest, ButtonsAreWhereATapPressesThem) {
    Load("MainMenu");
    Seconds(1);
    const nlohmann::json title = Status();
    EXPECT_EQ(title["scene"], "MainMenu");
    EXPECT_FALSE(title.contains("state") && title["state"] == "playing");
    const Vec2 single = At(title["buttons"]["BtnSinglePlayer"]);
    EXPECT_GT(single.x, 0);
    EXPECT_LT(single.x, Screen::width);
    EXPECT_GT(single.y, 0);
    EXPECT_LT(single.y, Screen::height);
    // The level menu has no title buttons, and the run has not started.
    TapButton("BtnSinglePlayer");
    SkipTutorial();
    const nlohmann::json menu = Status();
    EXPECT_EQ(menu["scene"], "SinglePlayer");
    EXPECT_FALSE(menu["buttons"].contains("BtnSinglePlayer"));
    EXPECT_TRUE(menu["buttons"].contains("BtnPlay"));
    EXPECT_EQ(menu["level"], 1);
    // The settings' switches show their state and flip when tapped.
    TapButton("BtnSettings");
    nlohmann::json settings = Status();
    ASSERT_TRUE(settings["toggles"].contains("ToggleMusic")) << settings.dump();
    EXPECT_EQ(settings["toggles"]["ToggleMusic"]["on"], true);
    const Vec2 music = At(settings["toggles"]["ToggleMusic"]["at"]);
    Input::PointerDown(music);
    Step();
    Input::PointerUp(music);
    Step();
    EXPECT_EQ(Status()["toggles"]["ToggleMusic"]["on"], false);
    EXPECT_EQ(store.GetInt("Music"), 0);
}

TEST_F(PageStatusTest, TheAimItOffersKills) {
    Load("SinglePlayer");
    Seconds(1);
    SkipTutorial();
    TapButton("BtnPlay");
    EXPECT_EQ(Status()["state"], "playing");
    int throws = 0;
    while (gm().score == 0 && throws < 4 && ThrowWhereAimed()) ++throws;
    EXPECT_GT(throws, 0);
    EXPECT_GT(gm().score, 0) << "after " << throws << " throws";
    EXPECT_EQ(Status()["score"], gm().score);
}

TEST_F(PageStatusTest, OnlyABrowserHasAPage) {
    EXPECT_FALSE(Host::InBrowser());
    int frames = 0;
    Host::RunFrames([&] { return ++frames < 3; });
    EXPECT_EQ(frames, 3);
}

}  // namespace
