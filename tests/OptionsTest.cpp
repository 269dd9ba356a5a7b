// The game's command line: what it accepts, and a clear refusal of what it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "progress/StoredKeys.h"

namespace {

// Runs the command-line parser on hand-made argument lists and checks its result, the fields it
// fills in and the wording of its refusals; the last test checks the lookup of saved keys by name.
// Parse builds an argv as main would get it, program name first, since parsing starts after that.
// The argument strings are its own copy and are gone once the call is over, so what the tests read
// from Options afterwards has to have been copied there by the parser.
ParseResult Parse(std::vector<std::string> args, Options& o, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("spear-ragdoll")};
    // These pointers lead into the strings of args, which must not be resized or moved until the
    // parser returns. No null pointer follows the last one, so the parser has to go by the count.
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
    // A repeated --set adds to the list in the order given instead of replacing the earlier one,
    // and a negative value is kept as it is.
    ASSERT_EQ(o.sets.size(), 2u);
    EXPECT_EQ(o.sets[0], (std::pair<std::string, int>{"Level", 19}));
    EXPECT_EQ(o.sets[1], (std::pair<std::string, int>{"Coin", -3}));
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.duration, 600.f);
    EXPECT_EQ(o.spread, 5.f);
    EXPECT_EQ(o.scene, "physics-demo");
    EXPECT_EQ(Parse({"--help"}, o, error), ParseResult::Help);
    // A fresh Options, so that nothing set by the long command line above can satisfy a check
    // here. Both --autoplay and --scene TwoPlayer are given because --duels is refused without
    // them.
    Options duel;
    ASSERT_EQ(Parse({"--scene", "TwoPlayer", "--autoplay", "--opponent", "normal", "--duels", "20"},
                    duel, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(duel.opponent, "normal");
    EXPECT_EQ(duel.duels, 20);
}

TEST(Options, RefusesMalformedValuesWithAReason) {
    // Covers an unknown option, missing values, signs and trailing letters, a size with one number
    // or below 64, and a --set without a name, without '=' or with a number too big for an int:
    // 99999999999 is past 2147483647.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},           {"--seed"},
        {"--seed", "-1"},      {"--seed", "12abc"},
        {"--size", "640"},     {"--size", "10x10"},
        {"--set", "Level"},    {"--set", "=3"},
        {"--set", "Level=x"},  {"--set", "Level=99999999999"},
        {"--screenshot", "1"}, {"--screenshot", "soon", "a.png"},
        {"--duration", "0"},   {"--spread", "90"}};
    for (auto& args : bad) {
        // A new Options and an empty message for each case, so a reason left by the case before
        // cannot pass for this one's.
        Options o;
        std::string error;
        EXPECT_EQ(Parse(args, o, error), ParseResult::Error) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// Numbers that strtof would take but that no player means: each is refused with a message
// that says what the option expects and repeats what it got.
TEST(Options, NumbersAreFiniteDecimalsInTheirStatedRange) {
    // The wanted text may be any piece of the message, so a case can pin the stated range, the
    // echoed value or both.
    struct Case {
        std::vector<std::string> args;
        const char* expected;  // part of the message
    };
    // Several of these are refused for their spelling and not their size: 1e3 would be 1000 and
    // 0x10 would be 16, both within the range for --duration. Spaces around a number count as part
    // of it and are echoed between the quotes.
    const std::vector<Case> bad = {
        {{"--spread", "nan"}, "--spread takes degrees from 0 to 45, got 'nan'"},
        {{"--spread", "-1"}, "from 0 to 45"},
        {{"--duration", "nan"}, "above 0, at most 86400, got 'nan'"},
        {{"--duration", "inf"}, "got 'inf'"},
        {{"--duration", "1e40"}, "got '1e40'"},
        {{"--duration", "1e3"}, "got '1e3'"},
        {{"--duration", "0x10"}, "got '0x10'"},
        {{"--duration", " 3"}, "got ' 3'"},
        {{"--duration", "3 "}, "got '3 '"},
        {{"--duration", "-0"}, "above 0"},
        {{"--duration", "86401"}, "at most 86400"},
        {{"--duration", "."}, "got '.'"},
        {{"--screenshot", "nan", "a.png"}, "from 0 to 86400 seconds, then a file name, got"},
        {{"--screenshot", "-1", "a.png"}, "from 0 to 86400"},
        {{"--screenshot", "1", ""}, "then a file name"},
        {{"--seed", "0x10"}, "--seed takes a whole number from 0 to 4294967295, got '0x10'"},
        {{"--seed", " 3"}, "got ' 3'"},
        {{"--seed", "+3"}, "got '+3'"},
        {{"--size", "0x10x10"}, "each from 64 to 8192 pixels"},
        {{"--size", "9000x720"}, "got '9000x720'"},
        {{"--size", " 640x480"}, "got ' 640x480'"},
        {{"--set", "Level= 3"}, "whole number from -2147483648 to 2147483647"},
        {{"--set", "Level=0x10"}, "got 'Level=0x10'"},
        {{"--data-dir", ""}, "--data-dir takes a folder name, got an empty one"},
        {{"--scene", ""}, "--scene takes a scene's name, got an empty one"},
        {{"--ads", "maybe"}, "--ads takes ready, none or fail, got 'maybe'"},
        {{"--opponent", "HARD"}, "--opponent takes easy, normal or hard, got 'HARD'"},
        {{"--duels", "0"}, "--duels takes a whole number of duels from 1 to 10000, got '0'"},
        {{"--duels", "3.5"}, "got '3.5'"},
        {{"--duels", "10001"}, "got '10001'"},
        {{"--duels", "3"}, "it needs --autoplay and --scene TwoPlayer"},
        {{"--autoplay", "--duels", "3"}, "it needs --autoplay and --scene TwoPlayer"},
        // The game would end before the picture is taken.
        {{"--screenshot", "5", "f.png", "--duration", "2"},
         "--screenshot at 5 s comes after --duration 2 s ends the game"},
    };
    for (const Case& c : bad) {
        Options o;
        std::string error;
        // The failure text reads args[1], so a case added to this list needs at least two
        // arguments.
        EXPECT_EQ(Parse(c.args, o, error), ParseResult::Error) << c.args[0] << " " << c.args[1];
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << c.args[0] << " " << c.args[1] << ": " << error;
    }
}

TEST(Options, TakesDecimalsAtTheEndsOfTheirRanges) {
    Options o;
    std::string error;
    // Both ends of a range belong to it: 45 degrees, 86400 seconds, a picture at 0, sizes 64 and
    // 8192, and the largest unsigned 32-bit seed.
    ASSERT_EQ(Parse({"--spread", "45", "--duration", "86400", "--screenshot", "0", "a.png",
                     "--size", "64x8192", "--seed", "4294967295"},
                    o, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(o.spread, 45.f);
    EXPECT_EQ(o.duration, 86400.f);
    EXPECT_EQ(o.screenshotAt, 0.f);
    EXPECT_EQ(o.height, 8192);
    // Digits may be missing after the point, as in "2.". A picture at "-0" is fine because minus
    // zero equals 0, where that range begins, while --duration refuses "-0" because it must be
    // above 0.
    ASSERT_EQ(
        Parse({"--spread", "0.5", "--duration", "2.", "--screenshot", "-0", "b.png"}, o, error),
        ParseResult::Run)
        << error;
    EXPECT_EQ(o.spread, 0.5f);
    EXPECT_EQ(o.duration, 2.f);
    // A picture taken just as the game ends is still taken.
    EXPECT_EQ(Parse({"--screenshot", "2", "c.png", "--duration", "2"}, o, error), ParseResult::Run);
}

TEST(StoredKeys, KnowsTheSavedKeysAndNamesTheNearestForATypo) {
    // The odd spellings are part of the keys and have to stay as they are here. The names with a
    // prefix stand for families of keys, such as the achievement and claim ones.
    for (const char* key :
         {"Level", "Coin", "BestScore", "Char6", "Poision_Bow", "Posion", "ArmorHead3",
          "level_property_NumberKillMagic", "property_NumberKillArcher",
          "achievement_Kill100Archer", "claim_Kill100Archer", "NUMOFLEVELPLAYED"})
        EXPECT_TRUE(StoredKeys::IsKnown(key)) << key;
    // Swapped letters, an extra letter and a wrong capital each lead back to the real key. Case
    // counts: "level" is unknown although "Level" is known.
    const std::pair<const char*, const char*> typos[] = {
        {"Levle", "Level"}, {"level", "Level"}, {"Coins", "Coin"}, {"BestScroe", "BestScore"}};
    for (auto [typo, nearest] : typos) {
        EXPECT_FALSE(StoredKeys::IsKnown(typo)) << typo;
        EXPECT_EQ(StoredKeys::Nearest(typo), nearest) << typo;
    }
    EXPECT_FALSE(StoredKeys::IsKnown("achievement_"));  // a family needs a name after it
}

}  // namespace
