// The sound service: first-launch settings, volumes from the stored keys, and what plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "platform/EngineContext.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "ui/SoundManager.h"

namespace {

// Tests run in parallel processes: each writes its tones in a folder of its own.
struct ToneFolder {
    std::string path;
    ToneFolder() {
        // mkdtemp writes the unique letters over the X's in place, so it needs a buffer of its own
        // to change. The slash added after it lets callers append a bare file name.
        std::string templ = testing::TempDir() + "tones-XXXXXX";
        path = std::string(mkdtemp(templ.data())) + "/";
    }
    ~ToneFolder() { std::filesystem::remove_all(path); }
};

// The folder is made at the first call and removed when the process exits. All tests of one
// process share it, so writing a name again replaces the earlier tone.
const std::string& ToneDir() {
    static const ToneFolder folder;
    return folder.path;
}

// A short 16-bit mono tone, written the way any WAV file is.
std::string WriteTone(const std::string& name, float seconds) {
    std::string path = ToneDir() + name;
    // One channel, so one sample per tick: 0.5 s gives 22050 samples.
    const int rate = 44100, n = int(rate * seconds);
    std::vector<int16_t> samples(n);
    for (int i = 0; i < n; ++i)
        samples[i] = int16_t(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    FILE* f = std::fopen(path.c_str(), "wb");
    // Both helpers write the number's bytes as they lie in memory, which is the order WAV wants on
    // a little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 36 bytes of headers plus two per sample, 44136 for
    // a 0.5 s tone.
    u32(36 + n * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // The format block: 16 bytes long, PCM, one channel, 44100 samples and 88200 bytes a second, 2
    // bytes per sample, 16 bits.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    std::fwrite("data", 1, 4, f);
    u32(n * 2);
    std::fwrite(samples.data(), 2, n, f);
    std::fclose(f);
    return path;
}

// Members are destroyed in reverse order, so the world goes first and the store outlives the
// engine that points at it. The store starts empty for each test, while the audio device is opened
// once for the suite.
struct SoundTest : testing::Test {
    MemoryStore store;
    EngineContext engine{{.store = &store}};
    World world;
    static void SetUpTestSuite() {
        // Set before the device opens, so the tests need no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Audio::Open();
    }
    static void TearDownTestSuite() { Audio::Close(); }

    SoundManager& Make(const char* name = "SoundManager") {
        GameObject& o = world.CreateObject(name);
        // The object stays inactive until its clips are in, so the manager never becomes active
        // with an empty list. Click is listed twice on purpose, to show which entry a lookup
        // returns.
        o.SetActive(false);
        auto& sm = o.AddComponent<SoundManager>();
        sm.mClips = {{SoundType::Click, AudioClip::Load(WriteTone("click.wav", 0.5f))},
                     {SoundType::MainMenu, AudioClip::Load(WriteTone("menu.wav", 1.f))},
                     {SoundType::Click, AudioClip::Load(WriteTone("other.wav", 0.2f))}};
        o.SetActive(true);
        return sm;
    }
};

TEST_F(SoundTest, FirstLaunchTurnsBothOnLaterLaunchesKeepTheStoredChoice) {
    SoundManager& first = Make();
    // A missing key reads as 0, so a 1 here was written by the manager itself.
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_EQ(store.GetInt("Music"), 1);
    EXPECT_EQ(first.mSfxSource.volume(), 1.f);
    EXPECT_EQ(first.mMusicSource.volume(), 1.f);
    // The first manager must be gone before the next is made, or the new one would count as a
    // duplicate and remove itself.
    world.Destroy(first.gameObject());
    world.Step();

    store.SetInt(GameConfig::TextFirstTime, 1);
    store.SetInt("Sound", 0);
    store.SetInt("Music", 0);
    SoundManager& later = Make();
    EXPECT_EQ(store.GetInt("Sound"), 0);
    EXPECT_EQ(later.mSfxSource.volume(), 0.f);
    EXPECT_EQ(later.mMusicSource.volume(), 0.f);
}

TEST_F(SoundTest, EffectsStartEvenWhenSilentAndOverlapInOneFrame) {
    store.SetInt(GameConfig::TextFirstTime, 1);
    store.SetInt("Sound", 0);
    SoundManager& sm = Make();
    sm.PlaySfx(SoundType::Click);
    sm.PlaySfx(SoundType::Click);
    // Starts are counted even at volume 0. Voices need a real or dummy device, hence the condition
    // below.
    EXPECT_EQ(sm.mSfxSource.startedCount(), 2);
    if (Audio::available()) {
        EXPECT_EQ(sm.mSfxSource.voices(), 2);
    }
    sm.PlaySfx(SoundType::Fire);  // no clip for this kind: nothing
    EXPECT_EQ(sm.mSfxSource.startedCount(), 2);
    // Of the two Click clips, the first listed wins.
    EXPECT_EQ(sm.GetSoundByType(SoundType::Click)->path(), ToneDir() + "click.wav");
}

TEST_F(SoundTest, MusicWithoutAClipLeavesTheCurrentMusicPlaying) {
    SoundManager& sm = Make();
    sm.PlayMusic(SoundType::MainMenu, true);
    auto menu = sm.mMusicSource.clip;
    sm.PlayMusic(SoundType::bg, true);
    EXPECT_EQ(sm.mMusicSource.clip, menu);
    // Still one start: the request without a clip neither replaced nor restarted the menu music.
    EXPECT_EQ(sm.mMusicSource.startedCount(), 1);
    EXPECT_TRUE(sm.mMusicSource.isPlaying());
    sm.StopMusic();
    EXPECT_FALSE(sm.mMusicSource.isPlaying());
    sm.ResumeMusic();
    EXPECT_TRUE(sm.mMusicSource.isPlaying());
    EXPECT_TRUE(sm.mMusicSource.loop);
}

TEST_F(SoundTest, ADuplicateInANewSceneRemovesItselfAndTheFirstStaysInCharge) {
    SoundManager& first = Make("First");
    EXPECT_TRUE(world.IsPersistent(first.gameObject()));
    SoundManager& second = Make("Second");
    EXPECT_EQ(SoundManager::Instance(), &first);
    // The duplicate stops existing at once, before any step; the lookup by name is checked after
    // one.
    EXPECT_FALSE(second.gameObject().Exists());
    world.Step();
    EXPECT_EQ(world.FindObject("Second"), nullptr);
    EXPECT_EQ(SoundManager::Instance(), &first);
}

}  // namespace

// The long music loops are streamed: they play, pause, resume and stop on the music source
// like a loaded clip, also after a loaded clip played there.
TEST_F(SoundTest, StreamedMusicPlaysPausesResumesAndStops) {
    if (!Audio::available()) GTEST_SKIP() << "no audio device, not even the dummy one";
    auto streamed = AudioClip::Load(WriteTone("loop.wav", 2.f), true);
    ASSERT_NE(streamed, nullptr);
    EXPECT_NEAR(streamed->seconds(), 2.f, 0.05f);
    EXPECT_EQ(AudioClip::Load(ToneDir() + "missing.ogg", true), nullptr);

    AudioSource music(AudioSource::Kind::Music);
    music.clip = streamed;
    music.loop = true;
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.voices(), 1);
    music.Pause();
    EXPECT_FALSE(music.isPlaying());
    music.UnPause();
    EXPECT_TRUE(music.isPlaying());

    // Changing the clip and playing again must replace the voice, not add a second, both from
    // streamed to loaded and back.
    music.clip = AudioClip::Load(WriteTone("menu.wav", 1.f));
    music.Play();
    EXPECT_EQ(music.voices(), 1);
    music.clip = streamed;
    music.Play();
    EXPECT_EQ(music.voices(), 1);
    music.Stop();
    EXPECT_EQ(music.voices(), 0);
    EXPECT_FALSE(music.isPlaying());
}

// The device opens on a worker while the first frame is made: the clips the game loaded
// meanwhile are loaded once it is open, and the music asked for then starts, unless it was
// stopped meanwhile, or paused (it then plays from where a resume asks).
TEST(AudioOpening, WhatWasLoadedAndPlayedWhileTheDeviceOpenedSoundsOnceItIsOpen) {
    // This test has no fixture, so it picks the driver itself.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    enum class Then { Nothing, Stop, Pause };
    struct Case {
        Then then;
        int voicesOnceOpen;  // a paused music keeps its voice
        bool playingOnceOpen;
    };
    for (const Case& c :
         {Case{Then::Nothing, 1, true}, Case{Then::Stop, 0, false}, Case{Then::Pause, 1, false}}) {
        SCOPED_TRACE(int(c.then));
        // Each case starts with the device closed; the previous case's source and clips went out
        // of scope at the end of its round.
        Audio::Close();
        Audio::OpenInBackground();
        EXPECT_FALSE(Audio::available());
        auto tone = AudioClip::Load(WriteTone("meanwhile.wav", 1.f));
        auto loop = AudioClip::Load(WriteTone("meanwhile-loop.wav", 2.f), true);
        // Loading must give a clip even before the device is open; its length is checked only
        // afterwards.
        ASSERT_NE(tone, nullptr);
        ASSERT_NE(loop, nullptr);
        AudioSource music(AudioSource::Kind::Music);
        music.clip = loop;
        music.loop = true;
        music.Play();
        if (c.then == Then::Stop) music.Stop();
        if (c.then == Then::Pause) music.Pause();
        if (!Audio::FinishOpening(true)) GTEST_SKIP() << "no audio device, not even the dummy one";
        EXPECT_NEAR(tone->seconds(), 1.f, 0.05f);
        EXPECT_NEAR(loop->seconds(), 2.f, 0.05f);
        EXPECT_EQ(music.voices(), c.voicesOnceOpen);
        EXPECT_EQ(music.isPlaying(), c.playingOnceOpen);
        if (c.then == Then::Pause) {
            music.UnPause();
            EXPECT_TRUE(music.isPlaying());
        }
    }
    Audio::Close();
}
