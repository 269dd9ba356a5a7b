// Turned pictures for the software renderer: its triangles fetch and blend every pixel through
// its slowest path, so a turned picture (a ragdoll's limb, a spear in flight) is turned here
// once into a picture of its own and copied as a plain blit. A part at rest is copied from
// the same turned picture frame after frame; one that moves costs one turning a frame.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/EngineImpl.h"

namespace {
// Turns are kept in steps of a 2048th of a full turn: at 150 pixels from its middle a
// picture lies at most a quarter pixel from where triangles would put it.
constexpr int kTurnSteps = 2048;
constexpr float kTwoPi = 6.28318530718f;
// Larger turned pictures are rare and stay triangles.
constexpr int kLargestTurned = 1024;
}  // namespace

namespace {
// The box a picture of width x height turned by `step` fills, its sine and cosine.
struct Turn {
    float c, s;
    int boxW, boxH;
    Turn(int width, int height, int step) {
        const float angle = float(step) * kTwoPi / kTurnSteps;
        c = std::cos(angle);
        s = std::sin(angle);
        // A sine or cosine a hair off zero must not widen the box by a pixel.
        auto side = [](float v) { return int(std::ceil(v - 1e-3f)) + 1; };
        boxW = side(std::abs(width * c) + std::abs(height * s));
        boxH = side(std::abs(width * s) + std::abs(height * c));
    }
};

// The whole pixel a box starts at and how far past it its picture lies, in quarter pixels.
void BoxStart(float start, int& pixel, int& quarters) {
    pixel = int(std::floor(start));
    quarters = int(std::lround((start - float(pixel)) * 4));
    if (quarters == 4) ++pixel, quarters = 0;
}
}  // namespace

bool Engine::Impl::DrawTurned(const SpriteRenderer& s, const Vec2 corners[4]) {
    if (!softwareRenderer || !fastPaths || zoom != 1.f) return false;
    // The picture's own right and down on the screen; a shear is left to triangles.
    const Vec2 right = corners[1] - corners[0], down = corners[0] - corners[3];
    const float w = glm::length(right), h = glm::length(down);
    if (w < 1 || h < 1 || w > kLargestTurned || h > kLargestTurned) return false;
    if (std::abs(glm::dot(right, down)) > 0.01f * w * h) return false;
    // A picture mirrored by its matrix is its mirror image turned half a turn more.
    Vec2 along = right / w;
    const bool flipped = glm::dot(down, Vec2(-along.y, along.x)) < 0;
    if (flipped) along = -along;
    TurnKey key{s.sprite, int(std::lround(w)), int(std::lround(h)), flipped != s.flipX};
    key.step = int(std::lround(std::atan2(along.y, along.x) / kTwoPi * kTurnSteps)) % kTurnSteps;
    if (key.step < 0) key.step += kTurnSteps;
    const Turn turn(key.width, key.height, key.step);
    // Where the renderer's triangles put it: they start their corners at whole pixels.
    const Vec2 middle = (glm::floor(corners[0]) + glm::floor(corners[2])) * 0.5f;
    SDL_Rect box{0, 0, turn.boxW, turn.boxH};
    BoxStart(middle.x - turn.boxW * 0.5f, box.x, key.quarterX);
    BoxStart(middle.y - turn.boxH * 0.5f, box.y, key.quarterY);
    const TurnedPicture* turned = Turned(key);
    if (!turned) return false;
    Blit(turned->texture, {0, 0, box.w, box.h}, box, ToSdl(s.color));
    return true;
}

const TurnedPicture* Engine::Impl::Turned(const TurnKey& key) {
    if (auto it = turned.find(key); it != turned.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    const SDL_Surface* upright = TurnSource(*key.sprite, key.width, key.height, key.mirrored);
    if (!upright) return nullptr;
    const Turn turn(key.width, key.height, key.step);
    const float c = turn.c, s = turn.s, w = float(key.width), h = float(key.height);
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, turn.boxW, turn.boxH);
    void* pixels = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) {
        if (tex) SDL_DestroyTexture(tex);
        return nullptr;
    }
    // Each pixel of the box takes the picture's pixel under its middle, turned back: the
    // picture's x runs along (c, s) on the screen and its y along (-s, c), stretched as the
    // renderer's triangles stretch it, its last column and row left out.
    const float texelsX = float(upright->w - 1) / w, texelsY = float(upright->h - 1) / h;
    const float middleX = turn.boxW * 0.5f + key.quarterX * 0.25f;
    const float middleY = turn.boxH * 0.5f + key.quarterY * 0.25f;
    const auto* source = static_cast<const Uint8*>(upright->pixels);
    for (int y = 0; y < turn.boxH; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
        const float dy = y + 0.5f - middleY, dx0 = 0.5f - middleX;
        float u = dx0 * c + dy * s + w * 0.5f, v = -dx0 * s + dy * c + h * 0.5f;
        for (int x = 0; x < turn.boxW; ++x, u += c, v -= s) {
            const int iu = int(std::floor(u * texelsX)), iv = int(std::floor(v * texelsY));
            row[x] = u >= 0 && v >= 0 && iu < upright->w && iv < upright->h
                         ? reinterpret_cast<const Uint32*>(source + iv * upright->pitch)[iu]
                         : 0;
        }
    }
    KeepPixels(tex, pixels, pitch, turn.boxW, turn.boxH);
    SDL_UnlockTexture(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &(turned[key] = {tex, frame});
}

// The upright picture a turned one is made from, kept as pixels; null where the picture is
// not an SVG of the game or is large (those stay triangles).
const SDL_Surface* Engine::Impl::TurnSource(const Sprite& sprite, int width, int height,
                                            bool mirrored) {
    const TextureKey key{&sprite, width, height, mirrored};
    if (auto it = turnSources.find(key); it != turnSources.end()) {
        it->second.lastUsed = frame;
        return it->second.surface;
    }
    SDL_Surface* argb = nullptr;
    if (!sprite.picture && !PictureCache::WorthKeeping(width, height)) {
        const std::string svg = ReadSvg(sprite, Assets::Path("sprites/" + sprite.file + ".svg"));
        // Made at the quad's height in its own proportions, as triangles take it.
        const float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 1.f;
        if (!svg.empty())
            argb = RasteriseSvg(svg, std::max(1, int(std::lround(height * aspect))), height);
        if (argb && mirrored) Mirror(*argb);
    }
    turnSources[key] = {argb, frame};
    return argb;
}

void Engine::Impl::ForgetUnusedTurns() {
    ForgetUnused(turned, 8);
    for (auto it = turnSources.begin(); it != turnSources.end();) {
        if (frame - it->second.lastUsed > 1800) {
            if (it->second.surface) SDL_FreeSurface(it->second.surface);
            it = turnSources.erase(it);
        } else {
            ++it;
        }
    }
}

void Engine::Impl::ForgetTurns() {
    for (auto& [key, t] : turned) DestroyTexture(t.texture);
    for (auto& [key, s] : turnSources)
        if (s.surface) SDL_FreeSurface(s.surface);
    turned.clear();
    turnSources.clear();
}
