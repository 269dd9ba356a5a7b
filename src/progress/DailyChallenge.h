// The daily challenge: one level a day, the same for every player on that UTC date (its goals,
// bonus, boss and the run's spawns all come from a seed made from the date), three tries a
// day. The day's tries and best score and the streak of days played in a row are kept in the
// save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DailyChallenge {
  public:
    static constexpr int kTries = 3;
    static constexpr const char* KEY_DAY = "DailyDay";  // the day the tries and best are of
    static constexpr const char* KEY_TRIES = "DailyTries";
    static constexpr const char* KEY_BEST = "DailyBest";
    static constexpr const char* KEY_STREAK = "DailyStreak";
    static constexpr const char* KEY_LAST_PLAYED = "DailyLastPlayed";

    // Days are counted from 1970-01-01. "YYYY-MM-DD" of a real date, else false.
    static bool ParseDate(std::string_view text, int& day);
    static std::string DateText(int day);
    // The UTC date now.
    static int UtcToday();

    // The day the game takes as today: the clock's, or the one a replay or --daily sets.
    static void SetToday(int day);
    static int Today();

    // What the day plays: a seed made from its date, and the level number it builds.
    static uint32_t Seed(int day);
    static int LevelNumber(int day);

    static int TriesLeft();
    static int BestToday();
    // Days played in a row up to today (or up to yesterday, while today is not played yet).
    static int Streak();
    // Spends one of today's tries and counts the day in the streak; false when none is left.
    static bool BeginTry();
    // A try ended with this score.
    static void EndTry(int score);

  private:
    static int& TodayOverride();
};
