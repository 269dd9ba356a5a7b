// How every folder plays a sound without knowing who plays it: the scene's sound service
// plugs itself in here when it starts.
#pragma once

#include "config/Enums.h"
#include "config/Port.h"

class SoundPort : public Pluggable<SoundPort> {
  public:
    virtual ~SoundPort() = default;

    virtual void PlaySfx(SoundType type) = 0;
    virtual void PlayMusic(SoundType type, bool loop) = 0;
    virtual void StopMusic() = 0;
};

// Each plays through the plugged service; with none (tests, tools) nothing sounds.
void PlaySound(SoundType type);
void PlayMusic(SoundType type, bool loop);
void StopMusic();
