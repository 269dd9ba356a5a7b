/*
 * Plays effects and music from two separate sources, each with its own volume, and finds clips by
 * type in `mClips`. OnCreate keeps the first manager across scene loads, fills in missing settings
 * and sets both volumes from the store.
 */
#include "ui/SoundManager.h"

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/World.h"

void SoundManager::OnCreate() {
    if (!ClaimFirst())
        world().Destroy(gameObject());  // the rest still runs, on a copy that is going away
    else
        SoundPort::Plug(this);
    // Sound and music start on at the first launch; a choice the player made (kept through
    // erasing the progress) stays.
    if (Prefs::GetInt(GameConfig::TextFirstTime) <= 0)
        for (const char* key : {GameConfig::TextSound, GameConfig::TextMusic})
            if (!Prefs::HasKey(key)) Prefs::SetInt(key, 1);
    mSfxSource.SetVolume(Prefs::GetInt(GameConfig::TextSound) <= 0 ? 0.f : 1.f);
    mMusicSource.SetVolume(float(Prefs::GetInt(GameConfig::TextMusic)));
    // Passes over the copy destroyed above, so only the claimed instance is kept across scene
    // loads.
    if (gameObject().Exists()) world().DontDestroyOnLoad(gameObject());
}

std::shared_ptr<AudioClip> SoundManager::GetSoundByType(SoundType type) const {
    // The first clip of a type wins; with none, PlayMusic and PlaySfx do nothing.
    for (const Sound& s : mClips)
        if (s.type == type) return s.clip;
    return nullptr;
}

void SoundManager::PlayMusic(SoundType type, bool loop) {
    auto clip = GetSoundByType(type);
    if (!clip) return;
    mMusicSource.clip = clip;
    mMusicSource.loop = loop;
    mMusicSource.Play();
}

void SoundManager::StopMusic() {
    // Pauses rather than stops, so ResumeMusic can go on from the same place.
    mMusicSource.Pause();
}
void SoundManager::ResumeMusic() {
    // Paused music goes on, silent music is started, and music already playing is left alone.
    if (mMusicSource.isPaused())
        mMusicSource.UnPause();
    else if (!mMusicSource.isPlaying())
        mMusicSource.Play();
}

void SoundManager::PlaySfx(SoundType type) {
    if (auto clip = GetSoundByType(type)) mSfxSource.PlayOneShot(clip);
}

void SoundManager::PlaySfx(const std::shared_ptr<AudioClip>& clip) {
    if (clip) mSfxSource.PlayOneShot(clip);
}

void SoundManager::StopSfx() {
    mSfxSource.Stop();
}
void SoundManager::SetVolum(float volume) {
    mSfxSource.SetVolume(volume);
}
void SoundManager::SetMusicVolum(float volume) {
    mMusicSource.SetVolume(volume);
}
