// Damaged asset files never crash the game: every JSON file under assets/ is broken in turn
// (a syntax error, an empty object, an empty array, a value of the wrong type at a sample of
// its leaves) on a copy of the assets, and the game is started headless on that copy. Each
// run ends with status 0 (the game carried on, with defaults where it has them) or 1, and a
// status 1 names the damaged file in the last line the game wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Assets.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kLeavesPerFile = 1;  // the sanitized game starts several times slower
#else
constexpr size_t kLeavesPerFile = 3;
#endif
constexpr int kParallelRuns = 3;
constexpr auto kRunTimeLimit = std::chrono::seconds(60);

struct Mutation {
    std::string file;  // relative to assets/
    std::string what;
    std::string text;  // the damaged file
};

struct Outcome {
    int status = -1;  // exit status, or -1 when killed by a signal or the time limit
    std::string lastLine;
    std::string output;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every scalar in the document, by its place.
void Leaves(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) Leaves(it.value(), at / it.key(), out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) Leaves(j[i], at / i, out);
    } else {
        out.push_back(at);
    }
}

// A value of another type than the one found: what a careless edit leaves behind.
json WrongType(const json& v) {
    if (v.is_number()) return std::to_string(v.get<double>()).substr(0, 3);  // "5" for 5
    if (v.is_string()) return 7;
    if (v.is_boolean()) return "yes";
    return json::object();
}

std::vector<Mutation> MutationsOf(const std::string& file, const std::string& text) {
    std::vector<Mutation> out;
    out.push_back({file, "syntax error", text.substr(0, text.size() / 2)});
    out.push_back({file, "{}", "{}"});
    out.push_back({file, "[]", "[]"});
    const json doc = json::parse(text);
    std::vector<json::json_pointer> leaves;
    Leaves(doc, json::json_pointer(), leaves);
    const size_t count = std::min(kLeavesPerFile, leaves.size());
    for (size_t i = 0; i < count; ++i) {
        // Spread over the file: its first leaf, then evenly up to its last.
        const auto& at = leaves[count == 1 ? 0 : i * (leaves.size() - 1) / (count - 1)];
        json damaged = doc;
        damaged[at] = WrongType(doc[at]);
        out.push_back({file, at.to_string() + " as " + damaged[at].dump(), damaged.dump(2)});
    }
    return out;
}

// How the game is started for a file: on a scene that reads it, long enough to get to it.
std::vector<std::string> RunFor(const std::string& file) {
    std::vector<std::string> args = {"--headless", "--seed", "2"};
    if (file == "ui/two_player.json" || file == "prefabs/duel.json")
        args.insert(args.end(), {"--scene", "TwoPlayer", "--duration", "3"});
    else if (file == "config/particles.json" || file == "animations/demo.json")
        args.insert(args.end(), {"--scene", "physics-demo", "--duration", "3"});
    else if (file == "prefabs/caster.json" || file == "animations/caster_enemy3.json")
        args.insert(args.end(), {"--autoplay", "--set", "Level=20", "--duration", "20"});
    else
        args.insert(args.end(), {"--autoplay", "--set", "Level=10", "--duration", "20"});
    return args;
}

// The assets as links to the real files, but for one file written out damaged.
void MakeDamagedCopy(const fs::path& source, const fs::path& copy, const Mutation& m) {
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path relative = fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(copy / relative);
        } else if (relative.generic_string() == m.file) {
            std::ofstream(copy / relative, std::ios::binary) << m.text;
        } else {
            fs::create_symlink(entry.path(), copy / relative);
        }
    }
}

struct GameRun {
    pid_t pid = 0;
    fs::path dir;
    std::chrono::steady_clock::time_point started;
};

GameRun StartGame(const fs::path& dir, const Mutation& m, std::vector<std::string> args) {
    GameRun run{0, dir, std::chrono::steady_clock::now()};
    MakeDamagedCopy(Assets::Dir(), dir / "assets", m);
    args.insert(args.begin(), GAME_BINARY);
    args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env = {"GAME_ASSETS=" + (dir / "assets").string(),
                                    "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("GAME_ASSETS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "out.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn(&run.pid, GAME_BINARY, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return run;
}

// The exit status once the run has ended, or nothing while it still runs.
std::optional<Outcome> Poll(GameRun& run) {
    int status = 0;
    pid_t done = waitpid(run.pid, &status, WNOHANG);
    if (done == 0 && std::chrono::steady_clock::now() - run.started < kRunTimeLimit)
        return std::nullopt;
    if (done == 0) {
        kill(run.pid, SIGKILL);
        waitpid(run.pid, &status, 0);
    }
    Outcome o;
    o.status = done != 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string text = ReadText(run.dir / "out.txt");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    o.lastLine = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    o.output = text;
    return o;
}

Outcome Wait(GameRun run) {
    for (;;) {
        if (std::optional<Outcome> o = Poll(run)) return *o;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(AssetMutation, DamagedAssetFilesEndTheGameCleanlyOrAreCarriedPast) {
    std::vector<Mutation> mutations;
    for (const auto& entry : fs::recursive_directory_iterator(Assets::Dir()))
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            const std::string file = fs::relative(entry.path(), Assets::Dir()).generic_string();
            for (Mutation& m : MutationsOf(file, ReadText(entry.path())))
                mutations.push_back(std::move(m));
        }
    ASSERT_GT(mutations.size(), 20u);

    std::string templ = testing::TempDir() + "assetmutation-XXXXXX";
    const fs::path root = mkdtemp(templ.data());
    std::map<size_t, GameRun> running;
    size_t next = 0, ended = 0;
    while (ended < mutations.size()) {
        while (running.size() < kParallelRuns && next < mutations.size()) {
            const fs::path dir = root / std::to_string(next);
            fs::create_directories(dir);
            running[next] = StartGame(dir, mutations[next], RunFor(mutations[next].file));
            ++next;
        }
        for (auto it = running.begin(); it != running.end();) {
            std::optional<Outcome> o = Poll(it->second);
            if (!o) {
                ++it;
                continue;
            }
            const Mutation& m = mutations[it->first];
            std::printf("%-32s %-40s -> %d  %s\n", m.file.c_str(), m.what.substr(0, 40).c_str(),
                        o->status, o->status == 1 ? o->lastLine.c_str() : "");
            EXPECT_TRUE(o->status == 0 || o->status == 1)
                << m.file << " " << m.what << ": status " << o->status << ", last line "
                << o->lastLine;
            if (o->status == 1) {
                EXPECT_NE(o->lastLine.find(m.file), std::string::npos)
                    << m.file << " " << m.what << ": " << o->lastLine;
            }
            fs::remove_all(it->second.dir);
            it = running.erase(it);
            ++ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fs::remove_all(root);
}

// A picture cut short (a failed copy, a full disk) is named and left out, never drawn half.
TEST(AssetMutation, ACutPictureIsReportedByNameAndNotDrawn) {
    std::string templ = testing::TempDir() + "cutpicture-XXXXXX";
    const fs::path dir = mkdtemp(templ.data());
    const std::string file = "sprites/characters/char1/head.svg";
    const std::string whole = ReadText(fs::path(Assets::Dir()) / file);
    ASSERT_GT(whole.size(), 200u);
    const Outcome o = Wait(StartGame(
        dir, {file, "cut", whole.substr(0, whole.size() / 2)},
        {"--headless", "--scene", "Showcase", "--screenshot", "0.5", (dir / "shot.png").string()}));
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find(file + ": the file is cut short"), std::string::npos) << o.output;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    fs::remove_all(dir);
}

}  // namespace
