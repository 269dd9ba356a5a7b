// Invariants the engine relies on. In the Debug build (the one the sanitizer run of the
// tests uses) a broken one stops the program at once with its place and condition, instead
// of running on with a corrupt world; release builds compile the checks away.
#pragma once

#ifdef NDEBUG
#define GAME_ASSERT(condition) ((void)0)
#else
#define GAME_ASSERT(condition) \
    ((condition) ? (void)0 : GameAssertFailed(#condition, __FILE__, __LINE__))
#endif

[[noreturn]] void GameAssertFailed(const char* condition, const char* file, int line);
