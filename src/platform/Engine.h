// The window (or an off-screen surface when headless), the frame clock, event pumping and
// drawing of the world. main() sets it up, then steps the world and renders it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PictureCache.h"

class World;
struct Color;
struct Sprite;

struct EngineConfig {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "Spear Ragdoll";
};

// Whether the game is in front, from the window's leave and return events in the order they
// come. A return in the same pump as a leave waits for the next pump, so the game hears of
// every leave (a browser hands over a hidden tab's leave and return together).
class FocusState {
  public:
    void BeginPump();
    void Leave();
    void Return();
    bool inBackground() const { return background_; }
    // True once after each leave and each return.
    bool takeChange();

  private:
    bool background_ = false;
    bool changed_ = false;
    bool leftThisPump_ = false;
    bool returnDue_ = false;
};

class Engine {
  public:
    Engine();
    ~Engine();
    // False (with the reason in the log) when SDL or the window cannot start.
    bool Init(const EngineConfig& config);
    void Shutdown();
    // Large rasterised pictures are kept in this folder between runs (by default nowhere),
    // those used longest ago going once they take more than `budgetBytes`.
    void KeepPicturesIn(const std::string& dir,
                        uintmax_t budgetBytes = PictureCache::kDefaultBudget);
    // The widest and tallest texture the renderer takes, in pixels (after Init).
    int LargestTexture() const;

    // The screen becomes width x height: a window is resized as a player's drag would, a
    // headless frame is made anew at that size.
    void Resize(int width, int height);
    // A replay's screen: the game sees this size whatever the window's own, which shows it
    // scaled to fit; a headless frame takes the size. 0 x 0: a window's own size again.
    void HoldScreenSize(int width, int height);
    // Hands window and touch events to Input; false once the player closed the window.
    bool PumpEvents();
    // True while the window is in the background or lost focus (the game pauses).
    bool inBackground() const;
    bool takeFocusChange();
    // Draws the world unless it would look exactly as the frame on the screen already does;
    // true when it drew (only then is there anything new to present). A frame that does not
    // wait for pictures shows a preview of each screen-wide picture still being rasterised
    // (a first start's scenery), and the frames after it take up each one once it is made.
    bool Render(World& world, bool waitForPictures = true);
    // True while a frame drawn showed previews, or pictures are still being made for it.
    bool PicturesPending() const;
    // Frames listed so far: a frame is listed only when something it is drawn from may have
    // changed since the last one.
    uint64_t framesListed() const;
    // Upright pictures, texts, panels and dims are blitted (the default). Off, every one goes
    // through triangles as a turned picture does: the reference the blits are checked against.
    void SetFastPaths(bool on);
    // With the software renderer, pictures copied at their own size go through the engine's
    // own blitter (the default), which draws the same pixels as SDL's; off, through SDL's.
    void SetOwnBlitter(bool on);
    // Draws the last rendered frame again as plain blits of the same pictures at the same
    // places, each at its own size (benchmarks: what the pixels alone cost).
    void ReplayAsBlits();
    // The last rendered frame, row by row, as 0xAARRGGBB.
    bool ReadFrame(std::vector<uint32_t>& pixels);
    void Present();
    bool SaveScreenshot(const std::string& path);
    // The colour of one pixel of the last rendered frame (tests and tools); false outside it.
    bool ReadPixel(int x, int y, Color& out);
    // Rasterises a sprite's preview (see PicturePreview) into the file at `path`.
    static bool SavePreview(const Sprite& sprite, const std::string& path);
    // Seconds on a steady clock.
    static double Now();
    // Returns at the next window or touch event, or after `seconds` at the latest.
    void WaitForEvent(double seconds);
    // The user's data folder (created if needed).
    static std::string DefaultDataDir();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
