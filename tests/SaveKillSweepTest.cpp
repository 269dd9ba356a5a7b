// The save under a kill at any moment: a short seeded run that buys, claims and levels is
// killed (strace's fault injection) before each of its writes to disk in turn. The run is
// deterministic, so kill point N stops it at the same place every time. After each kill the
// save must open as it is and the game start on it without an error, and from one kill point
// to the next the save moves by whole changes only: coins are never spent without what they
// bought, a claim never lacks its bonus, a level never comes without its reward, and nothing
// once kept goes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Store.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Buys a Freeze pack and a helmet, claims the pack's achievement and passes three levels.
const std::vector<std::string> kRun = {"--headless", "--autoplay", "--seed",     "1",
                                       "--spread",   "30",         "--duration", "150"};
constexpr int kParallelRuns = 2;

std::string Strace() {
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
        if (fs::exists(fs::path(dir) / "strace")) return (fs::path(dir) / "strace").string();
    return {};
}

// Starts `args`, its output and errors going to `out`.
pid_t Spawn(std::vector<std::string> args, const fs::path& out) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

// strace running the seeded run with `traceArgs`, its output in `dir`/out.txt.
pid_t StartTraced(const fs::path& dir, std::vector<std::string> traceArgs) {
    fs::create_directories(dir);
    std::vector<std::string> args = {Strace(), "-f", "-qq"};
    args.insert(args.end(), traceArgs.begin(), traceArgs.end());
    args.push_back(GAME_BINARY);
    args.insert(args.end(), kRun.begin(), kRun.end());
    args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    return Spawn(std::move(args), dir / "out.txt");
}

// The game started again on the killed run's save, for a moment.
pid_t StartAgain(const fs::path& dir) {
    return Spawn(
        {GAME_BINARY, "--headless", "--duration", "0.5", "--data-dir", (dir / "data").string()},
        dir / "again.txt");
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The writes to disk of the whole run, counted by tracing them.
int CountWrites(const fs::path& dir) {
    const pid_t pid =
        StartTraced(dir, {"-o", (dir / "trace.txt").string(), "-e", "trace=pwrite64"});
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status))
        return -1;
    std::ifstream in(dir / "trace.txt");
    int writes = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("pwrite64(") != std::string::npos) ++writes;
    return writes;
}

struct KillPoint {
    int write = 0;  // killed as it began this write
    KeyValueStore::Entries save;
    std::string fault;  // what was wrong with the run or its save, if anything
};

// The save as the next start finds it: it must open without being taken for damaged.
void ReadSave(const fs::path& dir, KillPoint& point) {
    std::vector<std::string> errors;
    Log::SetListener([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    auto store = SqliteStore::Open((dir / "data" / "save.db").string());
    Log::SetListener(nullptr);
    if (!store->setAsidePath().empty()) point.fault = "the save was set aside; ";
    if (!errors.empty()) point.fault += "the start logged: " + errors.front();
    point.save = store->AllEntries();
}

using State = std::map<std::string, int>;

bool Owns(const std::string& key) {
    return key == "Default" || key.rfind("Char", 0) == 0 || key.rfind("ArmorHead", 0) == 0 ||
           key.find("_Bow") != std::string::npos;
}

// Never lower once stored: ownership, claims, achievements, levels, best and the kill counts.
bool Kept(const std::string& key) {
    return Owns(key) || key == "Login" || key == "Level" || key == "BestScore" ||
           key.rfind("claim_", 0) == 0 || key.rfind("achievement_", 0) == 0 ||
           key.rfind("property_NumberKill", 0) == 0;
}

const char* const kPacks[] = {"Freeze", "Fire", "Explosion", "Posion"};  // spear kinds 1 to 4

int Get(const State& s, const std::string& key) {
    auto it = s.find(key);
    return it == s.end() ? 0 : it->second;
}

// What is wrong with a save on its own: a first start stored in part, or a pack with spears
// left waiting off the buttons while a button has none to throw.
std::string WrongIn(const State& s) {
    if (Get(s, "Login") == 1)
        for (const char* key : {"Default", "Char1", "Level", "Arrow1", "Arrow2"})
            if (!s.count(key)) return std::string("Login is stored but ") + key + " is not";
    auto freeButton = [&](const char* button) {
        const int kind = Get(s, button);
        return kind < 1 || kind > 4 || Get(s, kPacks[kind - 1]) <= 0;
    };
    for (int kind = 1; kind <= 4; ++kind)
        if (Get(s, kPacks[kind - 1]) > 0 && Get(s, "Arrow1") != kind && Get(s, "Arrow2") != kind &&
            (freeButton("Arrow1") || freeButton("Arrow2")))
            return std::string(kPacks[kind - 1]) + " spears wait while a button is free";
    return {};
}

struct Seen {
    int purchases = 0, claims = 0, levels = 0;
};

// What is wrong with one step from a save to the next: a change kept in part, or something
// that went back.
std::string WrongStep(const State& a, const State& b, Seen& seen) {
    for (const auto& [key, value] : a)
        if (Kept(key) && Get(b, key) < value)
            return key + " went back from " + std::to_string(value) + " to " +
                   std::to_string(Get(b, key));
    const int coins = Get(b, "Coin") - Get(a, "Coin");
    bool gained = false;  // something owned, or more spears of a kind
    for (const auto& [key, value] : b)
        if ((Owns(key) && value > Get(a, key)) ||
            (std::find(std::begin(kPacks), std::end(kPacks), key) != std::end(kPacks) &&
             value > Get(a, key)))
            gained = true;
    if (coins < 0 && !gained) return std::to_string(-coins) + " coins spent on nothing";
    seen.purchases += coins < 0;
    for (const auto& [key, value] : b)
        if (key.rfind("claim_", 0) == 0 && value == 1 && Get(a, key) != 1) {
            if (coins <= 0) return key + " claimed without its bonus";
            ++seen.claims;
        }
    if (Get(b, "Level") > Get(a, "Level") && Get(a, "Level") > 0) {
        if (coins <= 0 && !gained)
            return "level " + std::to_string(Get(b, "Level")) + " without its reward";
        ++seen.levels;
    }
    return {};
}

std::string Describe(const State& s) {
    std::string text;
    for (const auto& [key, value] : s) text += key + "=" + std::to_string(value) + " ";
    return text;
}

TEST(SaveKillSweep, AKillBeforeAnyWriteLosesNothingPaidForAndNothingGoesBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "some hundred runs take too long under the sanitizers; the plain build "
                    "sweeps them";
#endif
    ASSERT_FALSE(Strace().empty()) << "strace is missing (scripts/install-deps installs it)";
    std::string templ = testing::TempDir() + "killsweep-XXXXXX";
    const fs::path root = mkdtemp(templ.data());
    const int writes = CountWrites(root / "whole");
    if (writes < 0 && ReadText(root / "whole" / "out.txt").find("PTRACE") != std::string::npos)
        GTEST_SKIP() << "this machine does not let strace trace: "
                     << ReadText(root / "whole" / "out.txt");
    ASSERT_GT(writes, 100) << ReadText(root / "whole" / "out.txt");

    std::vector<KillPoint> points(static_cast<size_t>(writes));
    // Each kill point: the run killed there, its save read, then the game started on it.
    struct Child {
        int point;
        bool again;
    };
    std::map<pid_t, Child> running;
    int next = 1;
    while (next <= writes || !running.empty()) {
        while (next <= writes && int(running.size()) < kParallelRuns) {
            const std::string when =
                "inject=pwrite64:error=EIO:signal=SIGKILL:when=" + std::to_string(next);
            const pid_t pid =
                StartTraced(root / std::to_string(next), {"-o", "/dev/null", "-e", when});
            ASSERT_GT(pid, 0);
            running[pid] = {next++, false};
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        ASSERT_TRUE(running.count(done));
        const Child child = running[done];
        running.erase(done);
        KillPoint& point = points[size_t(child.point - 1)];
        const fs::path dir = root / std::to_string(child.point);
        if (child.again) {
            const std::string again = ReadText(dir / "again.txt");
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
                again.find("[error]") != std::string::npos)
                point.fault += "the game started again on it ended with status " +
                               std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " +
                               again.substr(0, 300);
            fs::remove_all(dir);
            continue;
        }
        point.write = child.point;
        if (ReadText(dir / "out.txt").find("autoplay:") != std::string::npos)
            point.fault = "the run was not killed: it made fewer writes than the whole run";
        ReadSave(dir, point);
        const pid_t pid = StartAgain(dir);
        ASSERT_GT(pid, 0);
        running[pid] = {child.point, true};
    }
    fs::remove_all(root);

    Seen seen;
    State before;
    int faults = 0;
    std::string list;
    for (const KillPoint& point : points) {
        const State save(point.save.begin(), point.save.end());
        std::string wrong = point.fault;
        if (wrong.empty()) wrong = WrongIn(save);
        if (wrong.empty()) wrong = WrongStep(before, save, seen);
        if (!wrong.empty()) {
            list += "\n  killed at write " + std::to_string(point.write) + ": " + wrong;
            if (++faults <= 3)
                ADD_FAILURE() << "killed at write " << point.write << " of " << writes << ": "
                              << wrong << "\n  before: " << Describe(before)
                              << "\n  after:  " << Describe(save);
        }
        before = save;
    }
    EXPECT_EQ(faults, 0) << "kill points with a fault, of " << writes << ":" << list;
    // The run did what the sweep is for.
    EXPECT_GE(seen.purchases, 2);
    EXPECT_GE(seen.claims, 1);
    EXPECT_GE(seen.levels, 2);
}

}  // namespace
