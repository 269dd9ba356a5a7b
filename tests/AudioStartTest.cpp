// The sound device opens on a worker while the game starts: the effects asked for meanwhile
// (Ogg clips, before any music) load once it is open, and one that cannot be loaded is named
// once and tried again when it is played with the device open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LogLines.h"
#include "platform/Audio.h"
#include "platform/Log.h"

namespace {

struct AudioStart : testing::Test {
    LogLines log;

    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { Audio::Close(); }
    int LinesNaming(const std::string& file) {
        int n = 0;
        for (const auto& [level, l] : log.All()) n += l.find(file) != std::string::npos;
        return n;
    }
    static std::string Sound(const char* name) {
        return std::string(GAME_ASSET_DIR) + "/sounds/" + name;
    }
};

TEST_F(AudioStart, EffectsAskedForWhileTheDeviceOpensPlayOnceItIsOpen) {
    Audio::OpenInBackground();
    std::vector<std::shared_ptr<AudioClip>> effects;
    for (const char* name : {"click.ogg", "dead.ogg", "spear_attack1.ogg"})
        effects.push_back(AudioClip::Load(Sound(name)));
    if (!Audio::FinishOpening(true)) GTEST_SKIP() << "no audio device, not even the dummy one";
    AudioSource sfx(AudioSource::Kind::Effects);
    for (const auto& clip : effects) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->seconds(), 0) << clip->path() << " did not load";
        sfx.PlayOneShot(clip);
    }
    EXPECT_EQ(sfx.voices(), 3);
    EXPECT_EQ(LinesNaming(".ogg"), 0);
}

TEST_F(AudioStart, AClipThatFailsIsNamedOnceAndTriedAgainWithTheDeviceOpen) {
    // Asked for before there is any device: kept, and loaded when first played on one.
    auto early = AudioClip::Load(Sound("coin_drop.ogg"));
    ASSERT_NE(early, nullptr);
    const std::string broken = testing::TempDir() + "broken-effect.ogg";
    std::ofstream(broken) << "not a sound at all";
    Audio::OpenInBackground();
    auto bad = AudioClip::Load(broken);
    if (!Audio::FinishOpening(true)) GTEST_SKIP() << "no audio device, not even the dummy one";
    AudioSource sfx(AudioSource::Kind::Effects);
    sfx.PlayOneShot(early);
    EXPECT_GT(early->seconds(), 0);
    EXPECT_EQ(sfx.voices(), 1);
    ASSERT_NE(bad, nullptr) << "kept, silent, so the game's table of sounds stays whole";
    for (int i = 0; i < 3; ++i) sfx.PlayOneShot(bad);
    EXPECT_EQ(LinesNaming("broken-effect.ogg"), 1);
    // The file is mended: the next play finds it.
    std::filesystem::copy_file(Sound("click.ogg"), broken,
                               std::filesystem::copy_options::overwrite_existing);
    sfx.PlayOneShot(bad);
    EXPECT_GT(bad->seconds(), 0);
    EXPECT_EQ(sfx.voices(), 2);
    std::filesystem::remove(broken);
}

}  // namespace
