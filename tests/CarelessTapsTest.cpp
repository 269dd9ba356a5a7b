// A careless player taps whatever is on the screen, each button twice in a row, and the edges
// and empty places between: at every screen shape the game never crashes and never leaves the
// player without a button to tap for longer than a video lasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Graphics.h"

namespace {

struct Shape {
    int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

struct CarelessTaps : SceneFixture, testing::WithParamInterface<Shape> {
    std::mt19937 pick{7};
    std::vector<std::string> path;  // what was tapped, for the failure message

    void SetUp() override {
        SceneFixture::SetUp();  // the engine starts at 1280x720: the shape comes after it
        Screen::width = GetParam().w;
        Screen::height = GetParam().h;
    }

    void TapAt(Vec2 at) {
        Input::PointerDown(at);
        Step();
        Input::PointerUp(at);
        Step();
    }
    std::string Trail() const {
        std::string s;
        for (size_t i = path.size() > 12 ? path.size() - 12 : 0; i < path.size(); ++i)
            s += path[i] + " ";
        return s;
    }
};

TEST_P(CarelessTaps, EveryButtonTwiceAndTheEdgesNeverStrandThePlayer) {
    const float w = float(Screen::width), h = float(Screen::height);
    const Vec2 edges[] = {{0, 0},          {w - 1, h - 1}, {-20, -20},
                          {w + 30, h / 2}, {w / 2, h / 2}, {w / 2, 0},
                          {0, h - 1},      {w - 1, 0},     {w * 0.3f, h * 0.6f}};
    Load("MainMenu");
    Seconds(1.5f);
    for (int action = 0; action < 300; ++action) {
        // Nothing to tap: only a video or a moving panel may hold the player, and not for long.
        std::vector<GameObject*> buttons = Reachable();
        for (int wait = 0; buttons.empty() && wait < 20; ++wait) {
            Seconds(1);
            buttons = Reachable();
        }
        ASSERT_FALSE(buttons.empty()) << "no button to tap after: " << Trail();
        if (action % 4 == 3) {
            const Vec2 at = edges[pick() % std::size(edges)];
            path.push_back("(" + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + ")");
            TapAt(at);
            TapAt(at);
        } else {
            std::sort(buttons.begin(), buttons.end(),
                      [](GameObject* a, GameObject* b) { return a->name < b->name; });
            GameObject* button = buttons[pick() % buttons.size()];
            path.push_back(button->name);
            const Vec2 at = button->GetComponent<UIRect>()->ScreenCenter();
            TapAt(at);
            TapAt(at);  // the same place again, whatever the first tap opened there
        }
        Seconds(0.2f + float(pick() % 12) * 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CarelessTaps,
                         testing::Values(Shape{1280, 720}, Shape{960, 720}, Shape{1680, 720},
                                         Shape{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
