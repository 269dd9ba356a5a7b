// Damaged asset files never crash the game: every JSON file under assets/ is broken in turn on
// a copy of the assets, and the game is started headless on that copy. The damage is what a
// careless edit, a bad merge or a failed copy leaves: a syntax error, an emptied file, and at
// the file's values a value of another type, a huge, a non-finite, a negative or a zero
// number, an empty string, a list without its first or last member or emptied, an object
// without a member. Each run ends with status 0 (the game carried on, with defaults where it
// has them) or 1, and a status 1 names the damaged file in the last line the game wrote.
//
// Every file gets every kind of damage, at a few places spread over the file; with
// ASSET_MUTATIONS=all every place gets every kind (a sweep of several thousand runs, for
// scripts/asset-mutation-sweep, not for each test run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
constexpr size_t kPlacesPerKind = 1;  // the sanitized game starts several times slower
#else
constexpr size_t kPlacesPerKind = 2;
#endif
constexpr size_t kParallelRuns = 3;  // ASSET_MUTATION_JOBS sets another number
// A run takes well under a second; one still going after this is taken for a hang.
constexpr auto kRunTimeLimit = std::chrono::seconds(60);
// JSON text has no infinity, but a number too large for a double reads as one.
constexpr const char* kNonFinite = "1e999";
// Stands in a document for a value written out as it is (kNonFinite).
constexpr const char* kRawMarker = "@raw value@";

struct Mutation {
    std::string file;  // relative to assets/
    std::string what;
    std::string text;               // the damaged file
    std::vector<std::string> args;  // how the game is started on it
};

struct Outcome {
    int status = -1;  // exit status, or -1 when killed by a signal or the time limit
    int signal = 0;   // the signal that ended it, SIGKILL for the time limit
    bool hung = false;
    std::string lastLine;
    std::string output;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every value in the document but the whole, by its place.
void Places(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    if (!at.empty()) out.push_back(at);
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) Places(it.value(), at / it.key(), out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) Places(j[i], at / i, out);
    }
}

// A value of another type than the one found.
json WrongType(const json& v) {
    if (v.is_number()) return std::to_string(v.get<double>()).substr(0, 3);  // "5" for 5
    if (v.is_string()) return 7;
    if (v.is_boolean()) return "yes";
    if (v.is_array()) return 3;
    return "text";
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

// One kind of damage: its name, and what it makes of the value at a place (false where it
// does not apply). `doc` is the whole document, `at` the place.
struct Damage {
    const char* name;
    std::function<bool(json& doc, const json::json_pointer& at)> apply;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> all = {
        {"wrong type",
         [](json& doc, const json::json_pointer& at) {
             doc[at] = WrongType(doc[at]);
             return true;
         }},
        {"huge",
         [](json& doc, const json::json_pointer& at) {
             if (!doc[at].is_number()) return false;
             doc[at] = 1e300;
             return true;
         }},
        {"non-finite",
         [](json& doc, const json::json_pointer& at) {
             if (!doc[at].is_number()) return false;
             doc[at] = kRawMarker;
             return true;
         }},
        {"negative",
         [](json& doc, const json::json_pointer& at) {
             if (!doc[at].is_number() || doc[at].get<double>() < 0) return false;
             doc[at] = doc[at].get<double>() == 0 ? -1.0 : -doc[at].get<double>();
             return true;
         }},
        {"zero",
         [](json& doc, const json::json_pointer& at) {
             if (!doc[at].is_number() || doc[at].get<double>() == 0) return false;
             doc[at] = 0;
             return true;
         }},
        {"empty string",
         [](json& doc, const json::json_pointer& at) {
             if (!doc[at].is_string() || doc[at].get<std::string>().empty()) return false;
             doc[at] = "";
             return true;
         }},
        {"without its first member",
         [](json& doc, const json::json_pointer& at) {
             if (!doc[at].is_array() || doc[at].size() < 2) return false;
             doc[at].erase(0);
             return true;
         }},
        {"without its last member",
         [](json& doc, const json::json_pointer& at) {
             if (!doc[at].is_array() || doc[at].empty()) return false;
             doc[at].erase(doc[at].size() - 1);
             return true;
         }},
        {"emptied",
         [](json& doc, const json::json_pointer& at) {
             if (!(doc[at].is_array() || doc[at].is_object()) || doc[at].empty()) return false;
             doc[at] = doc[at].is_array() ? json::array() : json::object();
             return true;
         }},
        {"removed",
         [](json& doc, const json::json_pointer& at) {
             if (!doc[at.parent_pointer()].is_object()) return false;
             doc[at.parent_pointer()].erase(at.back());
             return true;
         }},
    };
    return all;
}

// The document as text, with `raw` where it holds kRawMarker.
std::string Written(const json& doc, const std::string& raw = kNonFinite) {
    std::string text = doc.dump(2);
    const std::string marker = "\"" + std::string(kRawMarker) + "\"";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), raw);
    return text;
}

// Whole-file damage, then each kind of damage at every place where it applies, or at
// `perKind` of those places spread evenly over the file (its first, then up to its last).
std::vector<Mutation> MutationsOf(const std::string& file, const std::string& text,
                                  size_t perKind) {
    std::vector<Mutation> out;
    const std::vector<std::string> args = RunFor(file);
    out.push_back({file, "syntax error", text.substr(0, text.size() / 2), args});
    out.push_back({file, "{}", "{}", args});
    out.push_back({file, "[]", "[]", args});
    const json doc = json::parse(text);
    std::vector<json::json_pointer> places;
    Places(doc, json::json_pointer(), places);
    for (const Damage& damage : Damages()) {
        std::vector<Mutation> all;
        for (const auto& at : places) {
            json damaged = doc;
            if (!damage.apply(damaged, at)) continue;
            std::string what = at.to_string() + " " + damage.name;
            if (damage.name == std::string("wrong type")) what += ", " + damaged[at].dump();
            all.push_back({file, what, Written(damaged), args});
        }
        const size_t count = std::min(perKind, all.size());
        for (size_t i = 0; i < count; ++i)
            out.push_back(std::move(all[count == 1 ? 0 : i * (all.size() - 1) / (count - 1)]));
    }
    return out;
}

// The assets as links to the real files, but for one file written out damaged. Only the
// folders on the way to that file are made; everything beside them is one link.
void MakeDamagedCopy(const fs::path& source, const fs::path& copy, const fs::path& damaged,
                     const std::string& text) {
    fs::create_directories(copy);
    const fs::path first = *damaged.begin();
    for (const auto& entry : fs::directory_iterator(source)) {
        const fs::path name = entry.path().filename();
        if (name != first)
            fs::create_symlink(entry.path(), copy / name);
        else if (entry.is_directory())
            MakeDamagedCopy(entry.path(), copy / name, damaged.lexically_relative(first), text);
        else
            std::ofstream(copy / name, std::ios::binary) << text;
    }
}

struct GameRun {
    pid_t pid = 0;
    fs::path dir;
    std::chrono::steady_clock::time_point started;
};

GameRun StartGame(const fs::path& dir, const Mutation& m, std::vector<std::string> args) {
    GameRun run{0, dir, std::chrono::steady_clock::now()};
    MakeDamagedCopy(Assets::Dir(), dir / "assets", m.file, m.text);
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
    Outcome o;
    if (done == 0) {
        o.hung = true;
        kill(run.pid, SIGKILL);
        waitpid(run.pid, &status, 0);
    }
    o.status = !o.hung && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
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

// Runs every mutation, a few at a time, handing each outcome to `check` as it ends.
void RunAll(const std::vector<Mutation>& mutations,
            const std::function<void(const Mutation&, const Outcome&)>& check) {
    std::string templ = testing::TempDir() + "assetmutation-XXXXXX";
    const fs::path root = mkdtemp(templ.data());
    const char* jobs = std::getenv("ASSET_MUTATION_JOBS");
    const size_t parallel = jobs && std::atoi(jobs) > 0 ? size_t(std::atoi(jobs)) : kParallelRuns;
    std::map<size_t, GameRun> running;
    size_t next = 0, ended = 0;
    while (ended < mutations.size()) {
        while (running.size() < parallel && next < mutations.size()) {
            const fs::path dir = root / std::to_string(next);
            fs::create_directories(dir);
            running[next] = StartGame(dir, mutations[next], mutations[next].args);
            ++next;
        }
        for (auto it = running.begin(); it != running.end();) {
            std::optional<Outcome> o = Poll(it->second);
            if (!o) {
                ++it;
                continue;
            }
            check(mutations[it->first], *o);
            fs::remove_all(it->second.dir);
            it = running.erase(it);
            ++ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fs::remove_all(root);
}

std::string Describe(const Outcome& o) {
    if (o.hung) return "hung, killed after " + std::to_string(kRunTimeLimit.count()) + " s";
    if (o.signal) return std::string("signal ") + strsignal(o.signal);
    return "status " + std::to_string(o.status);
}

TEST(AssetMutation, DamagedAssetFilesEndTheGameCleanlyOrAreCarriedPast) {
    const char* sweep = std::getenv("ASSET_MUTATIONS");
    const size_t perKind = sweep && std::string(sweep) == "all" ? SIZE_MAX : kPlacesPerKind;
    std::vector<Mutation> mutations;
    for (const auto& entry : fs::recursive_directory_iterator(Assets::Dir()))
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            const std::string file = fs::relative(entry.path(), Assets::Dir()).generic_string();
            for (Mutation& m : MutationsOf(file, ReadText(entry.path()), perKind))
                mutations.push_back(std::move(m));
        }
    ASSERT_GT(mutations.size(), 200u);

    std::map<std::string, int> counts;
    RunAll(mutations, [&](const Mutation& m, const Outcome& o) {
        ++counts[o.hung ? "hangs" : o.signal ? "signals" : "exit " + std::to_string(o.status)];
        std::printf("%-32s %-48s -> %s  %s\n", m.file.c_str(), m.what.substr(0, 48).c_str(),
                    Describe(o).c_str(), o.status == 1 ? o.lastLine.c_str() : "");
        EXPECT_TRUE(o.status == 0 || o.status == 1)
            << m.file << " " << m.what << ": " << Describe(o) << ", last line " << o.lastLine;
        if (o.status == 1) {
            EXPECT_NE(o.lastLine.find(m.file), std::string::npos)
                << m.file << " " << m.what << ": " << o.lastLine;
        }
    });
    std::printf("mutations %zu:", mutations.size());
    for (const auto& [outcome, count] : counts) std::printf(" %s %d,", outcome.c_str(), count);
    std::printf("\n");
}

// Damage that once crashed or hung the game, each at the place where it did.
TEST(AssetMutation, DamageThatOnceCrashedTheGameEndsItCleanly) {
    struct Case {
        std::string file, at, value;  // the value as JSON text; "" removes the member
        int status;
        std::string said;  // in the last line for status 1, anywhere in the output for 0
        std::vector<std::string> args = {};  // how the game is started; RunFor's by default
    };
    // Text is fitted to its box as it is drawn.
    const std::string shot = testing::TempDir() + "assetmutation-shot.png";
    const std::vector<std::string> drawn = {"--headless", "--screenshot", "0.5", shot};
    const std::vector<Case> cases = {
        // A part renamed: its children name a parent that is not there.
        {"prefabs/ragdoll.json", "/parts/5/name", "\"arm\"", 1,
         "prefabs/ragdoll.json: parts[6].parent: no part is named \"rightArm\""},
        // A leaf part renamed away, and the body hung from its own head.
        {"prefabs/ragdoll.json", "/parts/8/name", "\"thumb\"", 1,
         "prefabs/ragdoll.json: parts: no part is named \"rightFinger\", which every figure needs"},
        {"prefabs/ragdoll.json", "/parts/9/parent", "\"head\"", 1,
         "prefabs/ragdoll.json: parts[0].parent: the part hangs from itself through its parents"},
        {"config/fonts.json", "/default", "5", 0,
         "config/fonts.json: default: expected a string, got 5; using", drawn},
        {"config/particles.json", "/presets/blood/emitters/0/lifetime", "1e300", 0,
         "lifetime: expected a finite number between 0.001 and 60, got 1e+300"},
        {"config/settings.json", "/fixedStepSeconds", "0", 0,
         "fixedStepSeconds: expected a finite number between 0.001 and 0.1, got 0; using"},
        {"config/settings.json", "/fixedStepSeconds", "-0.02", 0,
         "fixedStepSeconds: expected a finite number between 0.001 and 0.1, got -0.02"},
        {"config/settings.json", "/startScene", "\"\"", 1,
         "config/settings.json: startScene: no scene named \"\""},
        {"prefabs/skins.json", "/skins/archer/scale", "0", 0,
         "skins.archer.scale: expected a finite number between 0.05 and 20, got 0; using 1"},
        {"ui/single_player.json", "/children/1/children", "[]", 1,
         "ui/single_player.json: children: no part is named"},
        {"ui/main_menu.json", "/sortingOrder", kNonFinite, 1,
         "ui/main_menu.json: not valid JSON: number overflow"},
        {"ui/shop.json", "/item/children/0/image", "5", 1,
         "ui/shop.json: item.children[0].image: expected an object, got 5"},
    };
    std::vector<Mutation> mutations;
    std::map<std::string, const Case*> byWhat;
    for (const Case& c : cases) {
        json doc = json::parse(ReadText(fs::path(Assets::Dir()) / c.file));
        const json::json_pointer at(c.at);
        if (c.value.empty())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = kRawMarker;
        mutations.push_back({c.file, c.at + " = " + c.value, Written(doc, c.value),
                             c.args.empty() ? RunFor(c.file) : c.args});
        byWhat[c.file + mutations.back().what] = &c;
    }
    RunAll(mutations, [&](const Mutation& m, const Outcome& o) {
        const Case& c = *byWhat.at(m.file + m.what);
        std::printf("%s %s -> %s: %s\n", m.file.c_str(), m.what.c_str(), Describe(o).c_str(),
                    o.lastLine.c_str());
        EXPECT_EQ(o.status, c.status)
            << m.file << " " << m.what << ": " << Describe(o) << "\n"
            << o.output.substr(o.output.size() - std::min<size_t>(o.output.size(), 2000));
        const std::string& where = c.status == 1 ? o.lastLine : o.output;
        EXPECT_NE(where.find(c.said), std::string::npos)
            << m.file << " " << m.what << ": expected \"" << c.said << "\" in\n"
            << o.lastLine;
    });
    fs::remove(shot);
}

// A picture cut short (a failed copy, a full disk) is named and left out, never drawn half.
TEST(AssetMutation, ACutPictureIsReportedByNameAndNotDrawn) {
    std::string templ = testing::TempDir() + "cutpicture-XXXXXX";
    const fs::path dir = mkdtemp(templ.data());
    const std::string file = "sprites/characters/char1/head.svg";
    const std::string whole = ReadText(fs::path(Assets::Dir()) / file);
    ASSERT_GT(whole.size(), 200u);
    const Outcome o = Wait(StartGame(
        dir, {file, "cut", whole.substr(0, whole.size() / 2), {}},
        {"--headless", "--scene", "Showcase", "--screenshot", "0.5", (dir / "shot.png").string()}));
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find(file + ": the file is cut short"), std::string::npos) << o.output;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    fs::remove_all(dir);
}

}  // namespace
