/*
 * Keeps counters in range by widening each sum before clamping it, and repairs a saved value on
 * load so that the next load finds it in range.
 */
#include "config/Counters.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Store.h"

namespace Counters {
int Clamp(long long value) {
    return int(std::clamp<long long>(value, 0, kMax));
}

int Add(int a, int b) {
    // Widened before adding: two counters at kMax make 4,000,000,000, too much for a 32-bit int.
    return Clamp((long long)a + b);
}

int Load(std::string_view key) {
    const int stored = Prefs::GetInt(key);
    const int value = Clamp(stored);
    if (value != stored) {
        Log::Warning("Saved " + std::string(key) + " " + std::to_string(stored) +
                     " is outside 0 to " + std::to_string(kMax) + "; it is now " +
                     std::to_string(value));
        Prefs::SetInt(key, value);
    }
    return value;
}
}  // namespace Counters
