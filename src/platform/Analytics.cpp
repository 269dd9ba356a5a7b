/*
 * Callers reach one service through the current EngineContext, with a silent fallback when none is
 * installed. JsonLinesAnalytics turns each call into a JSON object stamped with the time, dumps it
 * to a single line and passes it to Append, where all writing happens. One mutex guards the file
 * handle and another the list of check threads, while the collection switch is atomic. The
 * destructor joins the check threads before the members they might use go away.
 */
#include "platform/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/EngineContext.h"
#include "platform/Log.h"

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

// ---------------------------------------------------------------------------------------------
// Analytics

namespace {

// Nothing installed (a tool, or a test that does not care): everything goes nowhere.
class DroppingAnalytics : public AnalyticsService {
  public:
    void CheckDependencies(std::function<void(DependencyStatus)> onDone) override {
        // The answer is given before returning, so a caller waiting for it is not left hanging.
        if (onDone) onDone(DependencyStatus::UnavailableMissing);
    }
    void SetCollectionEnabled(bool) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
    void SetUserId(std::string_view) override {}
    void LogEvent(std::string_view) override {}
    void LogEvent(std::string_view, std::string_view, std::string_view) override {}
    void LogEvent(std::string_view, std::string_view, int64_t) override {}
};

}  // namespace

AnalyticsService* Analytics::Install(AnalyticsService* service) {
    // The slot holds a plain pointer and nothing here deletes it: whoever installs a service must
    // keep it alive while it is installed.
    return std::exchange(EngineContext::Current().services.analytics, service);
}

AnalyticsService& Analytics::Get() {
    EngineContext& context = EngineContext::Current();
    if (AnalyticsService* service = context.services.analytics) return *service;
    static DroppingAnalytics fallback;  // keeps nothing
    struct Told {
        bool told = false;
    };
    // The flag lives in the context, so each context warns once, even if a service is installed
    // and removed in between.
    if (!std::exchange(context.kept.Get<Told>().told, true))
        Log::Warning("No analytics service installed: events are dropped");
    // Keeping the fallback in the slot lets later calls return at the check above.
    return *(context.services.analytics = &fallback);
}

// ---------------------------------------------------------------------------------------------
// JsonLinesAnalytics

namespace {

using Line = nlohmann::ordered_json;

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part within the current second: 61250 ms since the epoch gives 250.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &seconds);
#else
    gmtime_r(&seconds, &utc);
#endif
    char text[40];
    // The date and time take 19 characters and the suffix 5 more, which fits the buffer with its
    // closing null.
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", int(millis));
    return text;
}

Line Stamped() {
    Line line;
    // The ordered JSON type keeps insertion order, so the time comes first in each line.
    line["time"] = UtcNow();
    return line;
}

Line EventLine(std::string_view name) {
    Line line = Stamped();
    line["event"] = name;
    // Set even for an event without a parameter, so that readers find a params object in every
    // event.
    line["params"] = Line::object();
    return line;
}

// Indent -1 keeps the object on one line, and line breaks inside strings are escaped, so a record
// cannot spread over several lines.
std::string Text(const Line& line) {
    // Names come from the game and settings; a stray byte must not throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

// A null handle means that recording is off, after a failed open or a failed write.
struct JsonLinesAnalytics::File {
    std::FILE* handle = nullptr;
    ~File() {
        if (handle) std::fclose(handle);
    }
};

JsonLinesAnalytics::JsonLinesAnalytics(std::string path)
    : path_(std::move(path)), file_(std::make_unique<File>()) {
    // Append mode: every write lands at the end, also with another writer on the file.
    file_->handle = std::fopen(path_.c_str(), "ab");
    if (!file_->handle) {
        Log::Error("Cannot open the analytics file " + path_ + ": events are not recorded");
        return;
    }
    // Unbuffered: each line goes out in one write, so lines from two writers never mix.
    std::setvbuf(file_->handle, nullptr, _IONBF, 0);
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    // A finished check may start another from its completion; wait until none is left.
    for (;;) {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(threadsMutex_);
            // The threads are moved out under the lock but joined outside it. A completion that
            // calls CheckDependencies needs the same lock, so joining while holding it would
            // deadlock.
            running.swap(checks_);
        }
        if (running.empty()) break;
        for (auto& t : running) t.join();
    }
}

void JsonLinesAnalytics::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the answer comes at once.
    if (onDone) onDone(DependencyStatus::Available);
    return;
#endif
    std::lock_guard lock(threadsMutex_);
    // The thread is kept, not detached, because its completion may use this object; the destructor
    // waits for it.
    checks_.emplace_back([done = std::move(onDone)] {
        if (done) done(DependencyStatus::Available);
    });
}

void JsonLinesAnalytics::SetCollectionEnabled(bool enabled) {
    collection_ = enabled;
    Line line = Stamped();
    line["kind"] = "collection";
    line["enabled"] = enabled;
    Append(Text(line));
}

void JsonLinesAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!collection_) return;
    Line line = Stamped();
    line["kind"] = "userProperty";
    line["name"] = name;
    line["value"] = value;
    Append(Text(line));
}

void JsonLinesAnalytics::SetUserId(std::string_view id) {
    if (!collection_) return;
    Line line = Stamped();
    line["kind"] = "userId";
    line["id"] = id;
    Append(Text(line));
}

void JsonLinesAnalytics::LogEvent(std::string_view name) {
    if (!collection_) return;
    Append(Text(EventLine(name)));
}

void JsonLinesAnalytics::LogEvent(std::string_view name, std::string_view param,
                                  std::string_view value) {
    if (!collection_) return;
    Line line = EventLine(name);
    line["params"][std::string(param)] = value;
    Append(Text(line));
}

void JsonLinesAnalytics::LogEvent(std::string_view name, std::string_view param, int64_t value) {
    if (!collection_) return;
    Line line = EventLine(name);
    // The integer stays a JSON number: 5 is written as 5, where the text overload would write "5".
    line["params"][std::string(param)] = value;
    Append(Text(line));
}

void JsonLinesAnalytics::Append(const std::string& line) {
    std::lock_guard lock(fileMutex_);
    // A reference to the stored handle, so setting it to null below stops later calls too.
    std::FILE*& f = file_->handle;
    if (!f) return;
    // A short write counts as a failure. Closing the file then means the error is logged once and
    // not again for each event.
    const bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    if (!ok) {
        Log::Error("Cannot write to the analytics file " + path_ + ": events are not recorded");
        std::fclose(f);
        f = nullptr;
    }
}
