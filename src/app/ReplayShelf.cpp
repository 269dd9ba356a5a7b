/*
 * Keeps replay files in one folder under three kinds of name: numbered runs, a best per level and
 * a best per day. Keep writes the new run first, then prunes the old numbered ones, then copies
 * the new file over the matching best if it beats it. The folder is the only record: the next
 * number and the newest run are read back from the file names on each call.
 */
#include "app/ReplayShelf.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Log.h"
#include "platform/Replay.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kRunPrefix = "run-";
constexpr const char* kExtension = ".replay";

// The runs kept, oldest first (their numbers only grow).
std::vector<std::pair<long long, fs::path>> Runs(const std::string& dir) {
    std::vector<std::pair<long long, fs::path>> runs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kRunPrefix) || !name.ends_with(kExtension)) continue;
        // 4 and 7 are the lengths of the prefix and the extension, so "run-000012.replay" gives
        // "000012"; change them together with the two constants.
        const std::string number = name.substr(4, name.size() - 4 - 7);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        runs.emplace_back(std::stoll(number), entry.path());
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}
}  // namespace

ReplayShelf::ReplayShelf(std::string dataDir) : dir_(std::move(dataDir) + "/replays") {}

std::string ReplayShelf::Keep(const Replay& run) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    auto runs = Runs(dir_);
    const long long number = runs.empty() ? 1 : runs.back().first + 1;
    char name[32];
    std::snprintf(name, sizeof name, "%s%06lld%s", kRunPrefix, number, kExtension);
    const std::string path = dir_ + "/" + name;
    if (!run.Save(path)) {
        Log::Warning("Could not keep the replay " + path);
        return "";
    }
    runs.emplace_back(number, path);
    // With 21 runs listed only i = 0 passes (0 + 20 < 21), so the oldest goes. The new run is last
    // in the list and stays for the copy below.
    for (size_t i = 0; i + kLastRuns < runs.size(); ++i) fs::remove(runs[i].second, ec);
    if (!run.daily.empty())
        KeepIfBetter(run, path, BestOfDay(run.daily));
    else if (run.bot != "duel")
        KeepIfBetter(run, path, BestOfLevel(run.level));
    return path;
}

void ReplayShelf::KeepIfBetter(const Replay& run, const std::string& runPath,
                               const std::string& path) {
    Replay best;
    std::string why;
    // A tie keeps the older best; a best that is missing or cannot be loaded gives way to the run.
    if (Replay::Load(path, best, why) && best.score >= run.score) return;
    std::error_code ec;
    fs::copy_file(runPath, path, fs::copy_options::overwrite_existing, ec);
    if (ec) Log::Warning("Could not keep the replay " + path + ": " + ec.message());
}

std::string ReplayShelf::LastRun() const {
    auto runs = Runs(dir_);
    return runs.empty() ? "" : runs.back().second.string();
}

std::string ReplayShelf::BestOfLevel(int level) const {
    return dir_ + "/best-level-" + std::to_string(level) + kExtension;
}

std::string ReplayShelf::BestOfDay(const std::string& date) const {
    return dir_ + "/daily-" + date + kExtension;
}
