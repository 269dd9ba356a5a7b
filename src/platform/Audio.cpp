/*
 * Plays clips through SDL_mixer on a device that may be opened by a worker thread. The worker only
 * hands back a result: gOpen changes on the thread that calls Open, FinishOpening or Close, and
 * playback tests it before touching the mixer. While an opening is pending, new clips and the
 * latest music request are parked in globals, and FinishOpening replays them. Sources keep their
 * own flags and volume, so a request made without a device is still remembered.
 */
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <vector>

#include "platform/Log.h"

namespace {
constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;
bool gOpen = false;
// While the device opens on a worker: the clips loaded meanwhile, loaded once it is open,
// and the music asked for meanwhile, started then.
std::future<bool> gOpening;
// Weak, so a clip dropped before the device opens is not kept alive just to be loaded.
std::vector<std::weak_ptr<AudioClip>> gWaitingClips;
AudioSource* gWaitingMusic = nullptr;

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return false;
    }
    // The decoders first: the device opens every format registered by then, so no clip meets
    // a format that is only half set up.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("Ogg sounds cannot be decoded: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 plays music only
    return true;
}
}  // namespace

bool Audio::Open() {
    // A pending worker is waited for; opening here as well would run OpenDevice twice at once.
    if (gOpening.valid()) return FinishOpening(true);
    if (!gOpen) gOpen = OpenDevice();
    return gOpen;
}

void Audio::OpenInBackground() {
#ifdef __EMSCRIPTEN__
    Open();  // a page built without threads
#else
    if (gOpen || gOpening.valid()) return;
    gOpening = std::async(std::launch::async, [] {
        const bool open = OpenDevice();
        SDL_TLSCleanup();  // SDL frees a thread's error message only for threads it made
        return open;
    });
#endif
}

bool Audio::FinishOpening(bool wait) {
    if (!gOpening.valid()) return gOpen;
    if (!wait && gOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    // get() empties the future, which ends the waiting state: from here on Load reads files
    // directly instead of queueing them.
    gOpen = gOpening.get();
    std::vector<std::weak_ptr<AudioClip>> clips;
    // Both parked requests are taken out before the result is looked at, so a failed opening
    // leaves nothing queued.
    clips.swap(gWaitingClips);
    AudioSource* music = gWaitingMusic;
    gWaitingMusic = nullptr;
    if (!gOpen) return false;
    for (const auto& weak : clips)
        if (auto clip = weak.lock()) clip->LoadSamples();
    if (music) music->StartOnDevice();
    return true;
}

void Audio::Close() {
    // Without this wait, the worker could still open the device after Close had returned.
    FinishOpening(true);
    if (!gOpen) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

bool Audio::available() {
    return gOpen;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, bool streamed) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->streamed_ = streamed;
    if (gOpening.valid()) {
        gWaitingClips.push_back(clip);
        return clip;
    }
    // Without a device it stays silent (the game's logic unchanged) and loads when it is
    // first played on one.
    if (!gOpen) return clip;
    return clip->LoadSamples() ? clip : nullptr;
}

bool AudioClip::Ready() {
    if (chunk_ || music_) return true;
    return gOpen && LoadSamples();
}

void AudioClip::ReportOnce(const char* what) {
    if (reported_) return;
    reported_ = true;
    Log::Error(std::string("Cannot load ") + what + " " + path_ + ": " + Mix_GetError());
}

bool AudioClip::LoadSamples() {
    if (streamed_) {
        Mix_Music* music = Mix_LoadMUS(path_.c_str());
        if (!music) {
            ReportOnce("music");
            return false;
        }
        music_ = music;
        // Mix_MusicDuration is negative on error, which becomes 0 seconds here.
        seconds_ = float(std::max(Mix_MusicDuration(music), 0.0));
        return true;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path_.c_str());
    if (!chunk) {
        ReportOnce("sound");
        return false;
    }
    chunk_ = chunk;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    int bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    // Mix_LoadWAV converts to the device's format, so the byte length is divided by the device's
    // frame size and rate: 16-bit stereo at 44100 Hz has 4 bytes a frame, so 176400 bytes last 1
    // second.
    if (freq > 0 && bytesPerFrame > 0) seconds_ = float(chunk->alen) / bytesPerFrame / freq;
    return true;
}

// Clips may outlive the device (the game keeps them in a cache until exit); freeing the
// sample memory needs no open device.
AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
}

AudioSource::~AudioSource() {
    Stop();
    // The waiting pointer does not own the source; left set, FinishOpening would call into a
    // destroyed object.
    if (gWaitingMusic == this) gWaitingMusic = nullptr;
}

static int MixVolume(float v) {
    // Clamps to 0..1 before scaling: with MIX_MAX_VOLUME at 128, 0.5 gives 64 and 1.7 gives 128.
    return int(v < 0 ? 0 : (v > 1 ? 1 : v) * MIX_MAX_VOLUME);
}

void AudioSource::Play() {
    if (!clip) return;
    if (kind_ == Kind::Effects) {
        PlayOneShot(clip);
        return;
    }
    playing_ = true;
    paused_ = false;
    ++started_;
    // The last source to ask wins. The call below then returns at once, because gOpen is false
    // while an opening is pending.
    if (gOpening.valid()) gWaitingMusic = this;
    StartOnDevice();
}

void AudioSource::StartOnDevice() {
    if (!gOpen || !clip || !playing_ || !clip->Ready()) return;
    // One music at a time, streamed or not.
    Mix_HaltMusic();
    Mix_HaltChannel(kMusicChannel);
    if (clip->music_) {
        // Mix_PlayMusic counts plays, so 1 means once, while Mix_PlayChannel below counts extra
        // repeats, so 0 means once. In both, -1 loops without end.
        Mix_PlayMusic(static_cast<Mix_Music*>(clip->music_), loop ? -1 : 1);
        Mix_VolumeMusic(MixVolume(volume_));
    } else if (clip->chunk_) {
        Mix_PlayChannel(kMusicChannel, static_cast<Mix_Chunk*>(clip->chunk_), loop ? -1 : 0);
        Mix_Volume(kMusicChannel, MixVolume(volume_));
    }
    // Paused while the device was opening.
    if (paused_) {
        Mix_Pause(kMusicChannel);
        Mix_PauseMusic();
    }
}

void AudioSource::Pause() {
    if (!playing_) return;
    paused_ = true;
    // Without a device the flag alone is kept; StartOnDevice applies it when the music starts.
    if (gOpen) {
        if (kind_ == Kind::Music) {
            Mix_Pause(kMusicChannel);
            Mix_PauseMusic();
        } else
            for (int ch = 1; ch < kChannels; ++ch) Mix_Pause(ch);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (gOpen) {
        if (kind_ == Kind::Music) {
            Mix_Resume(kMusicChannel);
            Mix_ResumeMusic();
        } else
            for (int ch = 1; ch < kChannels; ++ch) Mix_Resume(ch);
    }
}

void AudioSource::Stop() {
    // Cleared even without a device, so music stopped during the opening is turned away by the
    // playing_ test in StartOnDevice.
    playing_ = paused_ = false;
    if (!gOpen) return;
    if (kind_ == Kind::Music) {
        Mix_HaltChannel(kMusicChannel);
        Mix_HaltMusic();
    } else
        for (int ch = 1; ch < kChannels; ++ch) Mix_HaltChannel(ch);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot) {
    if (!oneShot) return;
    // Counted before the device is checked, so the count is the same with and without sound.
    ++started_;
    playing_ = true;
    if (!gOpen || !oneShot->Ready() || !oneShot->chunk_) return;
    // Channel -1 means the first free unreserved one, which keeps effects off the music channel.
    // When all are busy the result is -1 and the sound is dropped.
    int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(oneShot->chunk_), 0);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume_));
}

void AudioSource::SetVolume(float v) {
    volume_ = v;
    if (!gOpen) return;
    if (kind_ == Kind::Music) {
        Mix_Volume(kMusicChannel, MixVolume(v));
        Mix_VolumeMusic(MixVolume(v));
    } else
        for (int ch = 1; ch < kChannels; ++ch) Mix_Volume(ch, MixVolume(v));
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // With a device the mixer knows when a clip has ended. Without one, playing_ stays true until
    // Stop.
    return gOpen ? voices() > 0 : playing_;
}

int AudioSource::voices() const {
    if (!gOpen) return 0;
    if (kind_ == Kind::Music) return Mix_Playing(kMusicChannel) || Mix_PlayingMusic() ? 1 : 0;
    int n = 0;
    // Mix_Playing still counts a paused channel, so paused ones are taken out separately.
    for (int ch = 1; ch < kChannels; ++ch) n += Mix_Playing(ch) && !Mix_Paused(ch);
    return n;
}
