/*
 * Decides whether a full-screen ad may be shown from two counts: runs started, which are saved,
 * and seconds played, which live in the engine context. NoteRunStarted and NotePlay feed them, and
 * Request weighs both against CurrentPacing. The play clock starts at zero, so the wait applies
 * before a session's first ad too.
 */
#include "config/Interstitials.h"

#include <optional>

#include "config/Settings.h"
#include "platform/Ads.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace {
constexpr const char* kRunsKey = "RunsStarted";

// The session's pacing: a test's own, and the play since the last one shown.
struct Clock {
    std::optional<Interstitials::Pacing> pacing;
    float playSinceLast = 0;
};
Clock& TheClock() {
    return EngineContext::Current().kept.Get<Clock>();
}
std::optional<Interstitials::Pacing>& Override() {
    return TheClock().pacing;
}
float& PlaySinceLast() {
    return TheClock().playSinceLast;
}
}  // namespace

namespace Interstitials {

void SetPacing(const Pacing& pacing) {
    Override() = pacing;
}

Pacing CurrentPacing() {
    // A pacing set by SetPacing replaces both values at once, and the settings are then not read.
    if (Override()) return *Override();
    Pacing p;
    p.freeRuns = int(Settings::GetNumber("interstitialFreeRuns", p.freeRuns, 0, 1000));
    p.minPlaySeconds =
        float(Settings::GetNumber("interstitialMinPlaySeconds", p.minPlaySeconds, 0, 86400));
    return p;
}

bool Request(bool video) {
    const Pacing p = CurrentPacing();
    // With freeRuns at 2, a saved count of 2 is still refused and 3 passes; exactly minPlaySeconds
    // of play is enough.
    if (Prefs::GetInt(kRunsKey) <= p.freeRuns || PlaySinceLast() < p.minPlaySeconds) {
        Log::Info("Interstitial skipped: too soon for another");
        return false;
    }
    PlaySinceLast() = 0;
    if (video) {
        if (!Ads::Get().IsReady()) return false;
        Ads::Get().Show();
    } else {
        Ads::Get().ShowInterstitial();
    }
    return true;
}

void NoteRunStarted() {
    Prefs::SetInt(kRunsKey, Prefs::GetInt(kRunsKey) + 1);
}

void NotePlay(float seconds) {
    PlaySinceLast() += seconds;
}

void ResetClock() {
    PlaySinceLast() = 0;
}

}  // namespace Interstitials
