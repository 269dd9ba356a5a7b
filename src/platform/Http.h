// Fetching a web address without ever holding up the frame: a request goes to a worker, and
// its answer comes back through Deliver(), which the game thread calls once a frame. Only
// http and https addresses are fetched (redirects too), each within a size and a time limit.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Address.h"

struct HttpLimits {
    size_t maxBytes = 1 << 20;
    double timeoutSeconds = 10;
};

struct HttpResult {
    bool ok = false;
    std::string body;   // the whole answer when ok
    std::string error;  // why not, for the log
};

class HttpClient {
  public:
    using Callback = std::function<void(HttpResult)>;
    virtual ~HttpClient() = default;
    // onDone runs later, inside a Deliver() on the game thread (never inside Get).
    virtual void Get(const std::string& url, const HttpLimits& limits, Callback onDone) = 0;
    // Runs the callbacks of every request answered since the last call.
    virtual void Deliver() = 0;
};

// The game fetches through this one client, installed at start-up.
class Http {
  public:
    // Installs a client (null: back to none) and returns the one installed before.
    static HttpClient* Install(HttpClient* client);
    // The installed client, or one that answers every request with a failure.
    static HttpClient& Get();
};

// libcurl on one worker thread, one request after another.
class CurlHttp : public HttpClient {
  public:
    CurlHttp();
    // Stops a transfer under way at once; answers not yet delivered are dropped.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Get(const std::string& url, const HttpLimits& limits, Callback onDone) override;
    void Deliver() override;

  private:
    struct Job {
        std::string url;
        HttpLimits limits;
        Callback onDone;
        HttpResult result;
    };
    void Work();
    HttpResult Fetch(const std::string& url, const HttpLimits& limits);
    // curl's handles, kept out of this header: a CURLcode for a CURLM and a CURL.
    int Perform(void* multi, void* curl);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_, answered_;
    std::atomic<bool> stopping_{false};
    void* multi_ = nullptr;  // CURLM, made with the first fetch; guarded by mutex_
    std::thread worker_;
};

#ifdef __EMSCRIPTEN__
// The browser's own fetch: the page's requests go out at once, their answers wait for the
// next Deliver(). The browser follows redirects; the size limit applies to what arrives.
class FetchHttp : public HttpClient {
  public:
    FetchHttp();
    // Answers still on their way are dropped when they come.
    ~FetchHttp() override;
    FetchHttp(const FetchHttp&) = delete;
    FetchHttp& operator=(const FetchHttp&) = delete;

    void Get(const std::string& url, const HttpLimits& limits, Callback onDone) override;
    void Deliver() override;

    struct Answers;

  private:
    std::shared_ptr<Answers> answers_;
};
// What the game fetches with where it runs.
using SystemHttp = FetchHttp;
#else
using SystemHttp = CurlHttp;
#endif
