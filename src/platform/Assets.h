// Where the game's files live: assets/ next to the sources, or the folder given at start-up.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class Assets {
  public:
    static const std::string& Dir();
    static void SetDir(std::string dir);
    static std::string Path(const std::string& relative) { return Dir() + "/" + relative; }
    // Parses a JSON file under assets/; on a missing or malformed file logs an error naming
    // the file and returns nothing.
    static std::optional<nlohmann::json> LoadJson(const std::string& relative);
};
