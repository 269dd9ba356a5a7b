#include "app/Options.h"

#include <charconv>
#include <cstring>

#include "platform/HouseAds.h"

namespace {
bool ParseFloat(const char* s, float& out) {
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && end != s && *end == '\0';
}

bool ParseInt(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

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
           "  --spread DEGREES           the bot's aiming error either way (default 3)\n"
           "  --ads ready|none|fail      house videos play, are never ready, or fail (default "
           "ready)\n"
           "  --help                     show this text\n";
}

ParseResult ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    auto need = [&](int i, int count) {
        if (i + count < argc) return true;
        error = std::string(argv[i]) + " needs " + (count == 1 ? "a value" : "two values");
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seed") {
            long long v;
            if (!need(i, 1)) return ParseResult::Error;
            if (!ParseInt(argv[++i], v) || v < 0 || v > UINT32_MAX) {
                error = "--seed takes a whole number from 0 to 4294967295";
                return ParseResult::Error;
            }
            o.seed = uint32_t(v);
        } else if (a == "--data-dir") {
            if (!need(i, 1)) return ParseResult::Error;
            o.dataDir = argv[++i];
        } else if (a == "--screenshot") {
            if (!need(i, 2)) return ParseResult::Error;
            if (!ParseFloat(argv[i + 1], o.screenshotAt) || o.screenshotAt < 0) {
                error = "--screenshot takes a time in seconds, then a file name";
                return ParseResult::Error;
            }
            o.screenshotFile = argv[i + 2];
            i += 2;
        } else if (a == "--scene") {
            if (!need(i, 1)) return ParseResult::Error;
            o.scene = argv[++i];
        } else if (a == "--duration") {
            if (!need(i, 1)) return ParseResult::Error;
            if (!ParseFloat(argv[++i], o.duration) || o.duration <= 0) {
                error = "--duration takes a positive number of seconds";
                return ParseResult::Error;
            }
        } else if (a == "--size") {
            if (!need(i, 1)) return ParseResult::Error;
            std::string_view v = argv[++i];
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) ||
                !ParseInt(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT in pixels, e.g. 1280x720";
                return ParseResult::Error;
            }
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--spread") {
            if (!need(i, 1)) return ParseResult::Error;
            if (!ParseFloat(argv[++i], o.spread) || o.spread < 0 || o.spread > 45) {
                error = "--spread takes degrees from 0 to 45";
                return ParseResult::Error;
            }
        } else if (a == "--ads") {
            if (!need(i, 1)) return ParseResult::Error;
            o.ads = argv[++i];
            if (HouseAds::Mode mode; !HouseAds::ParseMode(o.ads, mode)) {
                error = "--ads takes ready, none or fail";
                return ParseResult::Error;
            }
        } else if (a == "--set") {
            if (!need(i, 1)) return ParseResult::Error;
            std::string_view v = argv[++i];
            size_t eq = v.find('=');
            long long value = 0;
            if (eq == 0 || eq == std::string_view::npos || !ParseInt(v.substr(eq + 1), value) ||
                value < INT32_MIN || value > INT32_MAX) {
                error = "--set takes KEY=VALUE with a whole number, e.g. --set Level=19";
                return ParseResult::Error;
            }
            o.sets.emplace_back(std::string(v.substr(0, eq)), int(value));
        } else {
            error = "unknown option " + std::string(a);
            return ParseResult::Error;
        }
    }
    return ParseResult::Run;
}
