#include "platform/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/AssetJson.h"
#include "platform/Audio.h"
#include "platform/EngineImpl.h"
#include "platform/Graphics.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Transform.h"

namespace {
// The keys the game listens to; false for any other.
bool KeyOf(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        default:
            return false;
    }
}

// The game reads no typed text, yet X11's input method, opened as the video starts, parses
// the locale's whole compose table first: some 15 ms of every start on a Linux desktop. While
// the video starts it is shown an empty one; the variable is put back afterwards, so that
// what the game opens (a browser, for a link) keeps the player's own.
class NoComposeTable {
  public:
    NoComposeTable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        if (const char* own = std::getenv(kName)) own_ = own;
        setenv(kName, "/dev/null", 1);
#endif
    }
    ~NoComposeTable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        if (own_)
            setenv(kName, own_->c_str(), 1);
        else
            unsetenv(kName);
#endif
    }
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

  private:
    static constexpr const char* kName = "XCOMPOSEFILE";
    std::optional<std::string> own_;
};
}  // namespace

void Engine::Impl::UpdateScreenSize() {
    int w = heldWidth, h = heldHeight;
    if (w <= 0) SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w > 0 && h > 0) {
        // A new size is no zoom: its pictures are made at once.
        if (w != Screen::width || h != Screen::height) settledPpu = 0;
        Screen::width = w;
        Screen::height = h;
    }
}

// Every texture belongs to the renderer that made it, and the last frame's draws name them.
void Engine::Impl::DropTextures() {
    for (auto& [k, t] : textures)
        if (t.texture) DestroyTexture(t.texture);
    for (auto& [k, t] : panels) DestroyTexture(t.texture);
    for (auto& [k, t] : texts)
        if (t.texture) DestroyTexture(t.texture);
    textures.clear();
    panels.clear();
    texts.clear();
    ForgetTurns();
    drawn.Clear();
    shown.Clear();
    listedInputs.reset();
    redraw = true;
}

bool Engine::Impl::MakeHeadlessFrame(int width, int height) {
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* drawer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (!drawer) {
        if (frame) SDL_FreeSurface(frame);
        return false;
    }
    if (renderer) {
        DropTextures();
        SDL_DestroyRenderer(renderer);
    }
    if (surface) SDL_FreeSurface(surface);
    surface = frame;
    renderer = drawer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    UpdateScreenSize();
    return true;
}

// This frame's draws, in `drawn`.
void Engine::Impl::ListFrame(World& world) {
    Camera* cam = Camera::main();
    drawn.Clear();
    drawn.clear = ToSdl(cam ? cam->background : Color{0, 0, 0, 1});
    drawn.clear.a = 255;
    listClip = {};
    // A menu scene may have nothing but a canvas.
    if (cam) {
        const Vec3 at = cam->transform().position();
        cam->transform().SetPosition(at + cam->viewOffset);
        DrawWorld(world, *cam);
        cam->transform().SetPosition(at);
    }
    DrawCanvases(world);
}

Engine::Engine() : impl_(std::make_unique<Impl>()) {}
Engine::~Engine() {
    Shutdown();
}

bool Engine::Init(const EngineConfig& config) {
    Impl& m = *impl_;
    m.headless = config.headless;
    if (config.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The software renderer draws into the window's own memory: shown through a GL texture
    // on a machine without a GPU, every present would cost a second software rasteriser.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Touches arrive as touches and mouse clicks as clicks: no synthetic duplicates.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::optional<NoComposeTable> noCompose;
    if (!config.headless) noCompose.emplace();
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    noCompose.reset();
    if (!started) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    // Headless runs play no sound: opening a device would only cost time at start and exit.
    if (!config.headless) Audio::OpenInBackground();

    if (config.headless) {
        m.MakeHeadlessFrame(config.width, config.height);
    } else {
        m.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, config.width, config.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m.window) {
            Log::Error(std::string("Cannot open a window: ") + SDL_GetError() +
                       " (use --headless on a machine without a display)");
            return false;
        }
        m.renderer =
            SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m.renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    m.softwareRenderer =
        SDL_GetRendererInfo(m.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    m.UpdateScreenSize();
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888})
        if (SDL_PixelFormat* held = SDL_AllocFormat(format)) m.rasterFormats.push_back(held);

    m.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    m.fontPath = AssetJson::Load("config/fonts.json").value("default", m.fontPath);
    return true;
}

int Engine::LargestTexture() const {
    SDL_RendererInfo info{};
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return 0;
    // The software renderer names no limit, yet its triangle filler faults on text quads
    // of a 6500-pixel frame; 4096 is what it draws safely, and what small phone GPUs allow.
    const int limit = std::min(info.max_texture_width, info.max_texture_height);
    return limit > 0 ? limit : 4096;
}

void Engine::KeepPicturesIn(const std::string& dir, uintmax_t budgetBytes) {
    impl_->pictureCache = PictureCache(dir, budgetBytes);
}

void Engine::Shutdown() {
    Impl& m = *impl_;
    if (!m.renderer && !m.window && !m.surface) return;
    m.ForgetMaking();
    m.DropTextures();
    for (auto& [px, f] : m.fonts)
        if (f) TTF_CloseFont(f);
    m.fonts.clear();
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.surface) SDL_FreeSurface(m.surface);
    if (m.window) SDL_DestroyWindow(m.window);
    for (SDL_PixelFormat* held : m.rasterFormats) SDL_FreeFormat(held);
    m.rasterFormats.clear();
    m.renderer = nullptr;
    m.surface = nullptr;
    m.window = nullptr;
    Audio::Close();
    Haptics::Shutdown();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

bool Engine::PumpEvents() {
    Impl& m = *impl_;
    // Taking the device loads the sounds: that waits until the first frame is on the screen.
    if (m.presented) Audio::FinishOpening(false);
    float scaleX = 1, scaleY = 1;
    if (m.window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m.window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            scaleX = float(Screen::width) / ww;
            scaleY = float(Screen::height) / wh;
        }
    }
    m.focus.BeginPump();
    SDL_Event e;
    bool running = !Input::quitRequested();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::PointerDown({e.button.x * scaleX, e.button.y * scaleY});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::PointerUp({e.button.x * scaleX, e.button.y * scaleY});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && Input::touchCount() == 0)
                    Input::PointerMove({e.motion.x * scaleX, e.motion.y * scaleY});
                break;
            case SDL_FINGERDOWN:
                Input::TouchDown(int(e.tfinger.fingerId),
                                 {e.tfinger.x * Screen::width, e.tfinger.y * Screen::height});
                break;
            case SDL_FINGERMOTION:
                Input::TouchMove(int(e.tfinger.fingerId),
                                 {e.tfinger.x * Screen::width, e.tfinger.y * Screen::height});
                break;
            case SDL_FINGERUP:
                Input::TouchUp(int(e.tfinger.fingerId),
                               {e.tfinger.x * Screen::width, e.tfinger.y * Screen::height});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (Key key; !e.key.repeat && KeyOf(e.key.keysym.sym, key)) {
                    if (e.type == SDL_KEYDOWN)
                        Input::KeyDown(key);
                    else
                        Input::KeyUp(key);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                m.focus.Leave();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                m.focus.Return();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        m.focus.Leave();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        m.focus.Return();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        m.UpdateScreenSize();
                        m.redraw = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        m.redraw = true;
                        break;
                }
                break;
        }
    }
    return running;
}

bool Engine::inBackground() const {
    return impl_->focus.inBackground();
}

bool Engine::takeFocusChange() {
    return impl_->focus.takeChange();
}

void FocusState::BeginPump() {
    leftThisPump_ = false;
    if (returnDue_) {
        returnDue_ = false;
        Return();
    }
}

void FocusState::Leave() {
    background_ = changed_ = leftThisPump_ = true;
    returnDue_ = false;
}

void FocusState::Return() {
    if (leftThisPump_) {
        returnDue_ = true;
        return;
    }
    background_ = false;
    changed_ = true;
}

bool FocusState::takeChange() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

bool Engine::Render(World& world, bool waitForPictures) {
    Impl& m = *impl_;
    if (!m.renderer) return false;
    if (!m.FrameMayHaveChanged(world)) {
        // The list would be the one on the screen: drawn again only where the window lost it.
        if (!m.redraw) return false;
        m.Execute(m.shown, false);
        m.redraw = false;
        return true;
    }
    ++m.frame;
    m.waitForPictures = waitForPictures;
    m.FinishPictures(Impl::Take::Ready);
    m.ListFrame(world);
    // The frame waited for its new large pictures: list it again with them in.
    if (m.FinishPictures(waitForPictures ? Impl::Take::All : Impl::Take::Waited))
        m.ListFrame(world);
    m.waitForPictures = true;
    if (m.presented && !m.prepared && m.making.empty()) m.PrepareSimilarPictures();
    m.NoteListed(world);
    if (m.frame % 60 == 0) {
        m.ForgetUnused(m.texts, 120);
        m.ForgetUnused(m.panels, 120);
        // Pictures cost a rasterisation to make again: they stay longer.
        m.ForgetUnused(m.textures, 1800);
    }
    if (m.frame % 4 == 0) m.ForgetUnusedTurns();
    if (!m.redraw && m.drawn == m.shown) return false;
    m.Execute(m.drawn, false);
    std::swap(m.drawn, m.shown);
    m.redraw = false;
    return true;
}

uint64_t Engine::framesListed() const {
    return impl_->frame;
}

bool Engine::PicturesPending() const {
    return !impl_->making.empty();
}

void Engine::SetFastPaths(bool on) {
    impl_->fastPaths = on;
}

void Engine::SetOwnBlitter(bool on) {
    impl_->ownBlitter = on;
    impl_->redraw = true;
}

void Engine::ReplayAsBlits() {
    Impl& m = *impl_;
    if (!m.renderer) return;
    m.Execute(m.shown, true);
    m.redraw = true;
}

void Engine::Resize(int width, int height) {
    Impl& m = *impl_;
    if (width <= 0 || height <= 0) return;
    if (m.window)
        SDL_SetWindowSize(m.window, width, height);
    else if (width != Screen::width || height != Screen::height)
        m.MakeHeadlessFrame(width, height);
}

void Engine::HoldScreenSize(int width, int height) {
    Impl& m = *impl_;
    if (!m.window) return Resize(width, height);
    m.heldWidth = std::max(0, width);
    m.heldHeight = std::max(0, height);
    SDL_RenderSetLogicalSize(m.renderer, m.heldWidth, m.heldHeight);
    m.UpdateScreenSize();
    m.redraw = true;
}

bool Engine::ReadFrame(std::vector<uint32_t>& pixels) {
    Impl& m = *impl_;
    // A held size is drawn scaled into the window: no pixels of its own to read.
    if (!m.renderer || m.heldWidth > 0) return false;
    pixels.resize(size_t(Screen::width) * size_t(Screen::height));
    return SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                Screen::width * 4) == 0;
}

void Engine::Present() {
    if (!impl_->window || !impl_->renderer) return;
    SDL_RenderPresent(impl_->renderer);
    impl_->presented = true;
}

bool Engine::ReadPixel(int x, int y, Color& out) {
    Impl& m = *impl_;
    if (!m.renderer || m.heldWidth > 0 || x < 0 || y < 0 || x >= Screen::width ||
        y >= Screen::height)
        return false;
    SDL_Rect r{x, y, 1, 1};
    Uint32 p = 0;
    if (SDL_RenderReadPixels(m.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, sizeof p) != 0)
        return false;
    auto channel = [p](int shift) { return float((p >> shift) & 0xff) / 255.f; };
    out = {channel(16), channel(8), channel(0), channel(24)};
    return true;
}

namespace {
#ifndef __EMSCRIPTEN__
// Rows of 8-bit RGB into an open PNG writer; false if libpng gave up on the way.
bool WriteRows(png_structp png, png_infop info, const SDL_Surface& rgb) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(rgb.w), png_uint_32(rgb.h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < rgb.h; ++y)
        png_write_row(png,
                      static_cast<png_const_bytep>(rgb.pixels) + size_t(y) * size_t(rgb.pitch));
    png_write_end(png, nullptr);
    return true;
}
#endif

// A screenshot is a tool's picture, not an archive: written with zlib's fastest level and one
// cheap filter, it saves several times faster than with the image library's own settings.
bool SavePng(const SDL_Surface& rgb, const std::string& path) {
#ifdef __EMSCRIPTEN__
    return IMG_SavePNG(const_cast<SDL_Surface*>(&rgb), path.c_str()) == 0;
#else
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info) {
        png_init_io(png, file);
        ok = WriteRows(png, info, rgb);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
#endif
}
}  // namespace

bool Engine::SaveScreenshot(const std::string& path) {
    Impl& m = *impl_;
    if (!m.renderer) return false;
    // A window's renderer may have let go of a frame it presented: draw the shown one again.
    if (m.window) m.Execute(m.shown, false);
    // A held size is shown scaled: the shot is the whole window as it shows it.
    int w = Screen::width, h = Screen::height;
    if (m.heldWidth > 0) {
        SDL_RenderSetLogicalSize(m.renderer, 0, 0);
        SDL_GetRendererOutputSize(m.renderer, &w, &h);
    }
    // Read in the PNG's own byte order, so that saving it makes no converted copy; the frame
    // is opaque, so it keeps no alpha.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = shot &&
              SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                   shot->pitch) == 0 &&
              SavePng(*shot, path);
    if (m.heldWidth > 0) SDL_RenderSetLogicalSize(m.renderer, m.heldWidth, m.heldHeight);
    if (!ok) Log::Error("Cannot save screenshot " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

double Engine::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Engine::WaitForEvent(double seconds) {
    if (seconds <= 0) return;
    // Rounded up: a wait cut short of the step comes straight back to wait again, and a
    // wait under a millisecond skipped would spin until the step is due.
    SDL_WaitEventTimeout(nullptr, int(std::ceil(seconds * 1000)));
}

std::string Engine::DefaultDataDir() {
    char* pref = SDL_GetPrefPath("SpearStudio", "SpearRagdoll");
    std::string dir = pref ? pref : "./data/";
    SDL_free(pref);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}
