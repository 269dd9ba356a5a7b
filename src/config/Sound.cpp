/*
 * Hands each request to the sound service plugged in at that moment, looked up anew per call.
 */
#include "config/Sound.h"

void PlaySound(SoundType type) {
    if (SoundPort* sound = SoundPort::Current()) sound->PlaySfx(type);
}

void PlayMusic(SoundType type, bool loop) {
    if (SoundPort* sound = SoundPort::Current()) sound->PlayMusic(type, loop);
}

void StopMusic() {
    if (SoundPort* sound = SoundPort::Current()) sound->StopMusic();
}
