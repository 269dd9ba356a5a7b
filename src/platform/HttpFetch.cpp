// The browser build's HTTP: the page's fetch through emscripten's fetch API.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/Address.h"
#include "platform/Http.h"

// Shared with the requests on their way, so an answer that comes after the client is gone
// finds it gone.
struct FetchHttp::Answers {
    // Cleared by the client's destructor; requests that finish later then drop their answers.
    bool open = true;
    std::deque<std::pair<Callback, HttpResult>> due;
};

namespace {
// Made by Get for one fetch and deleted by Answer, as the C interface carries only a bare pointer.
struct Request {
    std::shared_ptr<FetchHttp::Answers> answers;
    std::string url;
    size_t maxBytes;
    HttpClient::Callback onDone;
};

// Both outcomes end here, and this frees the fetch and its Request. A status outside 200 to 299 is
// a failure even if a body came: 404 gives "HTTP status 404", while 0 means no response at all.
void Answer(emscripten_fetch_t* fetch, bool arrived) {
    auto* request = static_cast<Request*>(fetch->userData);
    HttpResult result;
    const bool ok = arrived && fetch->status >= 200 && fetch->status < 300;
    if (!ok)
        result.error = request->url + ": " +
                       (fetch->status ? "HTTP status " + std::to_string(fetch->status)
                                      : std::string("no answer (network, timeout or refused)"));
    else if (size_t(fetch->numBytes) > request->maxBytes)
        result.error =
            request->url + " is larger than " + std::to_string(request->maxBytes) + " bytes";
    else
        result = {true, std::string(fetch->data, size_t(fetch->numBytes)), ""};
    // Closing frees the fetch's data, so it has to follow the copy of the body and the last look
    // at the status.
    emscripten_fetch_close(fetch);
    if (request->answers->open)
        request->answers->due.emplace_back(std::move(request->onDone), std::move(result));
    delete request;
}

void Succeeded(emscripten_fetch_t* fetch) {
    Answer(fetch, true);
}

void Failed(emscripten_fetch_t* fetch) {
    Answer(fetch, false);
}
}  // namespace

FetchHttp::FetchHttp() : answers_(std::make_shared<Answers>()) {}

FetchHttp::~FetchHttp() {
    // Requests under way are not cancelled; their shared pointers keep Answers alive until the
    // last one is done.
    answers_->open = false;
}

void FetchHttp::Get(const std::string& url, const HttpLimits& limits, Callback onDone) {
    if (!IsHttpAddress(url)) {
        // Queued like a real answer, so the callback still waits for Deliver.
        answers_->due.emplace_back(std::move(onDone),
                                   HttpResult{false, "", "not an http or https address: " + url});
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Without this flag the body would not be in fetch->data at the end.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // At least 1, since a timeout of 0 would mean none.
    attr.timeoutMSecs = unsigned(std::max(1.0, limits.timeoutSeconds * 1000));
    attr.onsuccess = Succeeded;
    attr.onerror = Failed;
    attr.userData = new Request{answers_, url, limits.maxBytes, std::move(onDone)};
    emscripten_fetch(&attr, url.c_str());
}

void FetchHttp::Deliver() {
    // Taken out first, so a callback may call Get and add to the queue without disturbing this
    // loop.
    auto due = std::move(answers_->due);
    answers_->due.clear();
    for (auto& [onDone, result] : due) onDone(std::move(result));
}
#endif
