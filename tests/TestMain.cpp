// Every test starts from a quiet log and an in-memory store, so nothing touches a real save.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Store.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Log::SetStderrLevel(LogLevel::Error);
    static MemoryStore store;
    Prefs::Install(&store);
    return RUN_ALL_TESTS();
}
