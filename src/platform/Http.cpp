/*
 * Runs web requests off the game thread and hands their answers back in Deliver. In CurlHttp, Get
 * queues a Job in waiting_; the worker in Work takes it, runs Fetch and Perform, and queues it in
 * answered_, where Deliver picks it up. Both queues are shared under mutex_. With one worker,
 * answers come in the order of the requests. Without an installed client, Http::Get falls back to
 * NoHttp, kept in the current EngineContext.
 */
#include "platform/Http.h"

#include <algorithm>
#include <utility>

#include "platform/EngineContext.h"
#include "platform/Log.h"

namespace {
// Answers every request with a failure, on the next delivery.
class NoHttp : public HttpClient {
  public:
    void Get(const std::string& url, const HttpLimits&, Callback onDone) override {
        waiting_.push_back({std::move(onDone), "no HTTP client to fetch " + url});
    }
    void Deliver() override {
        // Taking the list out first lets a callback call Get again: the new request lands in
        // waiting_ for the next Deliver, not in the list being walked.
        auto due = std::move(waiting_);
        waiting_.clear();
        for (auto& [onDone, error] : due) onDone({false, "", error});
    }

  private:
    std::deque<std::pair<Callback, std::string>> waiting_;
};

}  // namespace

HttpClient* Http::Install(HttpClient* client) {
    return std::exchange(EngineContext::Current().services.http, client);
}

HttpClient& Http::Get() {
    EngineContext& context = EngineContext::Current();
    if (HttpClient* installed = context.services.http) return *installed;
    // Its failures wait for the next delivery, which must be this context's.
    return context.kept.Get<NoHttp>();
}

// The browser build fetches through the browser (HttpFetch.cpp) and has no curl.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

namespace {
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so body never outgrows maxBytes. With a limit of 1048576 and
    // 1040000 bytes held, a chunk of 16384 would make 1056384, so none of it is kept.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
}
}  // namespace

CurlHttp::CurlHttp() {
    worker_ = std::thread([this] { Work(); });
}

CurlHttp::~CurlHttp() {
    {
        // The lock keeps the worker from missing the flag between testing its wait condition and
        // falling asleep, and keeps Work from cleaning up multi_ while it is being woken here.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // A transfer waiting on a silent server wakes now, not at its next poll.
        if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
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
        due.swap(answered_);
    }
    // Runs without the lock, because a callback may call Get, which locks the same mutex.
    for (Job& job : due) job.onDone(std::move(job.result));
}

void CurlHttp::Work() {
    bool curlStarted = false;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // Stopping wins over queued jobs: requests still waiting are dropped without a
            // callback.
            if (stopping_) {
                if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
                multi_ = nullptr;
                return;
            }
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Only once there is something to fetch: starting curl starts its TLS library,
        // megabytes of memory that a run which never goes online should not hold.
        if (!curlStarted) {
            // A failed start is tried again with the next job. While multi_ is null, Fetch answers
            // with an error.
            curlStarted = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
            std::lock_guard<std::mutex> lock(mutex_);
            if (curlStarted) multi_ = curl_multi_init();
        }
        job.result = Fetch(job.url, job.limits);
        std::lock_guard<std::mutex> lock(mutex_);
        answered_.push_back(std::move(job));
    }
}

// Runs the transfer until it ends, or until the client stops (woken at once by the
// destructor, however quiet the server is).
int CurlHttp::Perform(void* multiHandle, void* easyHandle) {
    CURLM* multi = static_cast<CURLM*>(multiHandle);
    CURL* curl = static_cast<CURL*>(easyHandle);
    curl_multi_add_handle(multi, curl);
    // This value stays when stopping_ ends the loop, and Fetch reports it as stopped.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; !stopping_;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE && m->easy_handle == curl) code = m->data.result;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_remove_handle(multi, curl);
    return code;
}

HttpResult CurlHttp::Fetch(const std::string& url, const HttpLimits& limits) {
    if (!IsHttpAddress(url)) return {false, "", "not an http or https address: " + url};
    CURLM* multi = static_cast<CURLM*>(multi_);
    CURL* curl = multi ? curl_easy_init() : nullptr;
    if (!curl) return {false, "", "cannot start a transfer"};
    Transfer t;
    t.maxBytes = limits.maxBytes;
    // curl takes a timeout of 0 as no limit, so a tiny one is raised: 0.0004 seconds gives 0.4,
    // cut to 0, then 1 ms.
    const long timeoutMs = std::max(1L, long(limits.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Turns an HTTP status of 400 or above into an error, so an error page is not returned as a
    // good body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Ends early when the server announces too large a size; Collect catches a body whose size was
    // not announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    const CURLcode code = CURLcode(Perform(multi, curl));
    curl_easy_cleanup(curl);
    if (code == CURLE_ABORTED_BY_CALLBACK) return {false, "", url + ": stopped"};
    // Tested before the general error below, since a transfer cut short by Collect also ends with
    // a code other than CURLE_OK.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return {false, "", url + " is larger than " + std::to_string(limits.maxBytes) + " bytes"};
    if (code != CURLE_OK) return {false, "", url + ": " + curl_easy_strerror(code)};
    return {true, std::move(t.body), ""};
}
#endif
