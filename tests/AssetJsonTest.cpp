// The checked reader of the asset files: what it says about a value that is not what the game
// expects, and whether the game carries on with its own default or stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LogLines.h"
#include "platform/AssetJson.h"
#include "platform/Log.h"

namespace {

// Each test reads JSON under an asset path and compares what the reader returns, logs or throws.
// Two outcomes are told apart: value() with a default answers a bad member with that default and a
// warning, while get(), indexing and iteration throw an AssetError. FailureOf turns such a throw
// into text, and Warnings() filters the lines gathered by the fixture's log, which is built anew
// for each test, so one test's warnings don't reach the next.
struct AssetJsonTest : testing::Test {
    LogLines log;
    std::vector<std::string> Warnings() const { return log.At(LogLevel::Warning); }
};

// Only AssetError is caught; an exception of another type passes through and fails the test.
std::string FailureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

TEST_F(AssetJsonTest, AWrongTypeWithADefaultIsSaidOnceAndTheDefaultUsed) {
    const AssetJson settings = AssetJson::Parse(
        R"({"maxStepsPerFrame": "5", "speed": 2.5, "loop": 1, "parts": [{"size": "big"}]})",
        "assets/config/settings.json");
    // The passes after the first must add no warnings, since the expected list holds each
    // complaint once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(settings.value("maxStepsPerFrame", 5), 5);
        EXPECT_EQ(settings.value("speed", 1.f), 2.5f);
        EXPECT_EQ(settings.value("loop", false), false);
        // The 3 is the default, not 2.5 rounded. The default's type picks the check, so the same
        // member passes as a float just above.
        EXPECT_EQ(settings.value("speed", 3), 3);  // a fraction where a whole number belongs
        // An absent member gives the default silently: the expected list has no line for it.
        EXPECT_EQ(settings.value("missing", 7), 7);
        EXPECT_TRUE(settings.value("parts", AssetJson::object()).is_object());
    }
    // The comparison is exact, so the order counts too: warnings stand in the order of the first
    // pass's reads.
    const std::vector<std::string> expected = {
        "assets/config/settings.json: maxStepsPerFrame: expected a whole number, got a string; "
        "using 5",
        "assets/config/settings.json: loop: expected true or false, got 1; using false",
        "assets/config/settings.json: speed: expected a whole number, got 2.5; using 3",
        "assets/config/settings.json: parts: expected an object, got an array; using {}"};
    EXPECT_EQ(Warnings(), expected);
}

TEST_F(AssetJsonTest, WhatTheGameCannotDoWithoutStopsItNamingFileAndPlace) {
    const AssetJson ragdoll = AssetJson::Parse(
        R"({"parts": [{"name": "head"}, {"name": 3}], "layer": 8})", "assets/prefabs/ragdoll.json");
    // The reads are held as lambdas so that each throws inside FailureOf and not while the table
    // is built. They capture the document by reference, so it must outlive the table.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { ragdoll["parts"][1]["name"].get<std::string>(); },
         "assets/prefabs/ragdoll.json: parts[1].name: expected a string, got 3"},
        {[&] { ragdoll["parts"][2]; },
         "assets/prefabs/ragdoll.json: parts: expected at least 3 elements, got 2"},
        {[&] { ragdoll["hinges"]; }, "assets/prefabs/ragdoll.json: hinges is missing"},
        {[&] { ragdoll["layer"].value("x", 1); },
         "assets/prefabs/ragdoll.json: layer: expected an object, got 8"},
        {[&] {
             // The body is never reached, because starting the loop on a number already throws.
             for (const AssetJson& p : ragdoll["layer"]) (void)p;
         },
         "assets/prefabs/ragdoll.json: layer: expected an array, got 8"},
        {[&] { AssetJson::Parse("[]", "assets/ui/menu.json").value("name", ""); },
         "assets/ui/menu.json: expected an object, got an array"},
        {[&] { AssetJson::Parse(R"({"a": )", "assets/ui/menu.json"); },
         "assets/ui/menu.json: not valid JSON: parse error at line 1, column 7"},
        {[&] { AssetJson::Load("no/such/file.json"); }, "no/such/file.json: cannot be read"},
    };
    // Messages are matched as substrings. In the unfinished text the six characters are used up,
    // so the parse error falls at column 7.
    for (const auto& [read, message] : cases)
        EXPECT_NE(FailureOf(read).find(message), std::string::npos)
            << message << "\n got: " << FailureOf(read);
    // The parts that are there read as they should.
    EXPECT_EQ(ragdoll["parts"][0]["name"].get<std::string>(), "head");
    EXPECT_EQ(ragdoll["parts"].elements().size(), 2u);
    // A read that throws leaves no warning behind as well.
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AssetJsonTest, ANumberOutsideItsRangeIsSaidWithTheRangeAndTheNumber) {
    const AssetJson settings = AssetJson::Parse(
        R"({"fixedStepSeconds": 0, "maxStepsPerFrame": 1e300, "scale": 1e300, "rate": 30,
            "lifetime": -2})",
        "assets/config/settings.json");
    EXPECT_EQ(settings.value("fixedStepSeconds", 0.02f, 0.001f, 0.1f), 0.02f);
    // 1e300 fits no int, so the default 5 comes back instead of a converted number.
    EXPECT_EQ(settings.value("maxStepsPerFrame", 5, 1, 60), 5);
    // Without bounds the float type's own limits apply: 1e300 is finite as a double but beyond
    // about 3.4e38.
    EXPECT_EQ(settings.value("scale", 1.f), 1.f);
    EXPECT_EQ(settings.value("rate", 1.f, 0.f, 30.f), 30.f);  // the bounds belong to the range
    const std::vector<std::string> expected = {
        "assets/config/settings.json: fixedStepSeconds: expected a finite number between 0.001 "
        "and 0.1, got 0; using 0.02",
        "assets/config/settings.json: maxStepsPerFrame: expected a whole number between 1 and "
        "60, got 1e+300; using 5",
        "assets/config/settings.json: scale: expected a number between -3.4e+38 and 3.4e+38, got "
        "1e+300; using 1"};
    EXPECT_EQ(Warnings(), expected);
    // With bounds but no default there is nothing to fall back on, so -2 throws.
    EXPECT_EQ(FailureOf([&] { settings["lifetime"].get(0.001f, 60.f); }),
              "assets/config/settings.json: lifetime: expected a finite number between 0.001 and "
              "60, got -2");
    EXPECT_EQ(settings["rate"].get(0, 100), 30);
}

TEST_F(AssetJsonTest, ADefaultSectionNamesItsPlaceInTheFile) {
    const AssetJson archer = AssetJson::Parse(R"({"bow": {}})", "assets/prefabs/archer.json");
    // The file has no such member, yet the returned default must carry the place where it would
    // stand, so later complaints about its contents can name it.
    const AssetJson effects = archer.value("effects", AssetJson::object());
    EXPECT_EQ(effects.where(), "assets/prefabs/archer.json: effects");
    EXPECT_EQ(effects.value("fire", "fire"), "fire");
    EXPECT_EQ(archer["bow"].where(), "assets/prefabs/archer.json: bow");
}

}  // namespace
