#include "platform/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PictureCache.h"
#include "platform/UIMarkup.h"
#include "platform/UISystem.h"
#include "platform/World.h"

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

// A picture rasterised at one pixel size, mirrored or not.
struct TextureKey {
    const Sprite* sprite;
    int width, height;
    bool mirrored;
    bool operator==(const TextureKey&) const = default;
};
struct TextureKeyHash {
    size_t operator()(const TextureKey& k) const {
        return std::hash<const void*>()(k.sprite) ^ (size_t(k.width) << 1) ^
               (size_t(k.height) << 17) ^ size_t(k.mirrored);
    }
};
struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
};
// A rounded panel drawn once at one pixel size and look.
struct PanelKey {
    int width, height, radius, border, segments;  // radius and border in 1/64 pixels
    Uint32 fill, edge;
    bool operator==(const PanelKey&) const = default;
};
struct PanelKeyHash {
    size_t operator()(const PanelKey& k) const {
        size_t h = 0;
        for (size_t v : {size_t(k.width), size_t(k.height), size_t(k.radius), size_t(k.border),
                         size_t(k.segments), size_t(k.fill), size_t(k.edge)})
            h = h * 1000003u ^ v;
        return h;
    }
};
// One draw of a frame: a picture copied, a filled rect, triangles (their points kept beside
// the list), or the clip rect changing (an empty one: no clip). A frame is its list of draws:
// the same list draws the same pixels.
struct DrawRecord {
    enum Kind { Copy, Fill, Triangles, Clip } kind = Copy;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{}, dst{};
    SDL_Color color{};
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};

bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool operator==(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool operator==(const DrawRecord& a, const DrawRecord& b) {
    return a.kind == b.kind && a.texture == b.texture && a.src == b.src && a.dst == b.dst &&
           a.color == b.color && a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount &&
           a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// A frame's draws and the points of its triangles.
struct DrawList {
    std::vector<DrawRecord> records;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Color clear{0, 0, 0, 255};

    void Clear() {
        records.clear();
        vertices.clear();
        indices.clear();
    }
    bool operator==(const DrawList& o) const {
        return clear == o.clear && records == o.records && SameBytes(vertices, o.vertices) &&
               SameBytes(indices, o.indices);
    }
};
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
};
struct Drawable {
    int order;
    int sequence;
    const SpriteRenderer* sprite;
    const TextMesh* text;
    const LineRenderer* line = nullptr;
    const TrailRenderer* trail = nullptr;
    const ParticleSystem* particles = nullptr;
};

// Texture heights for particles come in steps of powers of two, so particles that grow and
// shrink reuse a handful of pictures instead of rasterising one per size.
int ParticlePixels(float worldHeight, float ppu) {
    int px = 8;
    while (px < 256 && px < worldHeight * ppu) px *= 2;
    return px;
}

SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

struct Engine::Impl {
    bool headless = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless frame
    std::unordered_map<TextureKey, CachedTexture, TextureKeyHash> textures;
    std::unordered_map<PanelKey, CachedTexture, PanelKeyHash> panels;
    std::unordered_set<std::string> missingFiles;
    PictureCache pictureCache;
    std::unordered_map<TextureKey, std::future<SDL_Surface*>, TextureKeyHash> making;
    // SDL shares one description of each pixel format among surfaces and frees it with the
    // last one: the engine holds the two that rasterising makes, so that workers only count
    // references to them and never make or free them against each other.
    std::vector<SDL_PixelFormat*> rasterFormats;
    std::map<int, TTF_Font*> fonts;
    std::unordered_map<std::string, TextTexture> texts;
    std::string textKey;
    std::string fontPath;
    std::vector<Drawable> drawables;
    // Scratch space for ribbons and particle batches, reused every frame.
    std::vector<Vec2> ribbonPoints;
    std::vector<float> ribbonHalfWidths;
    std::vector<SDL_Color> ribbonColors;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // False: every picture, panel and dim goes through triangles, as a turned one does.
    bool fastPaths = true;
    // This frame's draws and the last drawn frame's; the clip the list has set.
    DrawList drawn, shown;
    SDL_Rect listClip{};
    bool redraw = true;      // the screen no longer shows `shown`
    bool presented = false;  // a frame has been shown in the window
    // Scratch space for interface panels and texts.
    std::vector<Vec2> outline, inner, clipped;
    std::vector<int> reordered;
    MarkupParser markup;
    std::vector<const TextTexture*> runTextures;
    std::vector<float> lineWidths;
    uint64_t frame = 0;
    FocusState focus;

    void UpdateScreenSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (w > 0 && h > 0) {
            Screen::width = w;
            Screen::height = h;
        }
    }

    // The picture at exactly width x height pixels, in the frame's own pixel format so that
    // a copy is a plain blended blit. A large SVG not kept from before is rasterised on a
    // worker: null until FinishPictures() has it, which the frame waits for.
    SDL_Texture* SpriteTexture(const Sprite& sprite, int width, int height, bool mirrored) {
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
            making.emplace(key, std::async(kPictureWorkers, RasteriseLarge, pictureCache,
                                           std::move(svg), width, height, mirrored));
            return nullptr;
        }
        SDL_Surface* argb = svg.empty() ? nullptr : RasteriseSvg(svg, width, height);
        if (argb && mirrored) Mirror(*argb);
        return Adopt(key, argb, path);
    }

    // The bytes of a sprite's SVG; empty when there is none or it is cut short.
    std::string ReadSvg(const Sprite& sprite, const std::string& path) {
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
    // own file for them.
    static SDL_Surface* RasteriseLarge(PictureCache cache, std::string svg, int width, int height,
                                       bool mirrored) {
        SDL_Surface* argb = cache.Find(svg, width, height);
        if (!argb) {
            argb = RasteriseSvg(svg, width, height);
            if (argb) cache.Keep(svg, width, height, *argb);
        }
        if (argb && mirrored) Mirror(*argb);
        // SDL frees a thread's error message only for threads it made.
        if constexpr (kPictureWorkers == std::launch::async) SDL_TLSCleanup();
        return argb;
    }

    // The rasteriser keeps no state between calls, so workers may run it side by side.
    static SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
        if (!rw) return nullptr;
        SDL_Surface* img = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        return ToArgb(img);
    }

    // This frame's draws, in `drawn`.
    void ListFrame(World& world) {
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

    // Waits for the pictures the workers are making and turns them into textures.
    bool FinishPictures() {
        if (making.empty()) return false;
        for (auto& [key, made] : making)
            Adopt(key, made.get(), Assets::Path("sprites/" + key.sprite->file + ".svg"));
        making.clear();
        pictureCache.Prune();
        return true;
    }

    // Keeps a rasterised picture as a texture; without one, the PNG of the same name at its
    // own size, or nothing (said once per file).
    SDL_Texture* Adopt(const TextureKey& key, SDL_Surface* argb, const std::string& path) {
        const Sprite& sprite = *key.sprite;
        if (!argb && !sprite.picture && !missingFiles.count(sprite.file)) {
            argb = ToArgb(IMG_Load(Assets::Path("sprites/" + sprite.file + ".png").c_str()));
            if (argb && key.mirrored) Mirror(*argb);
        }
        SDL_Texture* tex = nullptr;
        if (argb) {
            tex = SDL_CreateTextureFromSurface(renderer, argb);
            SDL_FreeSurface(argb);
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        } else if (missingFiles.insert(sprite.file).second) {
            Log::Error("Cannot load picture " + path + ": " + IMG_GetError());
        }
        textures[key] = {tex, frame};
        return tex;
    }

    // A PNG or JPEG from its bytes, at its own size.
    static SDL_Surface* Decode(const std::string& bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        return rw ? IMG_Load_RW(rw, 1) : nullptr;
    }

    static SDL_Surface* ToArgb(SDL_Surface* img) {
        if (!img) return nullptr;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(img);
        return argb;
    }

    // The picture at a height of `height` pixels in its own proportions.
    SDL_Texture* SpriteTexture(const Sprite& sprite, int height) {
        const float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 1.f;
        return SpriteTexture(sprite, std::max(1, int(std::lround(height * aspect))), height, false);
    }

    static void Mirror(SDL_Surface& s) {
        for (int y = 0; y < s.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch);
            std::reverse(row, row + s.w);
        }
    }

    // Pictures, panels and texts not drawn for a while give their memory back.
    template <class Map>
    void ForgetUnused(Map& map, uint64_t frames) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame - it->second.lastUsed > frames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }

    TTF_Font* Font(int px) {
        auto it = fonts.find(px);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(fontPath.c_str(), px);
        if (!f) Log::Error("Cannot open font " + fontPath + ": " + TTF_GetError());
        fonts[px] = f;
        return f;
    }

    const TextTexture* Text(std::string_view text, int px) {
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
        TextTexture t{SDL_CreateTextureFromSurface(renderer, s), s->w, s->h, frame};
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        return &(texts[textKey] = t);
    }

    // ---- Blits and their record ----

    // Where four screen corners (bottom-left, bottom-right, top-right, top-left of a box)
    // lie when they make an upright rectangle; left and right may have swapped (mirrored).
    // The size is the box's own, rounded, so that a moving picture keeps its pixel size.
    static bool UprightBox(const Vec2 c[4], SDL_Rect& box, bool& mirrored) {
        constexpr float e = 0.01f;
        if (std::abs(c[0].y - c[1].y) > e || std::abs(c[2].y - c[3].y) > e ||
            std::abs(c[0].x - c[3].x) > e || std::abs(c[1].x - c[2].x) > e || c[3].y >= c[0].y)
            return false;
        mirrored = c[1].x < c[0].x;
        const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
        // Where triangles would start it: at the whole pixel the corner lies in.
        box = {int(std::floor(left + 1e-3f)), int(std::floor(c[3].y + 1e-3f)),
               int(std::lround(right - left)), int(std::lround(c[0].y - c[3].y))};
        return box.w > 0 && box.h > 0;
    }

    // Copies a picture into a box of the screen, tinted. A picture within a pixel of the box's
    // size is copied at its own size: a blit, never a scaling.
    void Blit(SDL_Texture* tex, const SDL_Rect& src, SDL_Rect dst, SDL_Color color) {
        if (!tex) {
            FillRect(dst, {255, 0, 255, 255});
            return;
        }
        if (std::abs(dst.w - src.w) <= 1 && std::abs(dst.h - src.h) <= 1) {
            dst.w = src.w;
            dst.h = src.h;
        }
        drawn.records.push_back({DrawRecord::Copy, tex, src, dst, color});
    }

    void FillRect(const SDL_Rect& rect, SDL_Color color) {
        drawn.records.push_back({DrawRecord::Fill, nullptr, {}, rect, color});
    }

    void Triangles(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* index,
                   int indexCount) {
        DrawRecord r{DrawRecord::Triangles, tex};
        r.firstVertex = int(drawn.vertices.size());
        r.vertexCount = count;
        r.firstIndex = int(drawn.indices.size());
        r.indexCount = indexCount;
        drawn.vertices.insert(drawn.vertices.end(), v, v + count);
        drawn.indices.insert(drawn.indices.end(), index, index + indexCount);
        drawn.records.push_back(r);
    }

    void Clip(const SDL_Rect& rect) {
        if (rect == listClip) return;
        listClip = rect;
        drawn.records.push_back({DrawRecord::Clip, nullptr, {}, rect});
    }

    // Draws the list. As blits, every picture is copied at its own size and a textured quad
    // of triangles as its picture upright at the quad's size over its middle: what the same
    // pixels cost without our drawing.
    void Execute(const DrawList& list, bool asBlits) {
        SDL_SetRenderDrawColor(renderer, list.clear.r, list.clear.g, list.clear.b, 255);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderClear(renderer);
        for (const DrawRecord& r : list.records) {
            switch (r.kind) {
                case DrawRecord::Copy: {
                    SDL_SetTextureColorMod(r.texture, r.color.r, r.color.g, r.color.b);
                    SDL_SetTextureAlphaMod(r.texture, r.color.a);
                    const SDL_Rect dst =
                        asBlits ? SDL_Rect{r.dst.x, r.dst.y, r.src.w, r.src.h} : r.dst;
                    SDL_RenderCopy(renderer, r.texture, &r.src, &dst);
                    break;
                }
                case DrawRecord::Fill:
                    SDL_SetRenderDrawColor(renderer, r.color.r, r.color.g, r.color.b, r.color.a);
                    SDL_RenderFillRect(renderer, &r.dst);
                    break;
                case DrawRecord::Clip:
                    if (!asBlits) SDL_RenderSetClipRect(renderer, r.dst.w > 0 ? &r.dst : nullptr);
                    break;
                case DrawRecord::Triangles:
                    if (asBlits && r.texture)
                        BlitQuads(r.texture, &list.vertices[size_t(r.firstVertex)], r.vertexCount);
                    else
                        SDL_RenderGeometry(renderer, r.texture,
                                           &list.vertices[size_t(r.firstVertex)], r.vertexCount,
                                           &list.indices[size_t(r.firstIndex)], r.indexCount);
                    break;
            }
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void BlitQuads(SDL_Texture* tex, const SDL_Vertex* v, int count) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        auto point = [v](int i) { return Vec2(v[i].position.x, v[i].position.y); };
        for (int q = 0; q + 3 < count; q += 4) {
            const Vec2 centre = (point(q) + point(q + 2)) * 0.5f;
            const int w = int(std::lround(glm::distance(point(q), point(q + 1))));
            const int h = int(std::lround(glm::distance(point(q + 1), point(q + 2))));
            const SDL_Color c = v[q].color;
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            const SDL_Rect dst{int(centre.x) - w / 2, int(centre.y) - h / 2, w, h};
            SDL_RenderCopy(renderer, tex, nullptr, &dst);
        }
    }

    // A textured quad through four screen corners (bottom-left first, counter-clockwise).
    void DrawQuad(SDL_Texture* tex, const Vec2 corners[4], SDL_Color color, bool flipX,
                  float uRight = 1) {
        const float u0 = flipX ? uRight : 0.f, u1 = flipX ? 0.f : uRight;
        const Vec2 uvs[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {{corners[i].x, corners[i].y}, color, {uvs[i].x, uvs[i].y}};
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        Triangles(tex, v, 4, indices, 6);
    }

    // The corners of the box [x0,x1]x[y0,y1] of an object's space on the screen.
    static void WorldCorners(const Mat4& world, const Camera& cam, float x0, float y0, float x1,
                             float y1, Vec2 out[4]) {
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i)
            out[i] = cam.WorldToScreenPoint(Vec3(world * glm::vec4(corners[i], 0, 1)));
    }

    // A picture of the world: an upright one is blitted from a picture of its exact size on
    // the screen, a turned one drawn as two triangles.
    void DrawSprite(const SpriteRenderer& s, const Camera& cam) {
        const Sprite& sp = *s.sprite;
        const float x0 = -sp.pivot.x * sp.size.x, y0 = -sp.pivot.y * sp.size.y;
        Vec2 corners[4];
        WorldCorners(s.transform().WorldMatrix(), cam, x0, y0, x0 + sp.size.x, y0 + sp.size.y,
                     corners);
        SDL_Rect box;
        bool mirrored = false;
        if (fastPaths && UprightBox(corners, box, mirrored) && box.w <= 4096 && box.h <= 4096) {
            SDL_Texture* tex = SpriteTexture(sp, box.w, box.h, mirrored != s.flipX);
            Blit(tex, {0, 0, box.w, box.h}, box, ToSdl(s.color));
            return;
        }
        const Vec3 scale = glm::abs(s.transform().lossyScale());
        const float ppu = cam.pixelsPerUnit();
        const int px =
            std::clamp(int(std::lround(sp.size.y * ppu * std::max(scale.x, scale.y))), 1, 2048);
        SDL_Texture* tex = SpriteTexture(sp, px);
        DrawQuad(tex, corners, tex ? ToSdl(s.color) : SDL_Color{255, 0, 255, 255}, s.flipX);
    }

    // A picture made elsewhere (a text) through four screen corners.
    void DrawPicture(SDL_Texture* tex, int w, int h, const Vec2 corners[4], SDL_Color color) {
        SDL_Rect box;
        bool mirrored = false;
        if (fastPaths && UprightBox(corners, box, mirrored) && !mirrored)
            Blit(tex, {0, 0, w, h}, box, color);
        else
            DrawQuad(tex, corners, color, false);
    }

    // Queues a point of a ribbon in screen pixels; points closer than half a pixel to the
    // previous one add nothing but may update its look.
    void RibbonPoint(const Vec2& p, float halfWidth, SDL_Color color) {
        if (!ribbonPoints.empty() && glm::distance(ribbonPoints.back(), p) < 0.5f) {
            ribbonHalfWidths.back() = std::max(ribbonHalfWidths.back(), halfWidth);
            return;
        }
        ribbonPoints.push_back(p);
        ribbonHalfWidths.push_back(halfWidth);
        ribbonColors.push_back(color);
    }

    // Draws the queued points as one flat strip of quads with mitred joints.
    void FlushRibbon() {
        const size_t n = ribbonPoints.size();
        if (n >= 2) {
            vertices.clear();
            indices.clear();
            for (size_t i = 0; i < n; ++i) {
                Vec2 in = i > 0 ? ribbonPoints[i] - ribbonPoints[i - 1] : Vec2(0);
                Vec2 out = i + 1 < n ? ribbonPoints[i + 1] - ribbonPoints[i] : Vec2(0);
                if (i == 0) in = out;
                if (i + 1 == n) out = in;
                in = glm::normalize(in);
                out = glm::normalize(out);
                Vec2 normal(-in.y, in.x);
                Vec2 tangent = in + out;
                float scale = 1;
                if (glm::dot(tangent, tangent) > 1e-6f) {
                    tangent = glm::normalize(tangent);
                    Vec2 miter(-tangent.y, tangent.x);
                    // Sharp turns would make long spikes: limit the mitre.
                    scale = 1 / std::max(glm::dot(miter, normal), 0.5f);
                    normal = miter;
                }
                Vec2 offset = normal * ribbonHalfWidths[i] * scale;
                Vec2 a = ribbonPoints[i] + offset, b = ribbonPoints[i] - offset;
                vertices.push_back({{a.x, a.y}, ribbonColors[i], {0, 0}});
                vertices.push_back({{b.x, b.y}, ribbonColors[i], {0, 0}});
                if (i + 1 < n) {
                    int k = int(2 * i);
                    indices.insert(indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
                }
            }
            Triangles(nullptr, vertices.data(), int(vertices.size()), indices.data(),
                      int(indices.size()));
        }
        ribbonPoints.clear();
        ribbonHalfWidths.clear();
        ribbonColors.clear();
    }

    void DrawLine(const LineRenderer& line, const Camera& cam) {
        const float halfWidth = std::max(line.width * cam.pixelsPerUnit() * 0.5f, 0.5f);
        const SDL_Color color = ToSdl(line.color);
        for (const Vec3& p : line.points) RibbonPoint(cam.WorldToScreenPoint(p), halfWidth, color);
        FlushRibbon();
    }

    void DrawTrail(const TrailRenderer& trail, const Camera& cam) {
        const auto& points = trail.points();
        if (points.empty()) return;
        const float ppu = cam.pixelsPerUnit();
        auto add = [&](const Vec3& p, float age) {
            float w = trail.startWidth + (trail.endWidth - trail.startWidth) * age;
            RibbonPoint(cam.WorldToScreenPoint(p), std::max(w, 0.f) * ppu * 0.5f,
                        ToSdl(Color::Lerp(trail.startColor, trail.endColor, age)));
        };
        for (const auto& p : points) add(p.position, trail.AgeFraction(p));
        // The ribbon ends at the object, not at the last recorded step.
        if (trail.emitting) add(trail.transform().position(), 0);
        FlushRibbon();
    }

    void DrawParticles(const ParticleSystem& system, const Camera& cam) {
        const ParticlePreset* preset = system.presetData();
        if (!preset || system.aliveCount() == 0) return;
        const auto& particles = system.particles();
        const float ppu = cam.pixelsPerUnit();
        int offset = 0;
        for (const ParticleEmitter& e : preset->emitters) {
            const int end = std::min(offset + e.capacity, int(particles.size()));
            const Sprite& sp = *e.sprite;
            float biggest = std::max({e.startSize.y, e.endSize.y, e.startSize.x, e.endSize.x});
            SDL_Texture* tex = SpriteTexture(sp, ParticlePixels(biggest * 1.3f, ppu));
            const float aspect = sp.size.y > 0 ? sp.size.x / sp.size.y : 1.f;
            vertices.clear();
            indices.clear();
            for (int i = offset; i < end; ++i) {
                const ParticleSystem::Particle& p = particles[size_t(i)];
                if (p.life <= 0 || p.color.a <= 0 || p.size <= 0) continue;
                const Vec2 c = cam.WorldToScreenPoint(p.position);
                const float h = p.size * ppu, w = h * aspect * p.scaleX;
                // Screen y points down, so the turn goes the other way.
                const float ca = std::cos(-p.angle * kDegToRad);
                const float sa = std::sin(-p.angle * kDegToRad);
                const float x0 = -sp.pivot.x * w, x1 = x0 + w;
                const float y0 = (sp.pivot.y - 1) * h, y1 = y0 + h;  // top, bottom
                const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
                const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
                const SDL_Color col = tex ? ToSdl(p.color) : SDL_Color{255, 0, 255, 255};
                const int base = int(vertices.size());
                for (int k = 0; k < 4; ++k) {
                    Vec2 q{c.x + corners[k].x * ca - corners[k].y * sa,
                           c.y + corners[k].x * sa + corners[k].y * ca};
                    vertices.push_back({{q.x, q.y}, col, {uvs[k].x, uvs[k].y}});
                }
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            if (!vertices.empty())
                Triangles(tex, vertices.data(), int(vertices.size()), indices.data(),
                          int(indices.size()));
            offset += e.capacity;
        }
    }

    void DrawWorld(World& world, const Camera& cam) {
        drawables.clear();
        int seq = 0;
        world.ForEachActive<SpriteRenderer>([&](const SpriteRenderer& s) {
            if (s.sprite && s.color.a > 0)
                drawables.push_back({s.sortingOrder, seq++, &s, nullptr});
        });
        world.ForEachActive<TextMesh>([&](const TextMesh& t) {
            if (!t.text.empty() && t.color.a > 0)
                drawables.push_back({t.sortingOrder, seq++, nullptr, &t});
        });
        world.ForEachActive<LineRenderer>([&](const LineRenderer& l) {
            if (l.points.size() >= 2 && l.color.a > 0)
                drawables.push_back({l.sortingOrder, seq++, nullptr, nullptr, &l});
        });
        world.ForEachActive<TrailRenderer>([&](const TrailRenderer& t) {
            if (t.pointCount() > 0)
                drawables.push_back({t.sortingOrder, seq++, nullptr, nullptr, nullptr, &t});
        });
        world.ForEachActive<ParticleSystem>([&](const ParticleSystem& p) {
            if (p.aliveCount() > 0)
                drawables.push_back(
                    {p.sortingOrder, seq++, nullptr, nullptr, nullptr, nullptr, &p});
        });
        std::sort(drawables.begin(), drawables.end(), [](const Drawable& a, const Drawable& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });

        const float ppu = cam.pixelsPerUnit();
        for (const Drawable& d : drawables) {
            if (d.sprite) {
                DrawSprite(*d.sprite, cam);
            } else if (d.line) {
                DrawLine(*d.line, cam);
            } else if (d.trail) {
                DrawTrail(*d.trail, cam);
            } else if (d.particles) {
                DrawParticles(*d.particles, cam);
            } else {
                const TextMesh& t = *d.text;
                Vec3 scale = glm::abs(t.transform().lossyScale());
                int px = std::clamp(int(std::lround(t.characterSize * ppu * scale.y)), 4, 512);
                const TextTexture* tt = Text(t.text, px);
                if (!tt) continue;
                // Size in the object's own units: the world matrix applies the scale again.
                float w = tt->w / ppu / std::max(scale.x, 1e-6f);
                float h = tt->h / ppu / std::max(scale.y, 1e-6f);
                float x0 = -t.anchor.x * w, y0 = -t.anchor.y * h;
                Vec2 corners[4];
                WorldCorners(t.transform().WorldMatrix(), cam, x0, y0, x0 + w, y0 + h, corners);
                DrawPicture(tt->texture, tt->w, tt->h, corners, ToSdl(t.color));
            }
        }
    }

    // ---- The interface ----

    // A point of an object under a canvas, from its own units to screen pixels.
    static Vec2 UiScreen(const Mat4& world, const Vec2& local) {
        return Canvas::ToScreen(Vec3(world * glm::vec4(local, 0, 1)));
    }

    void DrawCanvases(World& world) {
        UISystem* ui = UISystem::Find(world);
        if (!ui) return;
        ui->Walk([this](const UINode& n) { DrawUiNode(n); });
        Clip({});
    }

    void DrawUiNode(const UINode& n) {
        const UIImage* image = LiveComponent<UIImage>(*n.object);
        const UIText* text = LiveComponent<UIText>(*n.object);
        if ((!image && !text) || n.alpha <= 0) return;
        if (n.clipped && (n.clipMax.x <= n.clipMin.x || n.clipMax.y <= n.clipMin.y)) return;
        SetUiClip(n);
        const UIRect* rect = LiveComponent<UIRect>(*n.object);
        const Vec2 size = rect ? rect->effectiveSize() : Vec2(0, 0);
        const Vec2 lo = -(rect ? rect->pivot : Vec2(0.5f, 0.5f)) * size, hi = lo + size;
        const Transform& t = n.object->transform();
        const Mat4 world = t.WorldMatrix();
        const Vec3 scale = glm::max(glm::abs(t.lossyScale()), Vec3(1e-6f));
        if (image && rect) DrawUiImage(*image, world, scale, lo, hi, n.alpha);
        if (text) DrawUiText(*text, world, scale, lo, hi, n.alpha);
    }

    void SetUiClip(const UINode& n) {
        if (!n.clipped) {
            Clip({});
            return;
        }
        const Vec2 topLeft = Canvas::ToScreen({n.clipMin.x, n.clipMax.y, 0});
        const Vec2 bottomRight = Canvas::ToScreen({n.clipMax.x, n.clipMin.y, 0});
        const int x = int(std::floor(topLeft.x)), y = int(std::floor(topLeft.y));
        SDL_Rect r{x, y, std::max(1, int(std::ceil(bottomRight.x)) - x),
                   std::max(1, int(std::ceil(bottomRight.y)) - y)};
        Clip(r);
    }

    void DrawUiImage(const UIImage& image, const Mat4& world, const Vec3& scale, Vec2 lo, Vec2 hi,
                     float alpha) {
        Color color = image.color;
        color.a *= alpha;
        const float fill = Clamp01(image.fillAmount);
        if (color.a <= 0 || fill <= 0 || hi.x <= lo.x || hi.y <= lo.y) return;
        if (image.sprite)
            DrawUiSprite(*image.sprite, image.preserveAspect, world, scale, lo, hi, fill, color);
        else
            DrawPanel(image, world, scale, lo, hi, fill, alpha);
    }

    static void UiCorners(const Mat4& world, Vec2 lo, Vec2 hi, Vec2 out[4]) {
        const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        for (int i = 0; i < 4; ++i) out[i] = UiScreen(world, corners[i]);
    }

    // A part at its own size (no scale tween on it or above it).
    static bool AtOwnSize(const Vec3& scale) {
        return std::abs(scale.x - 1) < 1e-4f && std::abs(scale.y - 1) < 1e-4f;
    }

    void DrawUiSprite(const Sprite& sprite, bool preserveAspect, const Mat4& world,
                      const Vec3& scale, Vec2 lo, Vec2 hi, float fill, const Color& color) {
        if (preserveAspect && sprite.size.x > 0 && sprite.size.y > 0) {
            // The largest box of the sprite's shape that fits, centred.
            const Vec2 box = hi - lo, centre = (lo + hi) * 0.5f;
            const float aspect = sprite.size.x / sprite.size.y;
            const Vec2 fitted =
                box.x / box.y > aspect ? Vec2(box.y * aspect, box.y) : Vec2(box.x, box.x / aspect);
            lo = centre - fitted * 0.5f;
            hi = centre + fitted * 0.5f;
        }
        // Heights in steps of 4 pixels, so a pulsing button reuses a few pictures.
        const float pixels = (hi.y - lo.y) * Canvas::scale() * scale.y;
        const int px = std::clamp(int(std::ceil(pixels / 4)) * 4, 4, 2048);
        Vec2 corners[4];
        UiCorners(world, lo, hi, corners);
        SDL_Rect box;
        bool mirrored = false;
        if (fastPaths && UprightBox(corners, box, mirrored) && !mirrored && box.h <= 2048) {
            // At its own size the picture is made at the box's pixels; while it grows and
            // shrinks, at the stepped height, and scaled.
            int w = box.w, h = box.h;
            if (!AtOwnSize(scale)) {
                h = px;
                w = std::max(1, int(std::lround(box.w * float(px) / box.h)));
            }
            SDL_Texture* tex = SpriteTexture(sprite, w, h, false);
            Blit(tex, {0, 0, std::max(1, int(std::lround(w * fill))), h},
                 {box.x, box.y, std::max(1, int(std::lround(box.w * fill))), box.h}, ToSdl(color));
            return;
        }
        SDL_Texture* tex = SpriteTexture(sprite, px);
        const SDL_Color col = tex ? ToSdl(color) : SDL_Color{255, 0, 255, 255};
        DrawUiQuad(tex, world, lo, {lo.x + (hi.x - lo.x) * fill, hi.y}, fill, col);
    }

    // A rounded panel: the border is a ring inside the rect, the fill the rest, both cut at
    // the fill amount from the left. Upright, a panel without corners or border is one
    // filled rect, and one at its own size a picture drawn once.
    void DrawPanel(const UIImage& image, const Mat4& world, const Vec3& scale, Vec2 lo, Vec2 hi,
                   float fill, float alpha) {
        const float half = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
        const float radius = std::clamp(image.radius, 0.f, half);
        const float border = std::clamp(image.borderWidth, 0.f, half);
        // Enough corner segments to look round at the radius's size on screen.
        const float radiusPixels = radius * Canvas::scale() * std::max(scale.x, scale.y);
        const int segments = std::clamp(int(radiusPixels / 2), 1, 12);
        Color inside = image.color, edge = image.borderColor;
        edge.a *= inside.a;
        Vec2 corners[4];
        UiCorners(world, lo, hi, corners);
        SDL_Rect box;
        bool mirrored = false;
        if (fastPaths && UprightBox(corners, box, mirrored) && !mirrored) {
            const int cutWidth = std::max(1, int(std::lround(box.w * fill)));
            if (radiusPixels < 0.5f && border <= 0) {
                inside.a *= alpha;
                FillRect({box.x, box.y, cutWidth, box.h}, ToSdl(inside));
                return;
            }
            if (AtOwnSize(scale)) {
                const PanelKey key{box.w,
                                   box.h,
                                   int(std::lround(radiusPixels * 64)),
                                   int(std::lround(border * Canvas::scale() * 64)),
                                   segments,
                                   Pack(ToSdl(inside)),
                                   Pack(ToSdl(edge))};
                if (SDL_Texture* tex =
                        PanelTexture(key, world, lo, hi, radius, border, inside, edge, box)) {
                    const Uint8 a = ToSdl({1, 1, 1, alpha}).a;
                    Blit(tex, {0, 0, cutWidth, box.h}, {box.x, box.y, cutWidth, box.h},
                         {255, 255, 255, a});
                    return;
                }
            }
        }
        inside.a *= alpha;
        edge.a *= alpha;
        BuildPanel(lo, hi, radius, border, segments, lo.x + (hi.x - lo.x) * fill, inside, edge,
                   world);
        if (!indices.empty())
            Triangles(nullptr, vertices.data(), int(vertices.size()), indices.data(),
                      int(indices.size()));
    }

    static Uint32 Pack(SDL_Color c) {
        return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
    }

    // The panel drawn once into a picture of its box, its colours as they are (no blending
    // with what is under it: that happens when the picture is copied).
    SDL_Texture* PanelTexture(const PanelKey& key, const Mat4& world, Vec2 lo, Vec2 hi,
                              float radius, float border, const Color& inside, const Color& edge,
                              const SDL_Rect& box) {
        auto it = panels.find(key);
        if (it != panels.end()) {
            it->second.lastUsed = frame;
            return it->second.texture;
        }
        SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, box.w, box.h);
        if (!tex) return nullptr;
        BuildPanel(lo, hi, radius, border, key.segments, hi.x, inside, edge, world);
        for (SDL_Vertex& v : vertices) {
            v.position.x -= float(box.x);
            v.position.y -= float(box.y);
        }
        SDL_Texture* screen = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, tex);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        if (!indices.empty())
            SDL_RenderGeometry(renderer, nullptr, vertices.data(), int(vertices.size()),
                               indices.data(), int(indices.size()));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer, screen);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        panels[key] = {tex, frame};
        return tex;
    }

    // The panel's triangles in screen pixels, cut to x <= cut.
    void BuildPanel(Vec2 lo, Vec2 hi, float radius, float border, int segments, float cut,
                    const Color& inside, const Color& edge, const Mat4& world) {
        vertices.clear();
        indices.clear();
        RoundedRect(lo, hi, radius, segments, outline);
        if (border > 0) {
            RoundedRect(lo + border, hi - border, std::max(radius - border, 0.f), segments, inner);
            if (edge.a > 0) {
                const SDL_Color bc = ToSdl(edge);
                const size_t n = outline.size();
                for (size_t i = 0; i < n; ++i) {
                    const size_t k = (i + 1) % n;
                    const Vec2 piece[4] = {outline[i], outline[k], inner[k], inner[i]};
                    AddConvex(piece, 4, cut, bc, world);
                }
                SeparateTriangles(0);
            }
            AddConvex(inner.data(), inner.size(), cut, ToSdl(inside), world);
        } else {
            AddConvex(outline.data(), outline.size(), cut, ToSdl(inside), world);
        }
    }

    // The outline counter-clockwise, the same number of points for any radius, so that
    // two outlines pair up point by point.
    static void RoundedRect(Vec2 lo, Vec2 hi, float radius, int segments, std::vector<Vec2>& out) {
        out.clear();
        const Vec2 centres[4] = {{hi.x - radius, hi.y - radius},
                                 {lo.x + radius, hi.y - radius},
                                 {lo.x + radius, lo.y + radius},
                                 {hi.x - radius, lo.y + radius}};
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= segments; ++i) {
                const float a = (corner + float(i) / segments) * 90 * kDegToRad;
                out.push_back(centres[corner] + radius * Vec2(std::cos(a), std::sin(a)));
            }
    }

    // Queues a convex polygon cut to x <= cut as a fan of triangles.
    void AddConvex(const Vec2* points, size_t n, float cut, SDL_Color color, const Mat4& world) {
        clipped.clear();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = points[i], b = points[(i + 1) % n];
            if (a.x <= cut) clipped.push_back(a);
            if ((a.x <= cut) != (b.x <= cut))
                clipped.push_back(a + (b - a) * ((cut - a.x) / (b.x - a.x)));
        }
        if (clipped.size() < 3) return;
        const int base = int(vertices.size());
        for (const Vec2& p : clipped) {
            const Vec2 s = UiScreen(world, p);
            vertices.push_back({{s.x, s.y}, color, {0, 0}});
        }
        for (int i = 1; i + 1 < int(clipped.size()); ++i)
            indices.insert(indices.end(), {base, base + i, base + i + 1});
    }

    // The software renderer draws two neighbouring triangles that make an upright rectangle
    // as a filled rect, rounded its own way, which leaves a seam beside the corner arcs. The
    // triangles from `from` on are reordered so that no two of one piece are neighbours.
    void SeparateTriangles(size_t from) {
        reordered.assign(indices.begin() + from, indices.end());
        const size_t triangles = reordered.size() / 3;
        auto out = indices.begin() + from;
        for (size_t first : {0, 1})
            for (size_t t = first; t < triangles; t += 2)
                out = std::copy_n(reordered.begin() + 3 * t, 3, out);
    }

    void DrawUiText(const UIText& text, const Mat4& world, const Vec3& scale, Vec2 lo, Vec2 hi,
                    float alpha) {
        Color base = text.color;
        base.a *= alpha;
        if (base.a <= 0 || text.text.empty()) return;
        const FittedText& fit = text.Fitted();
        const int px =
            std::clamp(int(std::lround(fit.fontSize * Canvas::scale() * scale.y)), 4, 512);
        TTF_Font* font = Font(px);
        if (!font) return;
        // Texture pixels in the object's own units: the world matrix applies the scale again.
        const Vec2 unitsPerPixel = 1.f / (Canvas::scale() * Vec2(scale));
        const float lineHeight = TTF_FontHeight(font) * unitsPerPixel.y;
        const std::vector<TextRun>& runs = markup.Parse(fit.text, base);
        runTextures.clear();
        lineWidths.assign(1, 0);
        for (const TextRun& run : runs) {
            const TextTexture* tt = run.lineBreak ? nullptr : Text(run.text, px);
            runTextures.push_back(tt);
            if (run.lineBreak) lineWidths.push_back(0);
            if (tt) lineWidths.back() += tt->w * unitsPerPixel.x;
        }
        const float blockHeight = lineWidths.size() * lineHeight;
        float top = (lo.y + hi.y + blockHeight) * 0.5f;
        if (text.valign == TextVAlign::Top) top = hi.y;
        if (text.valign == TextVAlign::Bottom) top = lo.y + blockHeight;
        float shadowAlpha = 0.5f;
        auto drawLines = [&](Vec2 offset, bool shadow) {
            size_t line = 0;
            float x = LineStart(text.align, lo.x, hi.x, lineWidths[0]);
            for (size_t i = 0; i < runs.size(); ++i) {
                if (runs[i].lineBreak) {
                    ++line;
                    x = LineStart(text.align, lo.x, hi.x, lineWidths[line]);
                    continue;
                }
                const TextTexture* tt = runTextures[i];
                if (!tt) continue;
                const float w = tt->w * unitsPerPixel.x, h = tt->h * unitsPerPixel.y;
                const float y1 = top - line * lineHeight;
                const Color c =
                    shadow ? Color{0, 0, 0, runs[i].color.a * shadowAlpha} : runs[i].color;
                Vec2 corners[4];
                UiCorners(world, {x + offset.x, y1 - h + offset.y},
                          {x + w + offset.x, y1 + offset.y}, corners);
                DrawPicture(tt->texture, tt->w, tt->h, corners, ToSdl(c));
                x += w;
            }
        };
        if (text.outline > 0) {
            shadowAlpha = 0.85f;
            const float o = text.outline;
            for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}, Vec2{-o, -o},
                           Vec2{o, -o}, Vec2{-o, o}, Vec2{o, o}})
                drawLines(d, true);
        } else if (text.shadow)
            drawLines({2, -2}, true);
        drawLines({0, 0}, false);
    }

    static float LineStart(TextAlign align, float left, float right, float width) {
        if (align == TextAlign::Left) return left;
        if (align == TextAlign::Right) return right - width;
        return (left + right - width) * 0.5f;
    }

    // A textured box of the object's own units; uRight < 1 shows only the left of the picture.
    void DrawUiQuad(SDL_Texture* tex, const Mat4& world, Vec2 lo, Vec2 hi, float uRight,
                    SDL_Color color) {
        Vec2 corners[4];
        UiCorners(world, lo, hi, corners);
        DrawQuad(tex, corners, color, false, uRight);
    }
};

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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    // Headless runs play no sound: opening a device would only cost time at start and exit.
    if (!config.headless) Audio::OpenInBackground();

    if (config.headless) {
        m.surface = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
        m.renderer = m.surface ? SDL_CreateSoftwareRenderer(m.surface) : nullptr;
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
    for (auto& [k, t] : m.textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : m.panels) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : m.texts) SDL_DestroyTexture(t.texture);
    for (auto& [px, f] : m.fonts)
        if (f) TTF_CloseFont(f);
    m.textures.clear();
    m.panels.clear();
    m.texts.clear();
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

bool Engine::Render(World& world) {
    Impl& m = *impl_;
    if (!m.renderer) return false;
    ++m.frame;
    m.ListFrame(world);
    // The frame waited for its new large pictures: list it again with them in.
    if (m.FinishPictures()) m.ListFrame(world);
    if (m.frame % 60 == 0) {
        m.ForgetUnused(m.texts, 120);
        m.ForgetUnused(m.panels, 120);
        // Pictures cost a rasterisation to make again: they stay longer.
        m.ForgetUnused(m.textures, 1800);
    }
    if (!m.redraw && m.drawn == m.shown) return false;
    m.Execute(m.drawn, false);
    std::swap(m.drawn, m.shown);
    m.redraw = false;
    return true;
}

void Engine::SetFastPaths(bool on) {
    impl_->fastPaths = on;
}

void Engine::ReplayAsBlits() {
    Impl& m = *impl_;
    if (!m.renderer) return;
    m.Execute(m.shown, true);
    m.redraw = true;
}

bool Engine::ReadFrame(std::vector<uint32_t>& pixels) {
    Impl& m = *impl_;
    if (!m.renderer) return false;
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
    if (!m.renderer || x < 0 || y < 0 || x >= Screen::width || y >= Screen::height) return false;
    SDL_Rect r{x, y, 1, 1};
    Uint32 p = 0;
    if (SDL_RenderReadPixels(m.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, sizeof p) != 0)
        return false;
    auto channel = [p](int shift) { return float((p >> shift) & 0xff) / 255.f; };
    out = {channel(16), channel(8), channel(0), channel(24)};
    return true;
}

bool Engine::SaveScreenshot(const std::string& path) {
    Impl& m = *impl_;
    if (!m.renderer) return false;
    // A window's renderer may have let go of a frame it presented: draw the shown one again.
    if (m.window) m.Execute(m.shown, false);
    // Read in the PNG's own byte order, so that saving it makes no converted copy.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, Screen::width, Screen::height, 32,
                                                       SDL_PIXELFORMAT_RGBA32);
    bool ok = shot &&
              SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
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
