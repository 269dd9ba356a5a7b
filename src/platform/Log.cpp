/*
 * Sends each message to stderr, to a log file if one is open, and then to a listener if one is
 * set. One mutex guards the state these share.
 */
#include "platform/Log.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>

namespace {
std::mutex gMutex;
FILE* gFile = nullptr;
LogLevel gStderrLevel = LogLevel::Info;
Log::Listener gListener;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    Listener listener;
    {
        std::lock_guard lock(gMutex);
        // The level gates stderr alone: at Warning, an Info line (0 < 1) is skipped here but still
        // reaches the file and listener.
        if (level >= gStderrLevel)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()),
                         message.data());
        if (gFile) {
            std::time_t now = std::time(nullptr);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
            std::fprintf(gFile, "%s [%s] %.*s\n", stamp, LevelName(level), int(message.size()),
                         message.data());
            std::fflush(gFile);
        }
        // Copied under the lock and called after it: gMutex is not recursive, so a listener that
        // logs would otherwise deadlock. A listener just replaced may therefore still get one late
        // call.
        listener = gListener;
    }
    if (listener) listener(level, message);
}

void Log::OpenFile(const std::string& path) {
    std::lock_guard lock(gMutex);
    if (gFile) std::fclose(gFile);
    // If fopen fails, gFile is null and Write skips the file.
    gFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(gMutex);
    gStderrLevel = level;
}

Log::Listener Log::SetListener(Listener listener) {
    std::lock_guard lock(gMutex);
    return std::exchange(gListener, std::move(listener));
}
