// The game's one sound service: a looping music channel and an effects channel, fed from a
// table of clips by sound kind. It survives scene loads; a later scene's copy removes itself.
#pragma once

#include <memory>
#include <vector>

#include "config/Enums.h"
#include "config/Sound.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Singleton.h"

struct Sound {
    SoundType type;
    std::shared_ptr<AudioClip> clip;
};

class SoundManager : public Component, public Singleton<SoundManager>, public SoundPort {
  public:
    std::vector<Sound> mClips;  // set up by the scene; the first entry of a kind counts
    AudioSource mMusicSource{AudioSource::Kind::Music};
    AudioSource mSfxSource{AudioSource::Kind::Effects};

    void OnCreate() override;

    std::shared_ptr<AudioClip> GetSoundByType(SoundType type) const;
    void PlayMusic(SoundType type, bool loop) override;
    void StopMusic() override;
    void ResumeMusic();
    void PlaySfx(SoundType type) override;
    void PlaySfx(const std::shared_ptr<AudioClip>& clip);
    void StopSfx();
    void SetVolum(float volume);
    void SetMusicVolum(float volume);
};
