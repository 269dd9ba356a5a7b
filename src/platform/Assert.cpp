/*
 * Prints the failed condition with its place, then aborts without returning.
 */
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

void GameAssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken invariant: %s\n", file, line, condition);
    std::abort();
}
