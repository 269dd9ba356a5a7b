// The whole game as the bot plays it carelessly, at the three screen shapes and whether the
// videos play, never come or fail: no run ever stalls, and kills keep coming to the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Game.h"
#include "platform/Store.h"

namespace {

struct Shape {
    int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

class Soak : public testing::TestWithParam<std::tuple<Shape, const char*>> {
  protected:
    std::string dir;
    void SetUp() override {
        std::string templ = testing::TempDir() + "soak-XXXXXX";
        dir = mkdtemp(templ.data());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

float Field(const std::string& summary, const std::string& name) {
    const size_t at = summary.find(name);
    return at == std::string::npos ? -1 : std::stof(summary.substr(at + name.size()));
}

TEST_P(Soak, ACarelessPlayerNeverStallsAndKillsToTheEnd) {
    const auto [shape, ads] = GetParam();
    constexpr float kSeconds = 240;
    for (const uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Options o;
        o.headless = true;
        o.autoplay = true;
        o.dataDir = dir + "/" + std::to_string(seed);
        o.seed = seed;
        o.duration = kSeconds;
        o.width = shape.w;
        o.height = shape.h;
        o.spread = 12;  // off target often enough to die now and then
        o.ads = ads;
        testing::internal::CaptureStdout();
        const int status = RunGame(o);
        const std::string summary = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << summary;  // 3: the bot found the game stalled
        EXPECT_GE(Field(summary, "kills "), 20) << summary;
        EXPECT_GT(Field(summary, "last kill at "), kSeconds - 45) << summary;
    }
}

std::string Name(const testing::TestParamInfo<Soak::ParamType>& info) {
    const auto [shape, ads] = info.param;
    return std::to_string(shape.w) + "x" + std::to_string(shape.h) + "_" + ads;
}

INSTANTIATE_TEST_SUITE_P(ScreensAndVideos, Soak,
                         testing::Combine(testing::Values(Shape{1280, 720}, Shape{960, 720},
                                                          Shape{1680, 720}),
                                          testing::Values("ready", "none", "fail")),
                         Name);

}  // namespace
