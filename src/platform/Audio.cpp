#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/Log.h"

namespace {
constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;
bool gOpen = false;
}  // namespace

bool Audio::Open() {
    if (gOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 plays music only
    gOpen = true;
    return true;
}

void Audio::Close() {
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
    if (!gOpen) return clip;  // silent: keep the clip so the game's logic is unchanged
    if (streamed) {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            Log::Error("Cannot load music " + path + ": " + Mix_GetError());
            return nullptr;
        }
        clip->music_ = music;
        clip->seconds_ = float(std::max(Mix_MusicDuration(music), 0.0));
        return clip;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("Cannot load sound " + path + ": " + Mix_GetError());
        return nullptr;
    }
    clip->chunk_ = chunk;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    int bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    if (freq > 0 && bytesPerFrame > 0) clip->seconds_ = float(chunk->alen) / bytesPerFrame / freq;
    return clip;
}

// Clips may outlive the device (the game keeps them in a cache until exit); freeing the
// sample memory needs no open device.
AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
}

AudioSource::~AudioSource() {
    Stop();
}

static int MixVolume(float v) {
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
    if (!gOpen) return;
    // One music at a time, streamed or not.
    Mix_HaltMusic();
    Mix_HaltChannel(kMusicChannel);
    if (clip->music_) {
        Mix_PlayMusic(static_cast<Mix_Music*>(clip->music_), loop ? -1 : 1);
        Mix_VolumeMusic(MixVolume(volume_));
    } else if (clip->chunk_) {
        Mix_PlayChannel(kMusicChannel, static_cast<Mix_Chunk*>(clip->chunk_), loop ? -1 : 0);
        Mix_Volume(kMusicChannel, MixVolume(volume_));
    }
}

void AudioSource::Pause() {
    if (!playing_) return;
    paused_ = true;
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
    ++started_;
    playing_ = true;
    if (!gOpen || !oneShot->chunk_) return;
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
    return gOpen ? voices() > 0 : playing_;
}

int AudioSource::voices() const {
    if (!gOpen) return 0;
    if (kind_ == Kind::Music) return Mix_Playing(kMusicChannel) || Mix_PlayingMusic() ? 1 : 0;
    int n = 0;
    for (int ch = 1; ch < kChannels; ++ch) n += Mix_Playing(ch) && !Mix_Paused(ch);
    return n;
}
