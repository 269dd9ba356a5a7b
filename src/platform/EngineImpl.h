// What the engine keeps between frames and the steps of drawing one: shared by the files
// of the engine (window and events, pictures, the draw list, the world and interface
// painters); nothing outside the engine includes it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>

#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Engine.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/PictureCache.h"
#include "platform/UI.h"
#include "platform/UIMarkup.h"

class World;
struct UINode;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;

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
// A large picture a worker is making. A frame that does not wait for pictures still waits
// for this one when it is only being read from the data folder, or has no preview to show.
// A picture at one pixel size, mirrored or not, turned by a number of steps.
struct TurnKey {
    const Sprite* sprite;
    int width, height;
    bool mirrored;
    int step = 0;
    bool operator==(const TurnKey&) const = default;
};
struct TurnKeyHash {
    size_t operator()(const TurnKey& k) const {
        return TextureKeyHash()({k.sprite, k.width, k.height, k.mirrored}) ^
               (size_t(k.step) * size_t(0x9E3779B97F4A7C15ull));
    }
};
// A picture's pixels kept for the engine's own blitter, each row cut into runs: its clear
// pixels are left out, long stretches of solid ones are copied whole. Its texture, for SDL to
// draw it with; a turned picture has one made only when SDL must draw it.
struct KeptPixels {
    struct Run {
        uint16_t x, length;
        bool solid;
    };
    int width = 0, height = 0;
    bool solid = false;  // no pixel lets through what lies under it
    std::vector<Uint32> pixels;
    std::vector<Run> runs;
    std::vector<uint32_t> rowRuns;  // row y's runs are runs[rowRuns[y]] up to runs[rowRuns[y + 1]]
    mutable SDL_Texture* texture = nullptr;
};
struct TurnedPicture {
    KeptPixels picture;
    uint64_t lastUsed = 0;
};
struct CachedSurface {
    SDL_Surface* surface = nullptr;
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
    const KeptPixels* kept = nullptr;  // a copy's picture, where the engine keeps its pixels
    SDL_Rect src{}, dst{};
    SDL_Color color{};
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};

inline bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
inline bool operator==(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline bool operator==(const DrawRecord& a, const DrawRecord& b) {
    return a.kind == b.kind && a.texture == b.texture && a.kept == b.kept && a.src == b.src &&
           a.dst == b.dst && a.color == b.color && a.firstVertex == b.firstVertex &&
           a.vertexCount == b.vertexCount && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount;
}

template <class T>
inline bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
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
// A large picture a worker made: its pixels and, for the software renderer, the same pixels
// cut into runs for the engine's own blitter.
struct MadePicture {
    SDL_Surface* argb = nullptr;
    KeptPixels cut;
};
// A large picture a worker is making. A frame that does not wait for pictures still waits
// for this one when it is only being read from the data folder, or has no preview to show.
struct MakingPicture {
    std::future<MadePicture> picture;
    bool waitFor = true;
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

// What a frame is listed from besides the looks of what draws. The same inputs, nothing
// moving on its own and the same looks list the same frame.
struct FrameInputs {
    const World* world = nullptr;
    uint64_t transforms = 0;  // every pose change anywhere is counted
    uint64_t live = 0;        // components coming alive and going
    int width = 0, height = 0;
    bool fastPaths = true;
    bool operator==(const FrameInputs&) const = default;
};

inline SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

struct Engine::Impl {
    bool headless = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;     // headless frame
    int heldWidth = 0, heldHeight = 0;  // the screen size a replay holds a window to
    std::unordered_map<TextureKey, CachedTexture, TextureKeyHash> textures;
    std::unordered_map<PanelKey, CachedTexture, PanelKeyHash> panels;
    std::unordered_map<TurnKey, TurnedPicture, TurnKeyHash> turned;
    // Turned pictures no longer drawn, kept with their memory to be made into new ones.
    std::vector<decltype(turned)::node_type> spareTurns;
    size_t turnedBytes = 0;  // the pixels of turned pictures, spare ones included
    // The turned picture each part was last drawn with, taken again while the part has not
    // turned or moved further than shows.
    struct LastTurn {
        TurnKey key{};
        TurnedPicture* picture = nullptr;
    };
    std::unordered_map<const SpriteRenderer*, LastTurn> lastTurns;
    std::unordered_map<TextureKey, CachedSurface, TextureKeyHash> turnSources;
    std::unordered_set<std::string> missingFiles;
    PictureCache pictureCache;
    std::unordered_map<TextureKey, MakingPicture, TextureKeyHash> making;
    // False while listing a frame that shows previews of the large pictures not made yet.
    bool waitForPictures = true;
    // Once a window shows its finished pictures, one worker rasterises into the data folder
    // the pictures of the same world size as them (the other scenery) at their pixel size,
    // so that the next start finds them whichever it draws.
    std::future<void> preparing;
    std::atomic<bool> stopPreparing{false};
    bool prepared = false;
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
    bool softwareRenderer = false;
    // With the software renderer, pictures copied at their own size go through the engine's
    // own blitter; false: through SDL's.
    bool ownBlitter = true;
    std::unordered_map<const SDL_Texture*, KeptPixels> keptPixels;
    // Scratch space for scaled copies: the picture's column under each of the frame's, the
    // frame's first column for each of the picture's, and a row of scaled pixels.
    std::vector<int> scaledColumns, firstColumns;
    std::vector<Uint32> scaledRow;
    // The camera's pixels per unit this frame and the ones pictures are made at: those it has
    // held for a while. While it zooms (a slow finish leans in) pictures are scaled from
    // what was made, by `zoom`, not made again at every size.
    float listedPpu = 0, settledPpu = 0, zoom = 1;
    int framesAtPpu = 0;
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
    uint64_t frame = 0;  // frames listed
    // The inputs as the last listing left them (none: the next frame is listed whatever) and
    // the looks as last checked while those inputs held.
    std::optional<FrameInputs> listedInputs;
    std::optional<uint64_t> listedLooks;
    FocusState focus;

    // Pictures, panels and texts not drawn for a while give their memory back.
    template <class Map>
    void ForgetUnused(Map& map, uint64_t frames) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame - it->second.lastUsed > frames) {
                if (it->second.texture) DestroyTexture(it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The frame (Engine.cpp).
    void UpdateScreenSize();
    void DropTextures();
    // A headless frame of this size, and its renderer (the old one's textures go).
    bool MakeHeadlessFrame(int width, int height);
    void ListFrame(World& world);

    // Whether the frame may list otherwise than the last one did (EngineFrameCheck.cpp).
    bool FrameMayHaveChanged(World& world);
    void NoteListed(World& world);
    FrameInputs Inputs(World& world) const;
    bool SomethingMoves(World& world) const;
    static bool Fades(const TrailRenderer& trail);
    static uint64_t Looks(World& world);

    // Pictures and texts as textures, large ones made on workers (EnginePictures.cpp).
    SDL_Texture* SpriteTexture(const Sprite& sprite, int width, int height, bool mirrored);
    std::string ReadSvg(const Sprite& sprite, const std::string& path);
    void MakeLarge(const TextureKey& key, std::string svg);
    static MadePicture RasteriseLarge(PictureCache cache, std::string svg, TextureKey key,
                                      bool behindTheFrame, bool cutIntoRuns);
    static SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height);
    SDL_Texture* Preview(const TextureKey& key, std::string_view svg);
    // Takes up pictures the workers are making, waiting for them: those a frame waits for,
    // those too that are ready, or all of them. True when it took any.
    enum class Take { Waited, Ready, All };
    bool FinishPictures(Take take);
    void ForgetMaking();
    void PrepareSimilarPictures();
    SDL_Texture* Adopt(const TextureKey& key, SDL_Surface* argb, const std::string& path,
                       KeptPixels* cut = nullptr);
    static SDL_Surface* Decode(const std::string& bytes);
    static SDL_Surface* ToArgb(SDL_Surface* img);
    SDL_Texture* SpriteTexture(const Sprite& sprite, int height);
    static void Mirror(SDL_Surface& s);
    TTF_Font* Font(int px);
    const TextTexture* Text(std::string_view text, int px);

    // Textures with their pixels kept for the engine's own blitter (EngineBlitter.cpp).
    SDL_Texture* TextureFrom(SDL_Surface& argb, KeptPixels* cut = nullptr);
    void KeepPixels(const SDL_Texture* tex, const void* pixels, int pitch, int width, int height);
    static void CutIntoRuns(KeptPixels& picture);
    // A copy of an ARGB picture's pixels, cut into runs (a worker may make it).
    static KeptPixels CutIntoRuns(const void* pixels, int pitch, int width, int height);
    SDL_Texture* TextureOf(const KeptPixels& picture);
    void DestroyTexture(SDL_Texture* tex);
    SDL_Surface* OwnTarget();
    static void OwnBlit(const KeptPixels& picture, SDL_Rect src, SDL_Rect dst, SDL_Color color,
                        const SDL_Rect& clip, SDL_Surface& target);
    void OwnScaledBlit(const KeptPixels& picture, SDL_Rect src, SDL_Rect dst, SDL_Color color,
                       SDL_Surface& target);

    // The frame's list of draws and drawing it (EngineDrawList.cpp).
    static bool UprightBox(const Vec2 c[4], SDL_Rect& box, bool& mirrored);
    void Blit(SDL_Texture* tex, const SDL_Rect& src, SDL_Rect dst, SDL_Color color,
              const KeptPixels* kept = nullptr);
    void FillRect(const SDL_Rect& rect, SDL_Color color);
    void Triangles(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* index,
                   int indexCount);
    void Clip(const SDL_Rect& rect);
    void Execute(const DrawList& list, bool asBlits);
    static bool Covers(const DrawRecord& r, const SDL_Rect& frame);
    void BlitQuads(SDL_Texture* tex, const SDL_Vertex* v, int count);
    void DrawQuad(SDL_Texture* tex, const Vec2 corners[4], SDL_Color color, bool flipX,
                  float uRight = 1);
    void DrawPicture(SDL_Texture* tex, int w, int h, const Vec2 corners[4], SDL_Color color);

    // Turned pictures as blits for the software renderer (EngineTurnedPictures.cpp).
    bool DrawTurned(const SpriteRenderer& s, const Vec2 corners[4]);
    TurnedPicture* Turned(const TurnKey& key);
    static bool Near(const TurnKey& last, const TurnKey& now);
    const SDL_Surface* TurnSource(const Sprite& sprite, int width, int height, bool mirrored);
    void ForgetUnusedTurns();
    void ForgetTurns();

    // The world through the camera (EngineWorldPainter.cpp).
    void SettleScale(float ppu);
    static void WorldCorners(const Mat4& world, const Camera& cam, float x0, float y0, float x1,
                             float y1, Vec2 out[4]);
    void DrawSprite(const SpriteRenderer& s, const Camera& cam);
    void RibbonPoint(const Vec2& p, float halfWidth, SDL_Color color);
    void FlushRibbon();
    void DrawLine(const LineRenderer& line, const Camera& cam);
    void DrawTrail(const TrailRenderer& trail, const Camera& cam);
    void DrawParticles(const ParticleSystem& system, const Camera& cam);
    void DrawWorld(World& world, const Camera& cam);

    // The interface (EngineInterfacePainter.cpp).
    static Vec2 UiScreen(const Mat4& world, const Vec2& local);
    void DrawCanvases(World& world);
    void DrawUiNode(const UINode& n);
    static bool Reaches(const Mat4& world, Vec2 lo, Vec2 hi, const UIText* text);
    void SetUiClip(const UINode& n);
    void DrawUiImage(const UIImage& image, const Mat4& world, const Vec3& scale, Vec2 lo, Vec2 hi,
                     float alpha);
    static void UiCorners(const Mat4& world, Vec2 lo, Vec2 hi, Vec2 out[4]);
    static bool AtOwnSize(const Vec3& scale);
    void DrawUiSprite(const Sprite& sprite, bool preserveAspect, const Mat4& world,
                      const Vec3& scale, Vec2 lo, Vec2 hi, float fill, const Color& color);
    void DrawPanel(const UIImage& image, const Mat4& world, const Vec3& scale, Vec2 lo, Vec2 hi,
                   float fill, float alpha);
    static Uint32 Pack(SDL_Color c);
    SDL_Texture* PanelTexture(const PanelKey& key, const Mat4& world, Vec2 lo, Vec2 hi,
                              float radius, float border, const Color& inside, const Color& edge,
                              const SDL_Rect& box);
    void BuildPanel(Vec2 lo, Vec2 hi, float radius, float border, int segments, float cut,
                    const Color& inside, const Color& edge, const Mat4& world);
    static void RoundedRect(Vec2 lo, Vec2 hi, float radius, int segments, std::vector<Vec2>& out);
    void AddConvex(const Vec2* points, size_t n, float cut, SDL_Color color, const Mat4& world);
    void SeparateTriangles(size_t from);
    void DrawUiText(const UIText& text, const Mat4& world, const Vec3& scale, Vec2 lo, Vec2 hi,
                    float alpha);
    static float LineStart(TextAlign align, float left, float right, float width);
    void DrawUiQuad(SDL_Texture* tex, const Mat4& world, Vec2 lo, Vec2 hi, float uRight,
                    SDL_Color color);
};
