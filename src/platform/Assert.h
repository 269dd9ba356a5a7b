// Invariants the code relies on. With GAME_ASSERTS on (the build the tests run) a broken one
// stops the program at once with its place and condition, instead of running on with a
// corrupt world. Without it (the shipped game) a broken one is logged once, with its place,
// and play goes on.
//
// The macro's value is the condition, so that where going on would touch what is not there
// the code steps around it even in the shipped game:  if (!GAME_ASSERT(body)) return;
#pragma once

#define GAME_ASSERT(condition) \
    GameAssertHolds(static_cast<bool>(condition), #condition, __FILE__, __LINE__)

// Stops the program (GAME_ASSERTS) or logs the place the first time it breaks.
void GameAssertBroken(const char* condition, const char* file, int line);

inline bool GameAssertHolds(bool holds, const char* condition, const char* file, int line) {
    if (!holds) [[unlikely]]
        GameAssertBroken(condition, file, line);
    return holds;
}

// Whether a broken invariant stops the program: on with GAME_ASSERTS. A test of what the
// shipped game does turns it off for a while and puts it back.
bool GameAssertsStop();
void SetGameAssertsStop(bool stop);

// True on the thread the game started on, the one that steps the world and draws.
bool OnMainThread();
