/*
 * Turns the command line into an Options in one pass from left to right, then checks the finished
 * set for options that contradict each other. Each option that takes a value first makes sure the
 * words it needs exist, steps over them, and refuses a bad value with a message that quotes or
 * describes it. The first problem ends the parse, and whatever was stored before it stays in the
 * Options. Checks between options wait until the loop is done, so the order in which they are
 * typed does not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/HouseAds.h"
#include "progress/DailyChallenge.h"

namespace {
// A plain decimal number ("12", "-0.5", "3."): no exponent, hex, padding, nan or inf, so
// whatever is accepted is finite and means what it reads.
bool ParseDecimal(std::string_view s, float lo, float hi, float& out) {
    // The count covers digits on both sides of the point, so "3." and ".5" pass while "-", "." and
    // an empty text end with none and are refused below.
    size_t i = s.starts_with('-') ? 1 : 0, digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            ++digits;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // Twelve digits at most keep the value under 10^12, well inside what a float can hold. Leading
    // zeros count towards the twelve.
    if (digits == 0 || digits > 12) return false;
    // strtod needs a terminated text, which a string_view does not promise, hence the copy.
    const double v = std::strtod(std::string(s).c_str(), nullptr);
    // The range is checked before narrowing to float: 86400.001 is refused here, though as a float
    // it would round to 86400 and pass. Both bounds are inclusive, and out keeps its old value on
    // failure.
    if (v < lo || v > hi) return false;
    out = float(v);
    return true;
}

// The messages for --screenshot and --duration spell this number out, so change them together.
constexpr float kMaxSeconds = 86400;  // a day of game time

// The quotes make an empty value visible, as in: got ''.
std::string Got(std::string_view value) {
    return ", got '" + std::string(value) + "'";
}

// to_string writes six decimals, so there is always a point to stop the zeros being cut from the
// whole part: "2.500000" becomes "2.5", and "10.000000" becomes "10." and then "10".
std::string Trimmed(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// from_chars takes no leading space or plus sign and reports overflow as an error. Comparing p
// with the end refuses trailing text: "12a" stops at the "a". In that case out already holds 12,
// so callers must go by the result.
bool ParseInt(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// The names, ranges and defaults here are plain text repeated from ParseOptions and Options, such
// as the spread of 3. Change them in both places.
const char* Usage() {
    return "usage: spear-ragdoll [options]\n"
           "  --headless                 run without a window or sound device\n"
           "  --seed N                   fix the random source\n"
           "  --data-dir DIR             keep the save, the log and analytics in DIR\n"
           "  --screenshot SECONDS FILE  save the frame at that game time as a PNG (headless: then "
           "quit)\n"
           "  --scene NAME               start in this scene\n"
           "  --size WxH                 window (or off-screen frame) size in pixels\n"
           "  --duration SECONDS         quit after this much game time\n"
           "  --set KEY=VALUE            store an integer key before the game starts (repeatable)\n"
           "  --autoplay                 a bot plays single-player (headless: as fast as it can)\n"
           "  --stats                    print the start-up timeline, then every 5 s the CPU\n"
           "                             seconds per second, steps, frames listed and drawn\n"
           "  --spread DEGREES           the bot's aiming error either way (default 3)\n"
           "  --ads ready|none|fail      house videos play, are never ready, or fail (default "
           "ready)\n"
           "  --opponent easy|normal|hard  the duel's player 2 is the computer at that level\n"
           "  --duels N                  with --autoplay in the duel: stop after N duels (1 to "
           "10000)\n"
           "  --daily YYYY-MM-DD         take this date as today's for the daily challenge (with\n"
           "                             --autoplay: the bot plays the day's tries, then quits)\n"
           "  --replay FILE              play a recorded run back (headless: as fast as it can)\n"
           "                             and print the line the run printed\n"
           "  --verify FILE              replay headless; print what the replay proves\n"
           "  --help                     show this text\n";
}

ParseResult ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    // True when count words follow the option at i. With argc 3 and "--seed" as argv[2], 2 + 1 < 3
    // fails and the message is set. It only counts words; judging them is left to each branch.
    auto need = [&](int i, int count) {
        if (i + count < argc) return true;
        error = std::string(argv[i]) + " needs " + (count == 1 ? "a value" : "two values");
        return false;
    };
    // A repeated option overwrites its earlier value, except --set, which adds to a list.
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Help ends the parse at once, so nothing after it is checked, but an error before it is
        // reported first.
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seed") {
            long long v;
            if (!need(i, 1)) return ParseResult::Error;
            // The index moves on inside the test, so argv[i] in the message is the value, not the
            // option. When ParseInt fails, the || stops before v is read. The 64-bit v lets
            // 4294967296 and -1 be refused instead of wrapping round.
            if (!ParseInt(argv[++i], v) || v < 0 || v > UINT32_MAX) {
                error = "--seed takes a whole number from 0 to 4294967295" + Got(argv[i]);
                return ParseResult::Error;
            }
            // The seed is optional, so a given 0 differs from no seed at all.
            o.seed = uint32_t(v);
        } else if (a == "--data-dir") {
            if (!need(i, 1)) return ParseResult::Error;
            o.dataDir = argv[++i];
            if (o.dataDir.empty()) {
                // An empty name would quietly fall back to the player's own save.
                error = "--data-dir takes a folder name, got an empty one";
                return ParseResult::Error;
            }
        } else if (a == "--screenshot") {
            if (!need(i, 2)) return ParseResult::Error;
            // Here i stays on the option until both words are accepted, so the message can quote
            // the two together. Negative times are refused, which leaves the default of -1 to mean
            // that no picture was asked for.
            if (!ParseDecimal(argv[i + 1], 0, kMaxSeconds, o.screenshotAt) || !*argv[i + 2]) {
                error = "--screenshot takes a time from 0 to 86400 seconds, then a file name" +
                        Got(std::string(argv[i + 1]) + " " + argv[i + 2]);
                return ParseResult::Error;
            }
            o.screenshotFile = argv[i + 2];
            i += 2;
        } else if (a == "--scene") {
            if (!need(i, 1)) return ParseResult::Error;
            o.scene = argv[++i];
            if (o.scene.empty()) {
                // An empty name would quietly start the usual scene instead.
                error = "--scene takes a scene's name, got an empty one";
                return ParseResult::Error;
            }
        } else if (a == "--duration") {
            if (!need(i, 1)) return ParseResult::Error;
            // ParseDecimal lets its lower bound through, so zero needs its own test. A duration
            // above 0 therefore means the option was given.
            if (!ParseDecimal(argv[++i], 0, kMaxSeconds, o.duration) || o.duration <= 0) {
                error =
                    "--duration takes a number of seconds above 0, at most 86400" + Got(argv[i]);
                return ParseResult::Error;
            }
        } else if (a == "--size") {
            if (!need(i, 1)) return ParseResult::Error;
            std::string_view v = argv[++i];
            // The first "x" splits the text: "1280x720" gives 1280 and 720, while "1x2x3" leaves
            // "2x3", which ParseInt refuses. The test for a missing "x" must come first, since the
            // substr calls rely on a real position.
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) ||
                !ParseInt(v.substr(x + 1), h) || w < Options::kMinSide || h < Options::kMinSide ||
                w > Options::kMaxSide || h > Options::kMaxSide) {
                error = "--size takes WIDTHxHEIGHT, each from 64 to 8192 pixels, e.g. 1280x720" +
                        Got(v);
                return ParseResult::Error;
            }
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--spread") {
            if (!need(i, 1)) return ParseResult::Error;
            if (!ParseDecimal(argv[++i], 0, 45, o.spread)) {
                error = "--spread takes degrees from 0 to 45" + Got(argv[i]);
                return ParseResult::Error;
            }
        } else if (a == "--ads") {
            if (!need(i, 1)) return ParseResult::Error;
            o.ads = argv[++i];
            // The mode is parsed only to check the word; Options keeps the text itself. --daily
            // treats its date the same way.
            if (HouseAds::Mode mode; !HouseAds::ParseMode(o.ads, mode)) {
                error = "--ads takes ready, none or fail" + Got(o.ads);
                return ParseResult::Error;
            }
        } else if (a == "--opponent") {
            if (!need(i, 1)) return ParseResult::Error;
            o.opponent = argv[++i];
            if (o.opponent != "easy" && o.opponent != "normal" && o.opponent != "hard") {
                error = "--opponent takes easy, normal or hard" + Got(o.opponent);
                return ParseResult::Error;
            }
        } else if (a == "--duels") {
            long long v;
            if (!need(i, 1)) return ParseResult::Error;
            if (!ParseInt(argv[++i], v) || v < 1 || v > 10000) {
                error = "--duels takes a whole number of duels from 1 to 10000" + Got(argv[i]);
                return ParseResult::Error;
            }
            o.duels = int(v);
        } else if (a == "--daily") {
            if (!need(i, 1)) return ParseResult::Error;
            o.daily = argv[++i];
            if (int day; !DailyChallenge::ParseDate(o.daily, day)) {
                error = "--daily takes a date as YYYY-MM-DD, from 1970-01-01" + Got(o.daily);
                return ParseResult::Error;
            }
        } else if (a == "--replay" || a == "--verify") {
            if (!need(i, 1)) return ParseResult::Error;
            o.replayFile = argv[++i];
            if (o.replayFile.empty()) {
                error = std::string(a) + " takes a replay file, got an empty name";
                return ParseResult::Error;
            }
            // Both options share replayFile, so the rules for --replay further down cover --verify
            // too.
            if (a == "--verify") o.verify = o.headless = true;
        } else if (a == "--set") {
            if (!need(i, 1)) return ParseResult::Error;
            std::string_view v = argv[++i];
            // The first "=" splits, so a key cannot contain one: "A=B=3" leaves "B=3", which is no
            // number. An "=" at position 0 would mean an empty key and is refused. The value is
            // held to the range of an int before it is narrowed.
            size_t eq = v.find('=');
            long long value = 0;
            if (eq == 0 || eq == std::string_view::npos || !ParseInt(v.substr(eq + 1), value) ||
                value < INT32_MIN || value > INT32_MAX) {
                error =
                    "--set takes KEY=VALUE with a whole number from -2147483648 to "
                    "2147483647, e.g. --set Level=19" +
                    Got(v);
                return ParseResult::Error;
            }
            // Pairs keep the order they were typed in, and a key given twice appears twice.
            o.sets.emplace_back(std::string(v.substr(0, eq)), int(value));
        } else {
            error = "unknown option " + std::string(a);
            return ParseResult::Error;
        }
    }
    // Zero means the option was not given, since --duels itself refuses 0.
    if (o.duels > 0 && (!o.autoplay || o.scene != "TwoPlayer")) {
        error = "--duels counts the bot's duels: it needs --autoplay and --scene TwoPlayer";
        return ParseResult::Error;
    }
    // o.seed asks whether a seed was given, so even --seed 0 conflicts. Options that leave the
    // run's start alone, such as --headless, --stats, --size and --screenshot, may still be
    // combined with a replay.
    if (!o.replayFile.empty() && (o.autoplay || !o.sets.empty() || o.seed || !o.scene.empty() ||
                                  !o.opponent.empty() || o.duration > 0 || !o.daily.empty())) {
        // The file holds how its run was started; nothing may start it otherwise.
        error =
            "--replay and --verify play a run as it was recorded: no --autoplay, --set, "
            "--seed, --scene, --opponent, --duration or --daily with them";
        return ParseResult::Error;
    }
    // Applies only when both were given, as their defaults are -1. Equal times pass; a picture at
    // 10 with a duration of 7.5 is refused, and Trimmed prints the two as "10" and "7.5".
    if (o.screenshotAt >= 0 && o.duration > 0 && o.screenshotAt > o.duration) {
        error = "--screenshot at " + std::string(Trimmed(o.screenshotAt)) +
                " s comes after --duration " + Trimmed(o.duration) +
                " s ends the game: no picture would be saved";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}
