#include "app/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/AssetJson.h"
#include "platform/Log.h"

namespace {
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Whether a new file can be made in `dir`: permissions alone say nothing to the superuser,
// or on a read-only or special file system.
bool CanWriteIn(const std::string& dir) {
    std::string probe = dir + "/.write-test-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
}  // namespace

std::string DataFileName(const AssetJson& settings, const char* key, const char* fallback) {
    std::string name = settings.value(key, fallback);
    if (IsPlainFileName(name)) return name;
    Log::Error(std::string("The setting ") + key + " '" + name +
               "' is not a plain file name inside the data folder; " + fallback +
               " is used instead");
    return fallback;
}

std::string DataFolderProblem(const std::string& dir, const std::string& saveName) {
    namespace fs = std::filesystem;
    std::error_code made, looked;
    fs::create_directories(dir, made);
    if (!fs::is_directory(dir, looked)) {
        const std::error_code& ec = made ? made : looked;
        return ec ? ec.message() : "it is not a folder";
    }
    if (CanWriteIn(dir)) return {};
    // A folder that may only be read still starts the player from their save.
    if (fs::is_regular_file(dir + "/" + saveName, looked)) return {};
    return "no file can be made in it";
}
