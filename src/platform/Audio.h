// Sound on SDL_mixer: clips loaded from assets/, and audio sources that play them. A source
// is either the one music channel or a bank of effect channels that overlap. Without an
// audio device (headless, or none available) everything still runs, silently.
#pragma once

#include <memory>
#include <string>

class AudioClip {
  public:
    // Null (and an error naming the file) when it cannot be read with the device open; asked
    // for before the device is, it is kept and loaded once it is open (tried again when it is
    // played, if that failed). A streamed clip (a long music loop) is decoded while it plays
    // instead of whole at load; only the music source plays it.
    static std::shared_ptr<AudioClip> Load(const std::string& path, bool streamed = false);
    ~AudioClip();
    const std::string& path() const { return path_; }
    float seconds() const { return seconds_; }

  private:
    friend class Audio;
    friend class AudioSource;
    AudioClip() = default;
    // Decodes (or opens for streaming) the file; false, and an error the first time, when it
    // cannot.
    bool LoadSamples();
    // Loaded, or loaded now that the device is open (a clip that failed is tried again).
    bool Ready();
    void ReportOnce(const char* what);
    std::string path_;
    bool streamed_ = false;
    bool reported_ = false;  // its failure to load is in the log
    float seconds_ = 0;
    void* chunk_ = nullptr;  // Mix_Chunk
    void* music_ = nullptr;  // Mix_Music, when streamed
};

class AudioSource {
  public:
    enum class Kind { Music, Effects };
    explicit AudioSource(Kind kind) : kind_(kind) {}
    ~AudioSource();

    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    void Play();  // the clip, from the beginning
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip);
    void SetVolume(float volume);
    float volume() const { return volume_; }
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Sounds this source has started (each one-shot and each Play); the sound check reads it.
    int startedCount() const { return started_; }
    // Voices sounding right now (always 0 without an audio device).
    int voices() const;

  private:
    friend class Audio;
    // Plays what Play() asked for, once there is a device.
    void StartOnDevice();
    Kind kind_;
    float volume_ = 1;
    bool playing_ = false;
    bool paused_ = false;
    int started_ = 0;
};

class Audio {
  public:
    // Opens the device; false (and a warning) when there is none. Safe to call twice.
    static bool Open();
    // Starts opening the device on a worker: some take a tenth of a second to answer, and
    // the first frame need not wait for them. Until FinishOpening() has it, clips load
    // silent and are loaded then, and the music asked for starts then.
    static void OpenInBackground();
    // Takes the device once it is open (at once when `wait`); true when there is one.
    static bool FinishOpening(bool wait);
    static void Close();
    static bool available();
};
