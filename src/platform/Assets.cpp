/*
 * Holds the one folder path that asset paths are built from, and parses JSON files below it,
 * turning a failure into a logged error and an empty result.
 */
#include "platform/Assets.h"

#include <cstdlib>
#include <fstream>

#include "platform/Log.h"

namespace {
// The process's assets folder, from the environment or the build.
std::string& AssetDir() {
    // Runs once, on first use, so later changes to the environment have no effect. An empty
    // GAME_ASSETS counts as unset.
    static std::string dir = [] {
        const char* env = std::getenv("GAME_ASSETS");
        return std::string(env && *env ? env : GAME_ASSET_DIR);
    }();
    return dir;
}
}  // namespace

const std::string& Assets::Dir() {
    return AssetDir();
}
void Assets::SetDir(std::string dir) {
    AssetDir() = std::move(dir);
}

std::optional<nlohmann::json> Assets::LoadJson(const std::string& relative) {
    std::string path = Path(relative);
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot open " + path);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Malformed JSON in " + path + ": " + e.what());
        return std::nullopt;
    }
}
