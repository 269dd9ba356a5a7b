// The replays kept in the data folder's "replays" folder: the last runs (older ones go), the
// best run of each level and the best try of each daily challenge.
#pragma once

#include <string>

struct Replay;

class ReplayShelf {
  public:
    static constexpr int kLastRuns = 20;

    explicit ReplayShelf(std::string dataDir);
    // Keeps a finished run; returns its file ("" when it could not be written).
    std::string Keep(const Replay& run);
    // The newest run kept, or "".
    std::string LastRun() const;
    std::string BestOfLevel(int level) const;
    std::string BestOfDay(const std::string& date) const;
    const std::string& dir() const { return dir_; }

  private:
    // Replaces `path` with the run when there is none yet or the run scored more.
    void KeepIfBetter(const Replay& run, const std::string& bytesPath, const std::string& path);
    std::string dir_;
};
