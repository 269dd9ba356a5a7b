// The window (or an off-screen surface when headless), the frame clock, event pumping and
// drawing of the world. main() sets it up, then steps the world and renders it.
#pragma once

#include <memory>
#include <string>

class World;
struct Color;

struct EngineConfig {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "Spear Ragdoll";
};

class Engine {
  public:
    Engine();
    ~Engine();
    // False (with the reason in the log) when SDL or the window cannot start.
    bool Init(const EngineConfig& config);
    void Shutdown();
    // The widest and tallest texture the renderer takes, in pixels (after Init).
    int LargestTexture() const;

    // Hands window and touch events to Input; false once the player closed the window.
    bool PumpEvents();
    // True while the window is in the background or lost focus (the game pauses).
    bool inBackground() const;
    bool takeFocusChange();
    void Render(World& world);
    void Present();
    bool SaveScreenshot(const std::string& path);
    // The colour of one pixel of the last rendered frame (tests and tools); false outside it.
    bool ReadPixel(int x, int y, Color& out);
    // Seconds on a steady clock, and a sleep for pacing real-time play.
    static double Now();
    static void Sleep(double seconds);
    // The user's data folder (created if needed).
    static std::string DefaultDataDir();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
