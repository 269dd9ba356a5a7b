// What the game asks of the system around it where a desktop window and a browser page
// differ: who drives the frames, when saved files are safe, and what a page can read.
#pragma once

#include <functional>
#include <string>

namespace Host {

// Calls frame once per shown frame until it returns false. On the desktop this loops,
// calling betweenFrames after each frame (to wait for the next), and returns. In the browser
// the page's animation frames call frame (the browser paces them), and this never returns:
// what the frames use must not live on the caller's stack.
void RunFrames(std::function<bool()> frame, std::function<void()> betweenFrames = {});

// True in a browser page.
bool InBrowser();

// Called after the save file changed: the browser copies the data folder to its lasting
// storage soon after, once for all the changes of a frame (the desktop writes its files at
// once).
void SaveWritten();

// True while the page covers the game (a phone held upright is asked to turn sideways):
// nothing should move behind the cover. Never on the desktop.
bool PageCovered();

// The page draws at most this many pixels, at the device's pixel ratio or less (never below
// one pixel per page pixel), and the browser scales the frame up to the screen. Before the
// window opens. Only the browser has a page.
void LimitPagePixels(int pixels);

// Hands the page a JSON text describing what the game shows, for scripts that drive the page.
// Only the browser has a page.
void PublishStatus(const std::string& json);

}  // namespace Host
