/*
 * Turns a recorded run into bytes and back, and holds the classes that record such a run and feed
 * it again. While recording, ReplayRecorder collects input events and RecordedHttp the answers to
 * requests, both stamped with the frame count; while replaying, ReplayedHttp gives those answers
 * back by step and ReplayPlayer counts live presses. Encode and Decode must handle the same fields
 * in the same order. Decode accepts a file only if its checksum, format, ranges and length all
 * hold, and Load also asks for the same build.
 */
#include "platform/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/BuildId.h"

// The file: a magic and a format number, the start, the events, the end, then a 64-bit FNV-1a
// checksum of all that. Numbers are LEB128 varints (signed ones zigzagged); a position is
// kept as its float bits XORed with the last position's, which the finger's small moves make
// small numbers.
namespace {
constexpr char kMagic[8] = {'S', 'P', 'E', 'A', 'R', 'R', 'P', 'L'};
constexpr uint8_t kFormat = 1;
constexpr size_t kMaxText = 4096;
constexpr size_t kMaxAnswer = 8u << 20;  // more than the web client takes for any answer
// These follow on from the input kinds in the same byte. Another input kind would shift them, so
// files written before would read differently unless kFormat changes as well.
constexpr uint8_t kLeave = InputEvent::kKinds, kReturn = InputEvent::kKinds + 1,
                  kResize = InputEvent::kKinds + 2;
constexpr uint64_t kMaxSide = 16384;

uint64_t Checksum(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The phone browser's standard library has no std::bit_cast yet.
template <typename To, typename From>
To BitCopy(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// For key events the finger field carries the key, which is why they count here; the other kinds
// store only a position.
bool HasFinger(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    return k == K::TouchDown || k == K::TouchMove || k == K::TouchUp || k == K::KeyDown ||
           k == K::KeyUp;
}
bool HasPosition(InputEvent::Kind k) {
    return k != InputEvent::Kind::KeyDown && k != InputEvent::Kind::KeyUp;
}

class Writer {
  public:
    std::string out;
    void Byte(uint8_t b) { out.push_back(char(b)); }
    // Seven bits go into each byte, lowest first, with the top bit set while more follow: 300
    // becomes 0xAC 0x02. Zero still takes one byte, since the loop tests at its end.
    void Unsigned(uint64_t v) {
        do {
            uint8_t b = v & 0x7f;
            v >>= 7;
            Byte(v ? b | 0x80 : b);
        } while (v);
    }
    // Puts the sign in the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void Signed(int64_t v) { Unsigned((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void Text(std::string_view s) {
        Unsigned(s.size());
        out.append(s);
    }
    // Written in the order given. Reader::Keys accepts only names in strictly rising order, so the
    // lists must come sorted, as Changed returns them.
    void Keys(const Replay::Keys& keys) {
        Unsigned(keys.size());
        for (auto& [k, v] : keys) {
            Text(k);
            Signed(v);
        }
    }
};

// A failed read clears ok and moves to the end, so later reads give zeros and empty strings.
// Callers can therefore read a run of fields and test ok once.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok = true;
    bool AtEnd() const { return at_ == in_.size(); }
    uint8_t Byte() {
        if (at_ >= in_.size()) return Fail();
        return uint8_t(in_[at_++]);
    }
    uint64_t Unsigned() {
        uint64_t v = 0;
        // Ten bytes at most: shifts 0 to 63 in steps of 7. If the tenth still announces another,
        // the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail();
    }
    int64_t Signed() {
        const uint64_t u = Unsigned();
        return int64_t(u >> 1) ^ -int64_t(u & 1);
    }
    int Int() {
        const int64_t v = Signed();
        if (v < INT32_MIN || v > INT32_MAX) return Fail();
        return int(v);
    }
    std::string Text(size_t most = kMaxText) {
        const uint64_t n = Unsigned();
        // at_ never passes the size, so the subtraction cannot wrap, and a large n is refused
        // before anything is allocated. Fail returns 0, which makes the result an empty string.
        if (n > most || n > in_.size() - at_) return std::string(Fail(), '\0');
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    bool Keys(Replay::Keys& keys) {
        const uint64_t n = Unsigned();
        // Each entry takes at least two bytes: no count can promise more than is left.
        if (n > (in_.size() - at_) / 2) return Fail();
        keys.clear();
        for (uint64_t i = 0; i < n && ok; ++i) {
            std::string k = Text();
            const int v = Int();
            if (!keys.empty() && k <= keys.back().first) return Fail();  // sorted, no twice
            keys.emplace_back(std::move(k), v);
        }
        return ok;
    }

  private:
    uint8_t Fail() {
        ok = false;
        at_ = in_.size();
        return 0;
    }
    std::string_view in_;
    size_t at_ = 0;
};
}  // namespace

bool ReplayEvent::operator==(const ReplayEvent& o) const {
    return step == o.step && kind == o.kind && input.kind == o.input.kind &&
           input.finger == o.input.finger && input.position == o.input.position &&
           width == o.width && height == o.height;
}

std::string Replay::Encode() const {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.Byte(kFormat);
    w.Text(build);
    w.Unsigned(seed);
    w.Unsigned(uint64_t(width));
    w.Unsigned(uint64_t(height));
    w.Text(scene);
    w.Text(ads);
    w.Text(bot);
    w.Text(opponent);
    w.Text(today);
    w.Text(daily);
    w.Keys(startKeys);
    w.Unsigned(events.size());
    uint64_t step = 0;
    uint32_t lastX = 0, lastY = 0;
    for (const ReplayEvent& e : events) {
        // Steps are stored as gaps: 100, 100, 130 become 100, 0, 30. Events must be in step order,
        // as a falling step would wrap to a huge gap that Decode refuses.
        w.Unsigned(e.step - step);
        step = e.step;
        if (e.kind == ReplayEvent::Kind::Resize) {
            w.Byte(kResize);
            w.Unsigned(uint64_t(e.width));
            w.Unsigned(uint64_t(e.height));
            continue;
        }
        if (e.kind != ReplayEvent::Kind::Input) {
            w.Byte(e.kind == ReplayEvent::Kind::Leave ? kLeave : kReturn);
            continue;
        }
        w.Byte(uint8_t(e.input.kind));
        if (HasFinger(e.input.kind)) w.Signed(e.input.finger);
        if (HasPosition(e.input.kind)) {
            const uint32_t x = BitCopy<uint32_t>(e.input.position.x);
            const uint32_t y = BitCopy<uint32_t>(e.input.position.y);
            // An unchanged coordinate writes a single zero byte. The last position is shared by
            // all fingers and the pointer, and Decode must update its copy at the same points.
            w.Unsigned(x ^ lastX);
            w.Unsigned(y ^ lastY);
            lastX = x;
            lastY = y;
        }
    }
    w.Unsigned(answers.size());
    step = 0;
    for (const ReplayAnswer& a : answers) {
        w.Unsigned(a.step - step);
        step = a.step;
        w.Unsigned(a.request);
        w.Byte(a.ok);
        w.Text(a.body);
        w.Text(a.error);
    }
    w.Unsigned(runStartStep);
    w.Unsigned(endStep);
    w.Text(summary);
    w.Signed(score);
    w.Signed(kills);
    w.Signed(level);
    w.Keys(endKeys);
    const uint64_t sum = Checksum(w.out);
    for (int i = 0; i < 8; ++i) w.Byte(uint8_t(sum >> (8 * i)));
    // A member of a local is not moved on return by itself; without std::move the whole text would
    // be copied.
    return std::move(w.out);
}

bool Replay::Decode(std::string_view bytes, Replay& r, std::string& why) {
    if (bytes.size() < sizeof kMagic + 9 || std::memcmp(bytes.data(), kMagic, sizeof kMagic)) {
        why = "not a replay file";
        return false;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    uint64_t sum = 0;
    for (int i = 0; i < 8; ++i) sum |= uint64_t(uint8_t(bytes[body.size() + i])) << (8 * i);
    // Checked before the format, so a damaged format byte is reported as damage and not as another
    // format.
    if (sum != Checksum(body)) {
        why = "the file is damaged (its checksum does not match)";
        return false;
    }
    Reader in(body.substr(sizeof kMagic));
    if (const uint8_t format = in.Byte(); format != kFormat) {
        why = "replay format " + std::to_string(format) + ", this game reads format " +
              std::to_string(kFormat);
        return false;
    }
    // From here r is overwritten: when a later check fails, it holds what was read so far.
    r = Replay{};
    r.build = in.Text();
    const uint64_t seed = in.Unsigned(), width = in.Unsigned(), height = in.Unsigned();
    r.scene = in.Text();
    r.ads = in.Text();
    r.bot = in.Text();
    r.opponent = in.Text();
    r.today = in.Text();
    r.daily = in.Text();
    in.Keys(r.startKeys);
    const uint64_t count = in.Unsigned();
    // in.ok tells that bytes ran out or did not parse, sane that a value was out of range. The
    // count is held to the body's size before reserve uses it, so a false count cannot ask for
    // memory out of proportion to the file.
    bool sane = in.ok && seed <= UINT32_MAX && width >= 1 && width <= kMaxSide && height >= 1 &&
                height <= kMaxSide && count <= body.size();  // an event takes two bytes at least
    r.seed = uint32_t(seed);
    r.width = int(width);
    r.height = int(height);
    if (sane) r.events.reserve(count);
    uint64_t step = 0;
    uint32_t lastX = 0, lastY = 0;
    for (uint64_t i = 0; sane && i < count && in.ok; ++i) {
        ReplayEvent e;
        const uint64_t delta = in.Unsigned();
        if (delta > UINT32_MAX) sane = false;
        e.step = step += delta;
        const uint8_t kind = in.Byte();
        if (kind == kLeave || kind == kReturn) {
            e.kind = kind == kLeave ? ReplayEvent::Kind::Leave : ReplayEvent::Kind::Return;
        } else if (kind == kResize) {
            e.kind = ReplayEvent::Kind::Resize;
            const uint64_t w = in.Unsigned(), h = in.Unsigned();
            if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) sane = false;
            e.width = int(w);
            e.height = int(h);
        } else if (kind < InputEvent::kKinds) {
            e.input.kind = InputEvent::Kind(kind);
            if (HasFinger(e.input.kind)) {
                const int64_t finger = in.Signed();
                const bool key = !HasPosition(e.input.kind);
                // Keys run from 0 to Key::Back; a touch's finger may be any 32-bit number.
                if (finger < (key ? 0 : INT32_MIN) || finger > (key ? int(Key::Back) : INT32_MAX))
                    sane = false;
                e.input.finger = int(finger);
            }
            if (HasPosition(e.input.kind)) {
                const uint64_t dx = in.Unsigned(), dy = in.Unsigned();
                if (dx > UINT32_MAX || dy > UINT32_MAX) sane = false;
                lastX ^= uint32_t(dx);
                lastY ^= uint32_t(dy);
                e.input.position = {BitCopy<float>(lastX), BitCopy<float>(lastY)};
                // Any 32 bits make a float, infinities and NaN among them, so a position has to be
                // tested after it is put together.
                if (!std::isfinite(e.input.position.x) || !std::isfinite(e.input.position.y))
                    sane = false;
            }
        } else {
            sane = false;
        }
        r.events.push_back(e);
    }
    const uint64_t answerCount = in.Unsigned();
    sane = sane && answerCount <= body.size();  // an answer takes five bytes at least
    step = 0;
    for (uint64_t i = 0; sane && i < answerCount && in.ok; ++i) {
        ReplayAnswer a;
        const uint64_t delta = in.Unsigned(), request = in.Unsigned();
        const uint8_t ok = in.Byte();
        if (delta > UINT32_MAX || request > UINT32_MAX || ok > 1) sane = false;
        a.step = step += delta;
        a.request = uint32_t(request);
        a.ok = ok == 1;
        a.body = in.Text(kMaxAnswer);
        a.error = in.Text();
        r.answers.push_back(std::move(a));
    }
    r.runStartStep = in.Unsigned();
    r.endStep = in.Unsigned();
    r.summary = in.Text();
    r.score = in.Int();
    r.kills = in.Int();
    r.level = in.Int();
    in.Keys(r.endKeys);
    // Steps never fall while decoding, so testing the last event and the last answer covers them
    // all. AtEnd refuses bytes left over between the last field and the checksum.
    if (!in.ok || !sane || !in.AtEnd() || r.runStartStep > r.endStep ||
        (!r.events.empty() && r.events.back().step > r.endStep) ||
        (!r.answers.empty() && r.answers.back().step > r.endStep)) {
        why = "the file is damaged (its contents do not read as a replay)";
        return false;
    }
    return true;
}

bool Replay::Save(const std::string& path) const {
    const std::string bytes = Encode();
    // Written aside, then put in place: a file cut short by a crash is never left as a replay.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    return std::rename(part.c_str(), path.c_str()) == 0;
}

bool Replay::Load(const std::string& path, Replay& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Decode(bytes, out, why)) return false;
    if (out.build != BuildIdentity()) {
        why = "it was recorded by another build of the game (" + out.build + "; this is " +
              BuildIdentity() + ")";
        return false;
    }
    return true;
}

Replay::Keys Replay::Changed(const Keys& before, const Keys& after) {
    std::map<std::string, int> was(before.begin(), before.end()), now(after.begin(), after.end());
    Keys changed;
    for (auto& [k, v] : now)
        if (auto it = was.find(k); it == was.end() || it->second != v) changed.emplace_back(k, v);
    // A key that is gone is noted as 0: from {a 1, b 2} to {a 1, c 3} the result is {b 0, c 3}.
    // The two passes append separately, hence the sort.
    for (auto& [k, v] : was)
        if (!now.count(k)) changed.emplace_back(k, 0);
    std::sort(changed.begin(), changed.end());
    return changed;
}

ReplayRecorder::ReplayRecorder(const uint64_t& frameCount) : frameCount_(frameCount) {
    events_.reserve(4096);
    Input::SetTap(this);
}

ReplayRecorder::~ReplayRecorder() {
    // Clears the tap whoever set it last, so one recorder or player must be gone before the next
    // is made.
    Input::SetTap(nullptr);
}

bool ReplayRecorder::Take(const InputEvent& event) {
    events_.push_back({frameCount_, ReplayEvent::Kind::Input, event});
    return true;
}

void ReplayRecorder::NoteFocus(bool background) {
    events_.push_back(
        {frameCount_, background ? ReplayEvent::Kind::Leave : ReplayEvent::Kind::Return, {}});
}

void ReplayRecorder::NoteResize(int width, int height) {
    ReplayEvent e{frameCount_, ReplayEvent::Kind::Resize, {}};
    e.width = width;
    e.height = height;
    events_.push_back(e);
}

RecordedHttp::RecordedHttp(HttpClient& real, const uint64_t& frameCount)
    : real_(real), kept_(std::make_shared<Kept>(Kept{&frameCount, {}})) {}

RecordedHttp::~RecordedHttp() {
    // A callback given to the real client may still come after this object is gone. The shared
    // Kept outlives it, and the null tells that callback to pass its answer on without recording
    // it.
    kept_->frameCount = nullptr;
}

void RecordedHttp::Get(const std::string& url, const HttpLimits& limits, Callback onDone) {
    // Requests are numbered in the order they are made, and ReplayedHttp counts the same way; the
    // number alone pairs an answer with its request, not the URL.
    const uint32_t request = requests_++;
    real_.Get(url, limits, [kept = kept_, request, onDone](HttpResult r) {
        if (kept->frameCount)
            kept->answers.push_back({*kept->frameCount, request, r.ok, r.body, r.error});
        onDone(std::move(r));
    });
}

void RecordedHttp::Deliver() {
    real_.Deliver();
}

ReplayedHttp::ReplayedHttp(const std::vector<ReplayAnswer>& answers, const uint64_t& frameCount)
    : answers_(answers), frameCount_(frameCount) {}

void ReplayedHttp::Get(const std::string&, const HttpLimits&, Callback onDone) {
    // Nothing is sent: the callback waits until an answer with its number falls due, and stays
    // here if none was recorded.
    waiting_[requests_++] = std::move(onDone);
}

void ReplayedHttp::Deliver() {
    for (; next_ < answers_.size() && answers_[next_].step <= frameCount_; ++next_) {
        const ReplayAnswer& a = answers_[next_];
        auto it = waiting_.find(a.request);
        if (it == waiting_.end()) continue;  // never asked: the replay went another way
        // Taken out of the map before the call, since the callback may make another request and so
        // change waiting_.
        Callback done = std::move(it->second);
        waiting_.erase(it);
        done({a.ok, a.body, a.error});
    }
}

ReplayPlayer::ReplayPlayer(const std::vector<ReplayEvent>& events) : events_(events) {
    Input::SetTap(this);
}

ReplayPlayer::~ReplayPlayer() {
    Input::SetTap(nullptr);
}

bool ReplayPlayer::Take(const InputEvent& event) {
    using K = InputEvent::Kind;
    // Only the start of a press counts, so moves and releases add nothing.
    if (event.kind == K::PointerDown || event.kind == K::TouchDown || event.kind == K::KeyDown)
        ++livePresses_;
    return false;
}

int ReplayPlayer::TakeLivePresses() {
    // Reading resets the count, so each press is reported once.
    return std::exchange(livePresses_, 0);
}
