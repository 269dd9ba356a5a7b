// The debug log: information, warnings and errors to stderr and to a log file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Appends every line to this file as well (created if needed); empty closes it.
    static void OpenFile(const std::string& path);
    // Lines below this level go nowhere (the bot's soak runs keep stderr quiet).
    static void SetStderrLevel(LogLevel level);
    // Every line is also handed here (tests read what the game logged); returns the one
    // that listened before, so it can be given back.
    using Listener = std::function<void(LogLevel, std::string_view)>;
    static Listener SetListener(Listener listener);
};
