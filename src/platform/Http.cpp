/*
 * Holds the client the game fetches with, a fallback that fails every request, and the libcurl
 * client for builds outside the browser. The curl client passes jobs between two queues under one
 * mutex: Get fills waiting_, the worker thread fetches one job at a time and moves it to
 * answered_, and Deliver runs the callbacks on its caller's thread. Destroying the client raises a
 * stop flag that both the idle worker and a running transfer watch, then joins the thread.
 */
#include "platform/Http.h"

#include <algorithm>

#include "platform/Log.h"

namespace {
// Answers every request with a failure, on the next delivery.
class NoHttp : public HttpClient {
  public:
    void Get(const std::string& url, const HttpLimits&, Callback onDone) override {
        // The failure is queued, not reported here, to keep the promise that callbacks do not run
        // inside Get.
        waiting_.push_back({std::move(onDone), "no HTTP client to fetch " + url});
    }
    void Deliver() override {
        // The queue is emptied before any callback runs, so a callback may call Get; its answer
        // then waits for the next Deliver.
        auto due = std::move(waiting_);
        waiting_.clear();
        for (auto& [onDone, error] : due) onDone({false, "", error});
    }

  private:
    std::deque<std::pair<Callback, std::string>> waiting_;
};

// Not owned: whoever installs a client keeps it alive until another takes its place.
HttpClient* gInstalled = nullptr;

}  // namespace

HttpClient* Http::Install(HttpClient* client) {
    HttpClient* before = gInstalled;
    gInstalled = client;
    return before;
}

HttpClient& Http::Get() {
    static NoHttp none;
    return gInstalled ? *gInstalled : none;
}

// The browser build fetches through the browser (HttpFetch.cpp) and has no curl.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

namespace {
// What the curl callbacks share with Fetch; it lives on Fetch's stack for one transfer.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stopping = nullptr;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before the bytes are kept, so body does not grow past the limit: with 1048576
    // allowed and 1048000 held, a piece of 1000 is refused whole.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
}

// A nonzero answer makes curl abort. Curl also calls this while no data moves, so a stalled server
// does not hold up the destructor.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}
}  // namespace

CurlHttp::CurlHttp() {
    // Started in the body, when every member that Work uses has been built.
    worker_ = std::thread([this] { Work(); });
}

CurlHttp::~CurlHttp() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock although it is atomic; otherwise the worker could check it, miss the
        // wake-up and then sleep for good.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CurlHttp::Get(const std::string& url, const HttpLimits& limits, Callback onDone) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back({url, limits, std::move(onDone), {}});
    }
    wake_.notify_one();
}

void CurlHttp::Deliver() {
    std::deque<Job> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so the callbacks run without the lock and may call Get themselves.
        due.swap(answered_);
    }
    for (Job& job : due) job.onDone(std::move(job.result));
}

void CurlHttp::Work() {
    bool curlStarted = false;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // Stopping comes before waiting jobs, which are dropped unfetched.
            if (stopping_) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Only once there is something to fetch: starting curl starts its TLS library,
        // megabytes of memory that a run which never goes online should not hold.
        if (!curlStarted) curlStarted = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        // Runs without the lock, so Get and Deliver do not wait for the network.
        job.result = Fetch(job.url, job.limits);
        std::lock_guard<std::mutex> lock(mutex_);
        answered_.push_back(std::move(job));
    }
}

HttpResult CurlHttp::Fetch(const std::string& url, const HttpLimits& limits) {
    if (!IsHttpAddress(url)) return {false, "", "not an http or https address: " + url};
    CURL* curl = curl_easy_init();
    if (!curl) return {false, "", "cannot start a transfer"};
    Transfer t;
    t.maxBytes = limits.maxBytes;
    t.stopping = &stopping_;
    // Curl takes 0 as no limit of its own choosing here, so a tiny limit such as 0.0004 seconds is
    // raised to 1 millisecond.
    const long timeoutMs = std::max(1L, long(limits.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for its timeouts, which do not mix with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Turns a status of 400 or more into an error instead of a body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Refuses early when the server announces its size; Collect catches the rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Progress is not called unless this is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Tested first, because a refusal by Collect reaches code as a plain write error.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return {false, "", url + " is larger than " + std::to_string(limits.maxBytes) + " bytes"};
    if (code != CURLE_OK) return {false, "", url + ": " + curl_easy_strerror(code)};
    return {true, std::move(t.body), ""};
}
#endif
