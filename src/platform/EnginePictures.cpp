#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Assets.h"
#include "platform/EngineImpl.h"
#include "platform/Log.h"
#include "platform/PicturePreview.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
// Large pictures are rasterised on workers, side by side; a browser page, built without
// threads, makes them one after another when the frame asks for them.
#ifdef __EMSCRIPTEN__
constexpr std::launch kPictureWorkers = std::launch::deferred;
#else
constexpr std::launch kPictureWorkers = std::launch::async;
#endif

// A whole SVG ends with its closing tag (and perhaps blank space).
bool EndsWithClosingSvg(std::string_view svg) {
    const size_t end = svg.find_last_not_of(" \t\r\n");
    return end != std::string_view::npos && end + 1 >= 6 && svg.substr(end + 1 - 6, 6) == "</svg>";
}
// A number attribute of the SVG's root element (`width="110"`); false when it has none.
bool RootAttribute(std::string_view svg, std::string_view name, float& value) {
    const size_t root = svg.find("<svg");
    const size_t end = svg.find('>', root);
    if (root == std::string_view::npos || end == std::string_view::npos) return false;
    const std::string_view tag = svg.substr(root, end - root);
    const std::string key = " " + std::string(name) + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string_view::npos) return false;
    const std::string number(tag.substr(at + key.size(), 32));
    char* stop = nullptr;
    value = std::strtof(number.c_str(), &stop);
    return stop != number.c_str() && value > 0;
}
}  // namespace

// The picture at exactly width x height pixels, in the frame's own pixel format so that
// a copy is a plain blended blit. A large SVG not kept from before is rasterised on a
// worker: null until FinishPictures() has it, which the frame waits for.
SDL_Texture* Engine::Impl::SpriteTexture(const Sprite& sprite, int width, int height,
                                         bool mirrored) {
    TextureKey key{&sprite, width, height, mirrored};
    auto it = textures.find(key);
    if (it != textures.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    if (making.count(key)) return nullptr;
    // A downloaded picture is named by its sprite, a file of the game by its path.
    if (sprite.picture) {
        SDL_Surface* argb = ToArgb(Decode(*sprite.picture));
        if (argb && mirrored) Mirror(*argb);
        return Adopt(key, argb, sprite.file);
    }
    const std::string path = Assets::Path("sprites/" + sprite.file + ".svg");
    std::string svg = ReadSvg(sprite, path);
    if (!svg.empty() && PictureCache::WorthKeeping(width, height)) {
        MakeLarge(key, std::move(svg));
        it = textures.find(key);
        return it != textures.end() ? it->second.texture : nullptr;
    }
    SDL_Surface* argb = svg.empty() ? nullptr : RasteriseSvg(svg, width, height);
    if (argb && mirrored) Mirror(*argb);
    return Adopt(key, argb, path);
}

// Sets a worker on a large picture. A frame that does not wait for it shows the picture's
// preview meanwhile, unless the picture is kept in the data folder: reading it back is quicker.
void Engine::Impl::MakeLarge(const TextureKey& key, std::string svg) {
    const bool kept = pictureCache.Has(svg, key.width, key.height);
    SDL_Texture* preview = nullptr;
    if (!waitForPictures && !kept) preview = Preview(key, svg);
    if (preview) textures[key] = {preview, frame};
    const bool behindTheFrame = preview != nullptr;
    making.emplace(
        key, MakingPicture{std::async(kPictureWorkers, RasteriseLarge, pictureCache, std::move(svg),
                                      key, behindTheFrame, softwareRenderer),
                           !behindTheFrame});
}

// The picture's preview stretched to its size, straight into the texture's own pixels; null
// when it has none made from these SVG bytes. Shown for a few frames only, it is drawn by
// the renderer's own blits, not kept for the engine's.
SDL_Texture* Engine::Impl::Preview(const TextureKey& key, std::string_view svg) {
    const std::string file = Assets::Path(PicturePreview::File(*key.sprite, svg));
    SDL_Surface* small = ToArgb(IMG_Load(file.c_str()));
    if (!small) return nullptr;
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, key.width, key.height);
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Surface* big = tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0
                           ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, key.width, key.height, 32,
                                                                pitch, SDL_PIXELFORMAT_ARGB8888)
                           : nullptr;
    const bool stretched = big && SDL_SoftStretchLinear(small, nullptr, big, nullptr) == 0;
    if (stretched && key.mirrored) Mirror(*big);
    if (big) SDL_FreeSurface(big);
    if (pixels) SDL_UnlockTexture(tex);
    SDL_FreeSurface(small);
    if (!stretched) {
        if (tex) SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

// The bytes of a sprite's SVG; empty when there is none or it is cut short.
std::string Engine::Impl::ReadSvg(const Sprite& sprite, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!svg.empty() && !EndsWithClosingSvg(svg)) {
        // The rasteriser draws whatever it parsed of a cut file: refuse it by name instead.
        if (missingFiles.insert(sprite.file).second)
            Log::Error("Cannot load picture " + path +
                       ": the file is cut short (it does not end with </svg>)");
        return {};
    }
    return svg;
}

// Runs on a worker: touches nothing of the engine, only the SVG's bytes and the folder's
// own file for them. Behind a frame already shown (its preview drawn), it gives way to the
// game's own thread, so that on a phone's few cores the frames that follow keep their time.
MadePicture Engine::Impl::RasteriseLarge(PictureCache cache, std::string svg, TextureKey key,
                                         bool behindTheFrame, bool cutIntoRuns) {
    MadePicture made;
    // Cut into runs, a kept picture is read straight into the pixels the blitter keeps.
    if (cutIntoRuns &&
        cache.Read(svg, key.width, key.height, made.cut.pixels, made.cut.width, made.cut.height)) {
        if (key.mirrored)
            for (int y = 0; y < made.cut.height; ++y) {
                const auto row = made.cut.pixels.begin() + ptrdiff_t(y) * made.cut.width;
                std::reverse(row, row + made.cut.width);
            }
        CutIntoRuns(made.cut);
    } else {
        made.argb = cache.Find(svg, key.width, key.height);
    }
    if (!made.argb && made.cut.pixels.empty()) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        if (behindTheFrame) setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#else
        (void)behindTheFrame;
#endif
        made.argb = RasteriseSvg(svg, key.width, key.height);
        if (made.argb) cache.Keep(svg, key.width, key.height, *made.argb);
    }
    if (made.argb && key.mirrored) Mirror(*made.argb);
    // The frame waiting for it has the rest of its work to do meanwhile.
    if (made.argb && cutIntoRuns)
        made.cut = CutIntoRuns(made.argb->pixels, made.argb->pitch, made.argb->w, made.argb->h);
    // SDL frees a thread's error message only for threads it made.
    if constexpr (kPictureWorkers == std::launch::async) SDL_TLSCleanup();
    return made;
}

// The rasteriser keeps no state between calls, so workers may run it side by side. It keeps
// the drawing's proportions and fits it inside the size asked for, a pixel or more short on
// one side when the sprite's size is rounded off the drawing's: such a picture would be
// stretched on every copy. It is asked for a size that covers the box instead, and the copy
// leaves out what lies past it.
SDL_Surface* Engine::Impl::RasteriseSvg(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    if (float w = 0, h = 0; RootAttribute(svg, "width", w) && RootAttribute(svg, "height", h)) {
        const float scale = std::max(width / w, height / h);
        width = std::max(width, int(std::ceil(w * scale - 1e-3f)));
        height = std::max(height, int(std::ceil(h * scale - 1e-3f)));
    }
    SDL_Surface* img = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return ToArgb(img);
}

bool Engine::SavePreview(const Sprite& sprite, const std::string& path) {
    std::ifstream in(Assets::Path("sprites/" + sprite.file + ".svg"), std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SDL_Surface* preview = svg.empty() ? nullptr
                                       : Impl::RasteriseSvg(svg, PicturePreview::Width(sprite),
                                                            PicturePreview::Height(sprite));
    const bool saved = preview && IMG_SavePNG(preview, path.c_str()) == 0;
    if (preview) SDL_FreeSurface(preview);
    return saved;
}

bool Engine::Impl::FinishPictures(Take take) {
    bool took = false;
    // Without workers (a browser page) a frame that does not wait makes one picture itself.
    bool oneMade = false;
    for (auto it = making.begin(); it != making.end();) {
        std::future<MadePicture>& picture = it->second.picture;
        if (take != Take::All && !it->second.waitFor) {
            const std::future_status status = take == Take::Ready
                                                  ? picture.wait_for(std::chrono::seconds(0))
                                                  : std::future_status::timeout;
            const bool madeHere = status == std::future_status::deferred && !oneMade;
            if (status != std::future_status::ready && !madeHere) {
                ++it;
                continue;
            }
            oneMade = oneMade || madeHere;
        }
        MadePicture made = picture.get();
        Adopt(it->first, made.argb, Assets::Path("sprites/" + it->first.sprite->file + ".svg"),
              &made.cut);
        it = making.erase(it);
        took = true;
    }
    if (took && making.empty()) pictureCache.Prune();
    return took;
}

void Engine::Impl::PrepareSimilarPictures() {
    prepared = true;
    if constexpr (kPictureWorkers != std::launch::async) return;
    struct Order {
        std::string svg;
        int width, height;
    };
    std::vector<Order> orders;
    std::unordered_set<std::string> asked;
    const std::vector<const Sprite*> listed = PicturePreview::Listed();
    for (const auto& [key, made] : textures) {
        if (!made.texture || key.sprite->picture ||
            !PictureCache::WorthKeeping(key.width, key.height))
            continue;
        for (const Sprite* other : listed) {
            if (other == key.sprite || other->size != key.sprite->size) continue;
            const std::string path = Assets::Path("sprites/" + other->file + ".svg");
            std::string svg = ReadSvg(*other, path);
            const std::string order =
                other->file + "@" + std::to_string(key.width) + "x" + std::to_string(key.height);
            if (svg.empty() || pictureCache.Has(svg, key.width, key.height) ||
                !asked.insert(order).second)
                continue;
            orders.push_back({std::move(svg), key.width, key.height});
        }
    }
    if (orders.empty()) return;
    preparing = std::async(std::launch::async, [cache = pictureCache, orders = std::move(orders),
                                                &stop = stopPreparing] {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
        for (const Order& o : orders) {
            if (stop) break;
            if (SDL_Surface* argb = RasteriseSvg(o.svg, o.width, o.height)) {
                cache.Keep(o.svg, o.width, o.height, *argb);
                SDL_FreeSurface(argb);
            }
        }
        SDL_TLSCleanup();
    });
}

// Lets the workers finish and frees what they made: nothing is left running at the end.
void Engine::Impl::ForgetMaking() {
    stopPreparing = true;
    if (preparing.valid()) preparing.wait();
    for (auto& [key, made] : making)
        if (SDL_Surface* argb = made.picture.get().argb) SDL_FreeSurface(argb);
    making.clear();
}

// Keeps a rasterised picture as a texture; without one, the PNG of the same name at its
// own size, or nothing (said once per file).
SDL_Texture* Engine::Impl::Adopt(const TextureKey& key, SDL_Surface* argb, const std::string& path,
                                 KeptPixels* cut) {
    const Sprite& sprite = *key.sprite;
    // Pixels read back cut into runs come without a picture of their own: the texture is
    // made from them where they lie.
    if (!argb && cut && !cut->pixels.empty())
        argb = SDL_CreateRGBSurfaceWithFormatFrom(cut->pixels.data(), cut->width, cut->height, 32,
                                                  cut->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!argb && !sprite.picture && !missingFiles.count(sprite.file)) {
        argb = ToArgb(IMG_Load(Assets::Path("sprites/" + sprite.file + ".png").c_str()));
        if (argb && key.mirrored) Mirror(*argb);
    }
    // A picture made takes the place of its preview; the new texture may come at the same
    // address, so the frame is drawn again whatever its list.
    if (auto shown = textures.find(key); shown != textures.end() && shown->second.texture) {
        DestroyTexture(shown->second.texture);
        redraw = true;
    }
    SDL_Texture* tex = nullptr;
    if (argb) {
        tex = TextureFrom(*argb, cut);
        SDL_FreeSurface(argb);
    } else if (missingFiles.insert(sprite.file).second) {
        Log::Error("Cannot load picture " + path + ": " + IMG_GetError());
    }
    textures[key] = {tex, frame};
    return tex;
}

// A PNG or JPEG from its bytes, at its own size.
SDL_Surface* Engine::Impl::Decode(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

SDL_Surface* Engine::Impl::ToArgb(SDL_Surface* img) {
    if (!img) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    return argb;
}

// The picture at a height of `height` pixels in its own proportions.
SDL_Texture* Engine::Impl::SpriteTexture(const Sprite& sprite, int height) {
    const float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 1.f;
    return SpriteTexture(sprite, std::max(1, int(std::lround(height * aspect))), height, false);
}

void Engine::Impl::Mirror(SDL_Surface& s) {
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch);
        std::reverse(row, row + s.w);
    }
}

TTF_Font* Engine::Impl::Font(int px) {
    auto it = fonts.find(px);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath.c_str(), px);
    if (!f) Log::Error("Cannot open font " + fontPath + ": " + TTF_GetError());
    fonts[px] = f;
    return f;
}

const TextTexture* Engine::Impl::Text(std::string_view text, int px) {
    // The key is built in a kept string: looking up a text every frame costs no allocation.
    textKey.assign(std::to_string(px)).append(1, '|');
    const size_t prefix = textKey.size();
    textKey.append(text);
    auto it = texts.find(textKey);
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = Font(px);
    if (!font || text.empty()) return nullptr;
    // Wrap length 0 breaks lines at newlines only.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, textKey.c_str() + prefix,
                                                    SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    TextTexture t{TextureFrom(*s), s->w, s->h, frame};
    SDL_FreeSurface(s);
    return &(texts[textKey] = t);
}
