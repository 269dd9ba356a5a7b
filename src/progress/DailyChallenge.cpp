/*
 * Turns a date into a day number, a seed and a level, and keeps the day's tries, best score and
 * streak in the store. Today() is the one source of the current day, so a day set through SetToday
 * governs tries and streak alike. BeginTry must come before EndTry, because it moves the stored
 * day on and clears the old best.
 */
#include "progress/DailyChallenge.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "config/Counters.h"
#include "platform/EngineContext.h"
#include "platform/Store.h"

namespace {
// Stands for "no day set". ParseDate gives no day below 0, so a parsed date can't collide with it.
constexpr int kNoDay = -1000000;
constexpr int kFirstLevel = 5, kLevelSpan = 36;  // levels 5 to 40: every kind of enemy

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
int DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969:
    // era 4, year 369 of the era, day 306, and the sum comes out at 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The exact inverse: day 0 becomes 719468, era 4, year 369, day 306, which is month 10 after
// March, so January 1st of 1970.
void CivilFromDays(int z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

bool Number(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be digits that fit; leftovers such as in "1x" fail.
    return ec == std::errc() && p == s.data() + s.size();
}

// The stored day's tries and best belong to that day only.
bool StoredIsToday() {
    return Prefs::HasKey(DailyChallenge::KEY_DAY) &&
           Prefs::GetInt(DailyChallenge::KEY_DAY) == DailyChallenge::Today();
}
}  // namespace

bool DailyChallenge::ParseDate(std::string_view text, int& day) {
    int y, m, d;
    // The length is tested first, so the fixed positions exist before they are read.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Number(text.substr(0, 4), y) ||
        !Number(text.substr(5, 2), m) || !Number(text.substr(8, 2), d) || y < 1970 || m < 1 ||
        m > 12 || d < 1)
        return false;
    // Written before the date is proven real, so callers may use `day` only when the result is
    // true. 2027-02-30 comes back as March 2nd and fails on the month.
    day = DaysFromCivil(y, m, d);
    int y2, m2, d2;
    CivilFromDays(day, y2, m2, d2);
    return m2 == m && d2 == d;  // 2027-02-30 is no day
}

std::string DailyChallenge::DateText(int day) {
    int y, m, d;
    CivilFromDays(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

int DailyChallenge::UtcToday() {
    // Whole days of 86400 seconds, so the day turns at midnight UTC whatever the local zone.
    return int(std::time(nullptr) / 86400);
}

namespace {
// The day a run plays as, kept by the run.
struct PlayedDay {
    int day = kNoDay;
};
}  // namespace

int& DailyChallenge::TodayOverride() {
    return EngineContext::Current().kept.Get<PlayedDay>().day;
}

void DailyChallenge::SetToday(int day) {
    TodayOverride() = day;
}

int DailyChallenge::Today() {
    return TodayOverride() == kNoDay ? UtcToday() : TodayOverride();
}

// Any change to the prefix, DateText or the constants gives every date a different challenge. The
// products wrap at 32 bits as part of the hash.
uint32_t DailyChallenge::Seed(int day) {
    // FNV-1a over the date's text, then mixed: neighbouring days give unrelated seeds.
    uint32_t h = 2166136261u;
    for (char c : "daily " + DateText(day)) h = (h ^ uint8_t(c)) * 16777619u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

int DailyChallenge::LevelNumber(int day) {
    // The remainder is taken before the cast, so a large seed can't turn negative: 0 gives level 5
    // and 35 gives level 40.
    return kFirstLevel + int(Seed(day) % kLevelSpan);
}

int DailyChallenge::TriesLeft() {
    return StoredIsToday() ? std::max(0, kTries - Prefs::GetInt(KEY_TRIES)) : kTries;
}

int DailyChallenge::BestToday() {
    return StoredIsToday() ? Prefs::GetInt(KEY_BEST) : 0;
}

int DailyChallenge::Streak() {
    if (!Prefs::HasKey(KEY_LAST_PLAYED)) return 0;
    const int last = Prefs::GetInt(KEY_LAST_PLAYED);
    // A last play before yesterday means the streak is broken, though the stored number remains
    // until the next try.
    return last == Today() || last == Today() - 1 ? Prefs::GetInt(KEY_STREAK) : 0;
}

bool DailyChallenge::BeginTry() {
    if (TriesLeft() == 0) return false;
    const int today = Today();
    Prefs::Batch counted;  // the day, its tries and the streak move together
    if (!StoredIsToday()) {
        Prefs::SetInt(KEY_DAY, today);
        Prefs::SetInt(KEY_TRIES, 0);
        Prefs::SetInt(KEY_BEST, 0);
    }
    Prefs::SetInt(KEY_TRIES, Prefs::GetInt(KEY_TRIES) + 1);
    if (!Prefs::HasKey(KEY_LAST_PLAYED) || Prefs::GetInt(KEY_LAST_PLAYED) != today) {
        // Streak() must be read before the last played day is written. After a gap it gives 0 and
        // the count restarts at 1; with today already written, the old streak would seem unbroken.
        // Later tries on the same day skip this.
        Prefs::SetInt(KEY_STREAK, Counters::Add(Streak(), 1));
        Prefs::SetInt(KEY_LAST_PLAYED, today);
    }
    Prefs::Save();
    return true;
}

void DailyChallenge::EndTry(int score) {
    // If the day has turned since the try began, the stored best belongs to the earlier day and
    // the score is not recorded.
    if (!StoredIsToday()) return;
    if (score > Prefs::GetInt(KEY_BEST)) Prefs::SetInt(KEY_BEST, score);
    Prefs::Save();
}
