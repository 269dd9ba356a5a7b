// A run as a small file: what it started from (the build, the random seed, the screen, the
// save's keys) and every press, move and release fed to Input with the step it came before,
// the bot's as well as a finger's. The game is deterministic, so feeding the same events
// before the same steps from the same start plays the same run, and the file's end (what the
// run came to) can be checked against what the replay comes to.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Http.h"
#include "platform/Input.h"

struct ReplayEvent {
    // An input event, the game going to the background or coming back (a run pauses), or
    // the screen taking a new size (a window resized, a phone turned).
    enum class Kind : uint8_t { Input, Leave, Return, Resize };
    uint64_t step = 0;  // fed before this step (the world's frame count then)
    Kind kind = Kind::Input;
    InputEvent input{};
    int width = 0, height = 0;  // a resize's new size
    bool operator==(const ReplayEvent& o) const;
};

// A web answer (MORE GAMES' catalogue and pictures) as the game was handed it: the network
// decides when it comes, so the step it came on is kept with it.
struct ReplayAnswer {
    uint64_t step = 0;     // handed over during this step (the world's frame count then)
    uint32_t request = 0;  // which of the session's requests it answers, from 0
    bool ok = false;
    std::string body, error;
    bool operator==(const ReplayAnswer& o) const = default;
};

struct Replay {
    using Keys = std::vector<std::pair<std::string, int>>;

    // How the run was started.
    std::string build;  // BuildIdentity() of the build that recorded it
    uint32_t seed = 0;
    int width = 1280, height = 720;
    std::string scene;
    std::string ads = "ready";
    std::string bot;       // "" (a person), "autoplay" or "duel": whose summary the run printed
    std::string opponent;  // the duel's computer as the command line named it, or ""
    std::string today;     // the date the game took as today ("YYYY-MM-DD")
    std::string daily;     // the daily challenge's date when the run kept is a daily try, or ""
    Keys startKeys;        // the whole save, sorted by key

    std::vector<ReplayEvent> events;
    std::vector<ReplayAnswer> answers;

    // What it came to.
    uint64_t runStartStep = 0;  // where the run this file keeps began (a ghost starts there)
    uint64_t endStep = 0;       // steps played
    std::string summary;        // the line the run printed, without its wall time
    int score = 0, kills = 0, level = 0;
    Keys endKeys;  // the keys whose value the run changed, sorted; a removed key reads as 0

    // The bytes of the file, ending in a checksum of everything before it.
    std::string Encode() const;
    // False, with why in `why`, for anything that is not a whole file of this format.
    static bool Decode(std::string_view bytes, Replay& out, std::string& why);

    bool Save(const std::string& path) const;
    // False with why for a missing, damaged or foreign file (another build).
    static bool Load(const std::string& path, Replay& out, std::string& why);

    // The keys of `after` that differ from `before` (a key gone from `after` reads 0).
    static Keys Changed(const Keys& before, const Keys& after);
};

// Records a run: every event fed to Input, numbered with the step it comes before.
class ReplayRecorder : public InputTap {
  public:
    // `frameCount` is the world's count of steps done.
    explicit ReplayRecorder(const uint64_t& frameCount);
    ~ReplayRecorder() override;
    bool Take(const InputEvent& event) override;
    void NoteFocus(bool background);
    void NoteResize(int width, int height);
    const std::vector<ReplayEvent>& events() const { return events_; }

  private:
    const uint64_t& frameCount_;
    std::vector<ReplayEvent> events_;
};

// Hands the game's requests to the real client and keeps every answer with its step.
class RecordedHttp : public HttpClient {
  public:
    RecordedHttp(HttpClient& real, const uint64_t& frameCount);
    ~RecordedHttp() override;
    void Get(const std::string& url, const HttpLimits& limits, Callback onDone) override;
    void Deliver() override;
    const std::vector<ReplayAnswer>& answers() const { return kept_->answers; }

  private:
    // Outlives this client, for an answer that comes once it is gone (in the next session,
    // which did not ask for it and keeps nothing of it).
    struct Kept {
        const uint64_t* frameCount;  // null once this client is gone
        std::vector<ReplayAnswer> answers;
    };
    HttpClient& real_;
    uint32_t requests_ = 0;
    std::shared_ptr<Kept> kept_;
};

// Answers a replayed run's requests from its file, each at the step it came on; the web is
// never asked.
class ReplayedHttp : public HttpClient {
  public:
    ReplayedHttp(const std::vector<ReplayAnswer>& answers, const uint64_t& frameCount);
    void Get(const std::string& url, const HttpLimits& limits, Callback onDone) override;
    void Deliver() override;

  private:
    const std::vector<ReplayAnswer>& answers_;
    const uint64_t& frameCount_;
    size_t next_ = 0;
    uint32_t requests_ = 0;
    std::map<uint32_t, Callback> waiting_;
};

// Plays a recording's events back into Input, step by step; the live fingers and mouse are
// kept out of it (it counts their presses, so a tap can skip what is shown).
class ReplayPlayer : public InputTap {
  public:
    explicit ReplayPlayer(const std::vector<ReplayEvent>& events);
    ~ReplayPlayer() override;
    // Feeds every event recorded before this step; `focus` hears the leaves and returns,
    // `resize` the screen's new sizes.
    template <class Focus, class Resize>
    void Feed(uint64_t step, Focus&& focus, Resize&& resize) {
        for (; next_ < events_.size() && events_[next_].step <= step; ++next_) {
            const ReplayEvent& e = events_[next_];
            if (e.kind == ReplayEvent::Kind::Input)
                Input::Apply(e.input);
            else if (e.kind == ReplayEvent::Kind::Resize)
                resize(e.width, e.height);
            else
                focus(e.kind == ReplayEvent::Kind::Leave);
        }
    }
    bool Take(const InputEvent& event) override;
    // Live presses since the last call.
    int TakeLivePresses();

  private:
    const std::vector<ReplayEvent>& events_;
    size_t next_ = 0;
    int livePresses_ = 0;
};
