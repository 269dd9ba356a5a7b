// Analytics: the game reports what players do (games played, levels cleared, buttons pressed)
// through one installed service. The default sink appends JSON lines to a file in the data
// directory; with nothing installed, events are dropped.
//
// Collection starts ON in every service here; the game switches it on again after a
// successful dependency check, and off if the player opts out. While it is off, events, user
// properties and user ids are dropped (the switch itself is still recorded).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// What the dependency check found: whether analytics can run on this device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The enumerator's name, e.g. "UnavailableMissing".
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    // Finds out whether the service can run; onDone gets the answer, possibly on another
    // thread, possibly before this returns.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetUserId(std::string_view id) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::string_view param,
                          std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, std::string_view param, int64_t value) = 0;
};

// The game logs through this one service, installed at start-up. Safe to call from any
// thread.
class Analytics {
  public:
    // Installs a service (null: back to the built-in one that drops everything) and returns
    // the one installed before (null if none was), so a caller can put it back.
    static AnalyticsService* Install(AnalyticsService* service);
    // The installed service, or one that drops every event and whose dependency check reports
    // UnavailableMissing at once (a warning is logged the first time).
    static AnalyticsService& Get();
};

// One JSON object per line, appended to a file:
//   {"time":"2024-05-01T12:00:00.000Z","event":"Play","params":{"mode":"Classic"}}
//   {"time":...,"kind":"userProperty","name":"sign_up_method","value":"house"}
//   {"time":...,"kind":"userId","id":"p1"}
//   {"time":...,"kind":"collection","enabled":true}
// Each line goes to the file as one append, without a sync to disk. Several instances (or
// runs of the game) may append to the same file. A file that cannot be opened logs one error
// and every line is dropped; so does the first failed write. Thread-safe.
class JsonLinesAnalytics : public AnalyticsService {
  public:
    explicit JsonLinesAnalytics(std::string path);
    // Waits for the dependency checks still running.
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    // Reports Available on a thread of its own (at once in the browser, which has no threads).
    void CheckDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetCollectionEnabled(bool enabled) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetUserId(std::string_view id) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view param, std::string_view value) override;
    void LogEvent(std::string_view name, std::string_view param, int64_t value) override;

    const std::string& path() const { return path_; }
    bool collectionEnabled() const { return collection_; }

  private:
    struct File;
    void Append(const std::string& line);

    std::string path_;
    std::atomic<bool> collection_{true};
    std::mutex fileMutex_;
    std::unique_ptr<File> file_;
    std::mutex threadsMutex_;
    std::vector<std::thread> checks_;
};
