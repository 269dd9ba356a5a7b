// Analytics: what the game's reporter sends for each operation, how it reacts to the
// dependency check, and the JSON-lines file that records it all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Parses each line as a JSON document of its own. A torn or half-written line makes the parser
// throw, which fails the test.
std::vector<json> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<json> lines;
    for (std::string text; std::getline(in, text);) lines.push_back(json::parse(text));
    return lines;
}

// Every line logged, from whichever thread.
struct LogCapture {
    // Guards lines, because the dependency check logs from its own thread while the test may be
    // reading.
    std::mutex mutex;
    std::vector<std::pair<LogLevel, std::string>> lines;

    LogCapture() {
        Log::SetListener([this](LogLevel level, std::string_view message) {
            std::lock_guard lock(mutex);
            lines.emplace_back(level, std::string(message));
        });
    }
    // The listener points at this object, so it has to be gone before the members are.
    ~LogCapture() { Log::SetListener(nullptr); }

    // Returns copies, so the caller can search them after the lock is released.
    std::vector<std::string> At(LogLevel level) {
        std::lock_guard lock(mutex);
        std::vector<std::string> found;
        for (auto& [l, m] : lines)
            if (l == level) found.push_back(m);
        return found;
    }
    bool Has(LogLevel level, const std::string& text) {
        // Takes no lock here, because At locks the same mutex and a std::mutex must not be locked
        // twice by one thread.
        auto found = At(level);
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    }
};

// Answers the check with a chosen status from a thread of its own, and records every call.
class RecordingAnalytics : public AnalyticsService {
  public:
    explicit RecordingAnalytics(DependencyStatus status) : status_(status) {}
    // A std::thread destroyed while joinable ends the program. Joining here also keeps the other
    // members alive for as long as the completion may still record calls.
    ~RecordingAnalytics() override { Join(); }

    // Waits until the completion has run to its end.
    void Join() {
        // Does nothing when no check was started or it has been joined already, so it can be
        // called more than once.
        if (check_.joinable()) check_.join();
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    void CheckDependencies(std::function<void(DependencyStatus)> onDone) override {
        // Recorded before the thread starts, so "check" stands ahead of everything the completion
        // records.
        Record("check");
        // The thread keeps its own copy of onDone, since the parameter is gone once this call
        // returns.
        check_ = std::thread([this, onDone] { onDone(status_); });
    }
    void SetCollectionEnabled(bool enabled) override {
        Record(std::string("collection ") + (enabled ? "on" : "off"));
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        Record("property " + std::string(name) + "=" + std::string(value));
    }
    void SetUserId(std::string_view id) override { Record("id " + std::string(id)); }
    void LogEvent(std::string_view name) override { Record("event " + std::string(name)); }
    void LogEvent(std::string_view name, std::string_view param, std::string_view value) override {
        Record("event " + std::string(name) + " " + std::string(param) + "=" + std::string(value));
    }
    void LogEvent(std::string_view name, std::string_view param, int64_t value) override {
        Record("event " + std::string(name) + " " + std::string(param) + "=" +
               std::to_string(value));
    }

  private:
    void Record(std::string call) {
        // Calls arrive from both the test and the check's thread. Their order in the list is the
        // order in which they took this lock.
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    DependencyStatus status_;
    std::thread check_;
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

// A folder of its own for each test, removed with all its files at the end.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = testing::TempDir() + "analytics-XXXXXX";
        // mkdtemp replaces the X letters in place, so pattern then holds the real name. If it
        // fails, path stays empty, which the tests check first.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The form with an error code does not throw, as a destructor should not.
        fs::remove_all(path, ec);
    }
};

// The world owns the new object, so the reference is good only as long as the world is.
AnalyticsEvents& MakeReporter(World& world) {
    return world.CreateObject("Analytics").AddComponent<AnalyticsEvents>();
}

}  // namespace

TEST(AnalyticsEventsTest, EveryOperationWritesItsEventAndParameter) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path file = dir.path / "analytics.jsonl";
    JsonLinesAnalytics sink(file.string());
    EngineContext engine({.analytics = &sink});
    World world;
    AnalyticsEvents& events = MakeReporter(world);

    struct Case {
        std::function<void(AnalyticsEvents&)> call;
        std::string event;
        json params;
    };
    // The level goes out as text, "17", while the score stays a number. For a purchase the first
    // argument becomes the event's name and the second its item.
    const std::vector<Case> cases = {
        {[](auto& e) { e.OnGameOver(1234); }, "GameOver", {{"score", 1234}}},
        {[](auto& e) { e.OnGameOver(-7); }, "GameOver", {{"score", -7}}},
        {[](auto& e) { e.OnGameOver2P(); }, "GameOver2P", json::object()},
        {[](auto& e) { e.OnPlay("TwoPlayer"); }, "Play", {{"mode", "TwoPlayer"}}},
        {[](auto& e) { e.OnLevelCompleted(17); }, "LevelCompleted", {{"level", "17"}}},
        {[](auto& e) { e.OnClickButton("Shop"); }, "ClickButton", {{"button", "Shop"}}},
        {[](auto& e) { e.OnClickRateUs("RateLater"); }, "RateUs", {{"button", "RateLater"}}},
        {[](auto& e) { e.OnClickPromotion("Promo2"); }, "Promotion", {{"button", "Promo2"}}},
        {[](auto& e) { e.WatchVideoAds(); }, "WatchVideoAds", json::object()},
        {[](auto& e) { e.OnBuyEvent("BuySkin", "Ninja"); }, "BuySkin", {{"item", "Ninja"}}},
    };
    for (const Case& c : cases) c.call(events);

    // The sink is still open here, so each line must have reached the file by the time its call
    // returned.
    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), cases.size());
    const std::regex utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z)");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].event + " " + cases[i].params.dump());
        EXPECT_EQ(lines[i].value("event", ""), cases[i].event);
        EXPECT_EQ(lines[i]["params"], cases[i].params);
        EXPECT_TRUE(std::regex_match(lines[i].value("time", ""), utc)) << lines[i]["time"];
        // Only lines about the switch and the user carry a "kind", which is how a reader tells
        // them from events.
        EXPECT_FALSE(lines[i].contains("kind"));
    }
    // The type is tested on its own because the JSON library treats 1234 and 1234.0 as equal. Rows
    // 0 and 4 are the first score and the level.
    EXPECT_TRUE(lines[0]["params"]["score"].is_number_integer());
    EXPECT_TRUE(lines[4]["params"]["level"].is_string());
}

TEST(AnalyticsEventsTest, FailedCheckLogsTheStatusKeepsCollectionOffAndEventsStillGo) {
    for (DependencyStatus status :
         {DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableInvalid,
          DependencyStatus::UnavailableMissing, DependencyStatus::UnavailablePermission,
          DependencyStatus::UnavailableUpdateRequired, DependencyStatus::UnavailableUpdating,
          DependencyStatus::UnavailableOther}) {
        const std::string name = DependencyStatusName(status);
        SCOPED_TRACE(name);
        LogCapture log;
        RecordingAnalytics service(status);
        EngineContext engine({.analytics = &service});
        World world;
        AnalyticsEvents& events = MakeReporter(world);
        events.OnPlay("Classic");  // before the first frame: the check has not even started
        // The first frame starts the check, which the service answers on another thread.
        world.Step();
        // Without waiting, the status, the log and the call list could be read before the
        // completion has finished.
        service.Join();
        events.OnGameOver(5);

        EXPECT_EQ(events.dependencyStatus.load(), status);
        EXPECT_TRUE(log.Has(LogLevel::Error, name));
        EXPECT_FALSE(log.Has(LogLevel::Info, "Enabling data collection."));
        // No call about collection, properties or the user appears, while the events before and
        // after the check are both passed on.
        EXPECT_EQ(service.Calls(), (std::vector<std::string>{"event Play mode=Classic", "check",
                                                             "event GameOver score=5"}));
    }
}

TEST(AnalyticsEventsTest, SuccessfulCheckEnablesCollectionAndSetsTheUserFromSettings) {
    // The expected user values come from the same settings file, so editing them there does not
    // break the test. Empty ones would make the comparison below prove little, so they are ruled
    // out first.
    const auto settings = Assets::LoadJson("config/settings.json");
    ASSERT_TRUE(settings);
    const std::string method = settings->value("analyticsSignUpMethod", "");
    const std::string id = settings->value("analyticsUserId", "");
    ASSERT_FALSE(method.empty());
    ASSERT_FALSE(id.empty());

    LogCapture log;
    RecordingAnalytics service(DependencyStatus::Available);
    EngineContext engine({.analytics = &service});
    World world;
    AnalyticsEvents& events = MakeReporter(world);
    // Until the check has answered, the status reads as a failure and not as available.
    EXPECT_EQ(events.dependencyStatus.load(), DependencyStatus::UnavailableOther);
    world.Step();
    service.Join();
    events.WatchVideoAds();

    EXPECT_EQ(events.dependencyStatus.load(), DependencyStatus::Available);
    const auto info = log.At(LogLevel::Info);
    const auto enabling = std::find(info.begin(), info.end(), "Enabling data collection.");
    const auto setting = std::find(info.begin(), info.end(), "Set user properties.");
    EXPECT_NE(enabling, info.end());
    EXPECT_NE(setting, info.end());
    // Both iterators point into the same vector, so the smaller one is the earlier message.
    EXPECT_LT(enabling, setting);
    EXPECT_TRUE(log.At(LogLevel::Error).empty());
    // The whole sequence is compared: collection is switched on before the user is set. The event
    // comes last only because Join waited for the completion.
    EXPECT_EQ(service.Calls(), (std::vector<std::string>{"check", "collection on",
                                                         "property sign_up_method=" + method,
                                                         "id " + id, "event WatchVideoAds"}));
}

TEST(AnalyticsEventsTest, NothingInstalledDropsEventsAndTheCheckSaysMissing) {
    // Keeps any analytics installed around the test out, so the built-in service is the one asked.
    EngineContext bare({.keepOuterServices = false});
    LogCapture log;
    World world;
    AnalyticsEvents& events = MakeReporter(world);
    world.Step();  // the built-in service answers at once
    events.OnGameOver(3);
    // Read right after the step with no join, since the answer is given within the frame.
    EXPECT_EQ(events.dependencyStatus.load(), DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.Has(LogLevel::Error, "UnavailableMissing"));
}

TEST(JsonLinesAnalyticsTest, AppendsAcrossInstancesAndRecordsTheSwitchAndTheUser) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path file = dir.path / "analytics.jsonl";
    {
        JsonLinesAnalytics first(file.string());
        EXPECT_TRUE(first.collectionEnabled());
        first.LogEvent("Start");
        // The switch itself is written down, although it turns off everything after it. The five
        // calls that follow leave no trace in the file.
        first.SetCollectionEnabled(false);
        first.LogEvent("Hidden");
        first.LogEvent("Hidden", "n", int64_t(1));
        first.LogEvent("Hidden", "mode", "Classic");
        first.SetUserId("hidden");
        first.SetUserProperty("sign_up_method", "hidden");
        EXPECT_FALSE(first.collectionEnabled());
    }
    {
        // Opens the same file again after the first sink has closed it. Its lines must be added
        // behind the old ones, not in place of them.
        JsonLinesAnalytics second(file.string());
        second.SetCollectionEnabled(true);
        second.SetUserProperty("sign_up_method", "house");
        second.SetUserId("p1");
        second.LogEvent("Again", "mode", "Classic");
    }

    std::vector<json> lines = ReadLines(file);
    for (json& line : lines) {
        EXPECT_TRUE(line["time"].is_string());
        // The time differs in each run, so it is checked for its type and then removed to allow an
        // exact comparison.
        line.erase("time");
    }
    const std::vector<json> expected = {
        {{"event", "Start"}, {"params", json::object()}},
        {{"kind", "collection"}, {"enabled", false}},
        {{"kind", "collection"}, {"enabled", true}},
        {{"kind", "userProperty"}, {"name", "sign_up_method"}, {"value", "house"}},
        {{"kind", "userId"}, {"id", "p1"}},
        {{"event", "Again"}, {"params", {{"mode", "Classic"}}}},
    };
    EXPECT_EQ(lines, expected);
}

TEST(JsonLinesAnalyticsTest, LinesFromManyThreadsStayWhole) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path file = dir.path / "analytics.jsonl";
    const int threads = 4, perThread = 300;
    {
        JsonLinesAnalytics sink(file.string());
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t)
            writers.emplace_back([&sink, t] {
                // Long names of one repeated letter per thread make a line cut or mixed by another
                // thread easy to notice. The padding serves as the parameter's name.
                const std::string padding(200, char('a' + t));
                for (int i = 0; i < perThread; ++i)
                    sink.LogEvent("Thread" + std::to_string(t), padding, int64_t(i));
            });
        // All writers must end before the block does, since they use the sink by reference.
        for (auto& w : writers) w.join();
    }
    std::vector<int> next(threads, 0);
    for (const json& line : ReadLines(file)) {
        // Skips the six letters of "Thread", so "Thread2" gives 2.
        const int t = std::stoi(line["event"].get<std::string>().substr(6));
        ASSERT_GE(t, 0);
        ASSERT_LT(t, threads);
        // Threads may take turns in any way, but the numbers of each one must run 0, 1, 2 and so
        // on without a gap or a repeat.
        EXPECT_EQ(line["params"][std::string(200, char('a' + t))], next[t]++);
    }
    // Each counter must end at 300, so all 4 * 300 = 1200 lines have arrived.
    EXPECT_EQ(next, std::vector<int>(threads, perThread));
}

TEST(JsonLinesAnalyticsTest, UnopenableFileLogsOneErrorAndKeepsRunning) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    LogCapture log;
    // A folder cannot be opened for writing, which gives a sure failure without touching any
    // permissions.
    JsonLinesAnalytics sink(dir.path.string());  // a folder, not a file
    sink.SetCollectionEnabled(true);
    sink.SetUserId("p1");
    for (int i = 0; i < 3; ++i) sink.LogEvent("Play", "mode", "Classic");
    const auto errors = log.At(LogLevel::Error);
    // Five calls follow the failed opening, yet only one error is logged, so a bad path does not
    // flood the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(dir.path.string()), std::string::npos) << errors[0];
    EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST(JsonLinesAnalyticsTest, DependencyCheckAnswersAvailableFromAnotherThread) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // Both variables are declared outside the block because the other thread writes to them. The
    // sink's destructor waits for that thread, so they can be read afterwards without a lock.
    std::vector<DependencyStatus> answers;
    std::thread::id answeredOn;
    {
        JsonLinesAnalytics sink((dir.path / "analytics.jsonl").string());
        sink.CheckDependencies([&](DependencyStatus status) {
            answers.push_back(status);
            answeredOn = std::this_thread::get_id();
        });
    }  // destruction waits for the answer
    EXPECT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}
