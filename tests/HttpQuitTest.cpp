// Quitting while a fetch hangs (the server took the request and says nothing) does not wait
// for the fetch: the HTTP worker stops at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "LocalHttpServer.h"
#include "platform/Http.h"

namespace {
using Clock = std::chrono::steady_clock;

TEST(HttpQuit, QuittingDuringAHungFetchIsImmediate) {
    LocalHttpServer server;
    server.Route("/hung", [](int, const std::atomic<bool>& stopping) {
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        auto http = std::make_unique<CurlHttp>();
        bool answered = false;
        http->Get(server.Url("/hung"), {1024, 30}, [&](HttpResult) { answered = true; });
        const auto asked = Clock::now() + std::chrono::seconds(2);
        while (server.requests("/hung") < round && Clock::now() < asked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(server.requests("/hung"), round);
        std::this_thread::sleep_for(std::chrono::milliseconds(150 * round));  // it sits idle
        const auto start = Clock::now();
        http.reset();  // the game quits
        const auto took = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_LT(took, 0.25) << "quitting waited " << took << " s for the fetch";
        EXPECT_FALSE(answered);
    }
}

}  // namespace
