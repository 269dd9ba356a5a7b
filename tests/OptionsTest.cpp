// The game's command line: what it accepts, and a clear refusal of what it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

ParseResult Parse(std::vector<std::string> args, Options& o, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("spear-ragdoll")};
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(int(argv.size()), argv.data(), o, error);
}

TEST(Options, AcceptsTheDocumentedForms) {
    Options o;
    std::string error;
    ASSERT_EQ(Parse({"--headless", "--seed", "7", "--screenshot", "2.5", "a.png", "--size",
                     "1024x768", "--set", "Level=19", "--set", "Coin=-3", "--autoplay",
                     "--duration", "600", "--spread", "5", "--scene", "physics-demo"},
                    o, error),
              ParseResult::Run)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.screenshotAt, 2.5f);
    EXPECT_EQ(o.screenshotFile, "a.png");
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    ASSERT_EQ(o.sets.size(), 2u);
    EXPECT_EQ(o.sets[0], (std::pair<std::string, int>{"Level", 19}));
    EXPECT_EQ(o.sets[1], (std::pair<std::string, int>{"Coin", -3}));
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.duration, 600.f);
    EXPECT_EQ(o.spread, 5.f);
    EXPECT_EQ(o.scene, "physics-demo");
    EXPECT_EQ(Parse({"--help"}, o, error), ParseResult::Help);
}

TEST(Options, RefusesMalformedValuesWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--seed"},           {"--seed", "-1"},
        {"--seed", "12abc"},  {"--size", "640"},    {"--size", "10x10"},
        {"--set", "Level"},   {"--set", "=3"},      {"--set", "Level=x"},
        {"--set", "Level=99999999999"},             {"--screenshot", "1"},
        {"--screenshot", "soon", "a.png"},          {"--duration", "0"},
        {"--spread", "90"}};
    for (auto& args : bad) {
        Options o;
        std::string error;
        EXPECT_EQ(Parse(args, o, error), ParseResult::Error) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
