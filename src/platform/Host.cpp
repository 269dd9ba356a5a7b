/*
 * Gives each Host call its browser form, mostly a call into the page, and its desktop form, mostly
 * nothing.
 */
#include "platform/Host.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// From web/library.js.
extern "C" void page_sync_files();
extern "C" void page_publish_status(const char* json);
extern "C" int page_covered();
extern "C" void page_limit_pixels(int pixels);

namespace {
// Emscripten takes a plain function pointer and RunFrames' stack is unwound, so the callable is
// kept here for BrowserFrame.
std::function<bool()> gFrame;

void BrowserFrame() {
    if (!gFrame()) emscripten_cancel_main_loop();
}
}  // namespace

void Host::RunFrames(std::function<bool()> frame, std::function<void()>) {
    gFrame = std::move(frame);
    // 0 fps: on the browser's animation frames; true: the caller does not go on.
    emscripten_set_main_loop(BrowserFrame, 0, true);
}

bool Host::InBrowser() {
    return true;
}

void Host::SaveWritten() {
    page_sync_files();
}

void Host::PublishStatus(const std::string& json) {
    page_publish_status(json.c_str());
}

bool Host::PageCovered() {
    return page_covered() != 0;
}

void Host::LimitPagePixels(int pixels) {
    page_limit_pixels(pixels);
}

#else

// The last frame, the one that returns false, is not followed by betweenFrames. It may be empty,
// and calling an empty std::function throws.
void Host::RunFrames(std::function<bool()> frame, std::function<void()> betweenFrames) {
    while (frame())
        if (betweenFrames) betweenFrames();
}

bool Host::InBrowser() {
    return false;
}

void Host::SaveWritten() {}

void Host::PublishStatus(const std::string&) {}

bool Host::PageCovered() {
    return false;
}

void Host::LimitPagePixels(int) {}

#endif
