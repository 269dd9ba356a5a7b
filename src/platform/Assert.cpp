#include "platform/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "platform/Log.h"
#include "platform/OncePerRun.h"

namespace {
// Static initialisation runs before main, on the thread the game starts on.
const std::thread::id gMainThread = std::this_thread::get_id();

#ifdef GAME_ASSERTS
std::atomic<bool> gStop{true};
#else
std::atomic<bool> gStop{false};
#endif
}  // namespace

void GameAssertBroken(const char* condition, const char* file, int line) {
    if (gStop) {
        std::fprintf(stderr, "%s:%d: broken invariant: %s\n", file, line, condition);
        std::abort();
    }
    // Once per place and run, from any thread: a broken check inside a loop must not flood
    // the log.
    static OncePerRun<std::pair<std::string, int>> reported;
    if (!reported.First({file, line})) return;
    Log::Error(std::string(file) + ":" + std::to_string(line) + ": broken invariant: " + condition);
}

bool GameAssertsStop() {
    return gStop;
}

void SetGameAssertsStop(bool stop) {
    gStop = stop;
}

bool OnMainThread() {
    return std::this_thread::get_id() == gMainThread;
}
