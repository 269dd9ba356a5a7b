// Leaving and coming back: the game hears of every leave, also when a browser hands over a
// hidden tab's leave and return in one batch of events.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"

namespace {

// Each pump's events as letters ('L' leave, 'R' return, '|' the next pump); gives what the
// game sees after each pump: '-' nothing new, 'B' gone to the background, 'F' back in front.
std::string Seen(const std::string& pumps) {
    FocusState focus;
    std::string seen;
    auto look = [&] { seen += focus.takeChange() ? (focus.inBackground() ? 'B' : 'F') : '-'; };
    focus.BeginPump();
    for (char c : pumps) {
        if (c == 'L') focus.Leave();
        if (c == 'R') focus.Return();
        if (c == '|') {
            look();
            focus.BeginPump();
        }
    }
    look();
    return seen;
}

TEST(EngineFocus, ALeaveIsSeenBeforeTheReturnThatCameWithIt) {
    const struct {
        const char* pumps;
        const char* seen;
    } cases[] = {
        {"L||", "B--"},   {"L|R|", "BF-"},
        {"LR||", "BF-"},   // a hidden tab shown again: both come in one pump
        {"LRL||", "B--"},  // gone again in the same pump: it stays in the background
        {"LR|L|", "BB-"},  // the held return is overtaken by the next leave
        {"R||", "F--"},
    };
    for (const auto& c : cases) EXPECT_EQ(Seen(c.pumps), c.seen) << c.pumps;
}

}  // namespace
