// What starting a window leaves behind in the process: the engine shows X11 an empty compose
// table while the video starts (the game reads no typed text), and whatever opens from the
// game afterwards, a browser for a link, sees the player's own setting again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/EngineContext.h"

namespace {

std::optional<std::string> Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(EngineStart, AWindowLeavesThePlayersComposeSettingAsItFoundIt) {
    const std::optional<std::string> before = Setting("XCOMPOSEFILE");
    for (const std::optional<std::string>& own :
         {std::optional<std::string>(), std::optional<std::string>("/home/player/.XCompose")}) {
        if (own)
            setenv("XCOMPOSEFILE", own->c_str(), 1);
        else
            unsetenv("XCOMPOSEFILE");
        EngineContext context(EngineContext::Setup{});
        Engine engine;
        ASSERT_TRUE(engine.Init({false, 320, 180, "start"}));
        EXPECT_EQ(Setting("XCOMPOSEFILE"), own);
        engine.Shutdown();
    }
    if (before)
        setenv("XCOMPOSEFILE", before->c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
}

}  // namespace
