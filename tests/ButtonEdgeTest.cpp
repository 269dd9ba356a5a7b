// A careless finger lands near the edge of a button rather than its middle: at every screen
// shape, a tall one too, on every screen and panel, each button a finger can reach lies wholly on
// the screen and takes a press anywhere on it, its corners and edges included, rather than a
// neighbour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Graphics.h"
#include "twoplayer/TwoPlayerManager.h"
#include "ui/PanelQuestControl.h"
#include "ui/RateUsManager.h"

namespace {

// Measures the controls of whatever screen is up and asks the press lookup who would get a press
// at nine points of each. The test below brings up one screen after another, lets it come to rest
// and then calls the check, since a panel still sliding in would give corners that don't hold.
struct ButtonEdge : SceneFixture {
    // Presses a little inside each corner and edge of every reachable control.
    void ExpectEdgesTakePresses(const std::string& screen) {
        const std::vector<GameObject*> controls = Reachable(true);
        // Without this, a screen with no controls would pass, as the loop below would have nothing
        // to check.
        EXPECT_FALSE(controls.empty()) << screen << ": nothing to tap";
        for (GameObject* o : controls) {
            Vec2 min, max;
            // The corners come in canvas units, not pixels, so the points are worked out there
            // first and converted afterwards.
            o->GetComponent<UIRect>()->Corners(min, max);
            // Stepping inwards keeps the points off the exact border, where a press could just as
            // well belong to nothing or to a neighbour.
            const float inset = 4;  // canvas units
            for (float fx : {0.f, 0.5f, 1.f})
                for (float fy : {0.f, 0.5f, 1.f}) {
                    // For a button from 100 to 300 across, the factors 0, 0.5 and 1 give 104, 200
                    // and 296. Together with the three heights that makes the corners, the middles
                    // of the edges and the centre.
                    const Vec3 at(min.x + inset + (max.x - min.x - 2 * inset) * fx,
                                  min.y + inset + (max.y - min.y - 2 * inset) * fy, 0);
                    const Vec2 pixel = Canvas::ToScreen(at);
                    // The far limits are exclusive: in a window 1280 wide the last pixel is 1279.
                    const bool onScreen = pixel.x >= 0 && pixel.y >= 0 &&
                                          pixel.x < float(Screen::width) &&
                                          pixel.y < float(Screen::height);
                    EXPECT_TRUE(onScreen) << screen << ": " << o->name << " reaches off the screen";
                    // The control itself must be the target; anything drawn over that point and
                    // taking presses makes the check fail, and the message names it.
                    GameObject* hit = PressTargetAt(*world, pixel);
                    EXPECT_EQ(hit, o)
                        << screen << ": a press inside " << o->name << " at (" << at.x << ", "
                        << at.y << ") goes to " << (hit ? hit->name : std::string("nothing"));
                }
        }
    }
};

// Goes through each screen at each window shape, every time from a wiped save and a relaunched
// scene, so the order of the cases does not matter.
TEST_F(ButtonEdge, EveryButtonTakesPressesToItsEdgesAtEveryShape) {
    struct Case {
        const char* screen;
        const char* scene;
        // Runs one second after the scene is loaded and leads from there to the screen under test.
        std::function<void(ButtonEdge&)> reach;
    };
    // The save is wiped before each case, so the tutorial can come up every time and has to be
    // skipped first. The tutorial's own case leaves this step out.
    auto levelMenu = [](ButtonEdge& t) {
        if (t.IsShown("BtnSkip")) t.TapAndSettle("BtnSkip");
    };
    // The shorter path is captured by value, and the longer cases build on this one in the same
    // way.
    auto inRun = [levelMenu](ButtonEdge& t) {
        levelMenu(t);
        t.TapAndSettle("BtnPlay");
    };
    auto duelOver = [](ButtonEdge& t) {
        // Scoring directly up to 10 ends the duel without playing it out.
        while (TwoPlayerManager::Instance()->scorePlayer1 < 10)
            TwoPlayerManager::Instance()->AddScore(1);
        t.Seconds(6);  // past the interstitial
    };
    const Case cases[] = {
        {"title", "MainMenu", [](ButtonEdge&) {}},
        {"title's quit question", "MainMenu",
         [](ButtonEdge& t) {
             Input::KeyDown(Key::Back);
             t.Step();
             Input::KeyUp(Key::Back);
             t.Seconds(1);
         }},
        {"duel choice", "MainMenu", [](ButtonEdge& t) { t.TapAndSettle("BtnTwoPlayer"); }},
        {"promotion", "MainMenu", [](ButtonEdge& t) { t.TapAndSettle("BtnMoreGames"); }},
        {"tutorial", "SinglePlayer", [](ButtonEdge&) {}},
        {"level menu", "SinglePlayer", levelMenu},
        {"settings", "SinglePlayer",
         [levelMenu](ButtonEdge& t) {
             levelMenu(t);
             t.TapAndSettle("BtnSettings");
             t.Seconds(4);  // past the interstitial
         }},
        {"shop", "SinglePlayer",
         [levelMenu](ButtonEdge& t) {
             levelMenu(t);
             t.TapAndSettle("BtnShop");
         }},
        {"achievements", "SinglePlayer",
         [levelMenu](ButtonEdge& t) {
             levelMenu(t);
             t.TapAndSettle("BtnAchievements");
         }},
        {"rating prompt", "SinglePlayer",
         [levelMenu](ButtonEdge& t) {
             levelMenu(t);
             // The prompt is called up directly, so the case does not depend on when the game
             // would choose to show it.
             t.ui().rateUs->PromptPopup();
             t.Seconds(1);
         }},
        {"in play", "SinglePlayer", inRun},
        {"pause", "SinglePlayer",
         [inRun](ButtonEdge& t) {
             inRun(t);
             t.TapAndSettle("BtnPause");
         }},
        {"shield offer", "SinglePlayer",
         [inRun](ButtonEdge& t) {
             inRun(t);
             t.TapAndSettle("BtnShield");
         }},
        {"revive", "SinglePlayer",
         [inRun](ButtonEdge& t) {
             inRun(t);
             // Asked for directly too, so no run has to be lost by play to get here.
             t.gm().ShowPanelRevive();
             t.Seconds(1);
         }},
        {"result", "SinglePlayer",
         [inRun](ButtonEdge& t) {
             inRun(t);
             t.gm().GameOver();
             t.Seconds(4);
         }},
        {"duel", "TwoPlayer", [](ButtonEdge& t) { t.Seconds(1); }},
        {"duel pause", "TwoPlayer", [](ButtonEdge& t) { t.TapAndSettle("BtnDuelPause"); }},
        {"duel result", "TwoPlayer", duelOver},
    };
    // The three landscape shapes, and a window made tall (or a phone held upright).
    for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}, {720, 1280}}) {
        for (const Case& c : cases) {
            const std::string where =
                std::string(c.screen) + " at " + std::to_string(w) + "x" + std::to_string(h);
            SCOPED_TRACE(where);
            // The shape is set before the relaunch, so the scene is built and laid out at the size
            // it is checked at.
            Screen::width = w, Screen::height = h;
            // Cleared before the relaunch, so the game starts up on an empty save and nothing an
            // earlier case stored changes which screen appears.
            store.DeleteAll();
            Relaunch(c.scene);
            Seconds(1);
            c.reach(*this);
            // One more second for cases that end without a wait of their own, so that the edges
            // are measured at rest.
            Seconds(1);
            ExpectEdgesTakePresses(where);
        }
    }
}

}  // namespace
