// What the game logs while one of these lives, from whichever thread: the tests' one way to
// read the log. When it goes it gives the listening back to whoever listened before.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.h"

class LogLines {
  public:
    LogLines()
        : previous_(Log::SetListener([this](LogLevel level, std::string_view line) {
              std::lock_guard lock(mutex_);
              lines_.emplace_back(level, line);
          })) {}
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    ~LogLines() { Log::SetListener(std::move(previous_)); }

    // The lines of one level so far, in order; with `part`, only those that contain it.
    std::vector<std::string> At(LogLevel level, std::string_view part = {}) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        for (const auto& [l, line] : lines_)
            if (l == level && line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
    int Count(LogLevel level, std::string_view part = {}) const {
        return int(At(level, part).size());
    }
    bool Has(LogLevel level, std::string_view part) const { return Count(level, part) > 0; }
    // Every line so far with its level.
    std::vector<std::pair<LogLevel, std::string>> All() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
    Log::Listener previous_;
};
