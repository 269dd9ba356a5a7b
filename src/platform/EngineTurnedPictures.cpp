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

// Narrows [from, to) to the columns of a row where u, starting at start and growing by step
// a column, lies within [low, high]: outside them no pixel is taken. Widened by half a texel
// for the rounding the row's running sums gather.
void Narrow(float start, float step, float low, float high, int& from, int& to) {
    constexpr float kSlack = 0.5f;
    if (std::abs(step) < 1e-6f) {
        if (start < low - kSlack || start > high + kSlack) to = from;
        return;
    }
    float a = (low - kSlack - start) / step, b = (high + kSlack - start) / step;
    if (a > b) std::swap(a, b);
    const float limit = float(to) + 2;
    from = std::max(from, int(std::floor(std::clamp(a, -2.f, limit))) - 1);
    to = std::min(to, int(std::ceil(std::clamp(b, -2.f, limit))) + 2);
}

// The whole pixel a box starts at and how far past it its picture lies, in quarter pixels.
void BoxStart(float start, int& pixel, int& quarters) {
    pixel = int(std::floor(start));
    quarters = int(std::lround((start - float(pixel)) * 4));
    if (quarters == 4) ++pixel, quarters = 0;
}
}  // namespace

bool Engine::Impl::DrawTurned(const SpriteRenderer& s, const Vec2 corners[4]) {
    if (!softwareRenderer || !fastPaths) return false;
    // The picture's own right and down on the screen; a shear is left to triangles. While the
    // camera zooms, the part is turned at the scale the camera held and that picture scaled.
    const Vec2 right = (corners[1] - corners[0]) / zoom, down = (corners[0] - corners[3]) / zoom;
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
    // Where the renderer's triangles put it: they start their corners at whole pixels.
    const Vec2 middle = (glm::floor(corners[0]) + glm::floor(corners[2])) * 0.5f;
    const Turn turn(key.width, key.height, key.step);
    SDL_Rect box{0, 0, int(std::lround(turn.boxW * zoom)), int(std::lround(turn.boxH * zoom))};
    BoxStart(middle.x - turn.boxW * 0.5f * zoom, box.x, key.quarterX);
    BoxStart(middle.y - turn.boxH * 0.5f * zoom, box.y, key.quarterY);
    TurnKey& last = lastTurns[&s];
    if (Near(last, key)) {
        // The part's last picture, placed at the whole pixel nearest its middle.
        key = last;
        const Turn kept(key.width, key.height, key.step);
        box = {int(std::lround(middle.x - (kept.boxW * 0.5f + key.quarterX * 0.25f) * zoom)),
               int(std::lround(middle.y - (kept.boxH * 0.5f + key.quarterY * 0.25f) * zoom)),
               int(std::lround(kept.boxW * zoom)), int(std::lround(kept.boxH * zoom))};
    }
    last = key;
    const TurnedPicture* turned = Turned(key);
    if (!turned) return false;
    const KeptPixels& picture = turned->picture;
    Blit(nullptr, {0, 0, picture.width, picture.height}, box, ToSdl(s.color), &picture);
    return true;
}

// Whether a part's last picture may stand for a new one: the same picture at the same size,
// turned so little further that no corner moves more than a quarter pixel. Its place is then
// rounded to a whole pixel, as triangles round their corners.
bool Engine::Impl::Near(const TurnKey& last, const TurnKey& now) {
    if (last.sprite != now.sprite || last.width != now.width || last.height != now.height ||
        last.mirrored != now.mirrored)
        return false;
    const int apart = std::abs(last.step - now.step), steps = std::min(apart, kTurnSteps - apart);
    const float reach = 0.5f * std::hypot(float(now.width), float(now.height));
    return float(steps) * kTwoPi / kTurnSteps * reach <= 0.25f;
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
    TurnedPicture& made = turned[key];
    made.lastUsed = frame;
    KeptPixels& picture = made.picture;
    picture.width = turn.boxW;
    picture.height = turn.boxH;
    picture.pixels.resize(size_t(turn.boxW) * size_t(turn.boxH));
    // A small picture made anew as it moves: each row is one run, from its first pixel that is
    // not clear to its last.
    picture.runs.clear();
    picture.rowRuns.assign(1, 0);
    // Each pixel of the box takes the picture's pixel under its middle, turned back: the
    // picture's x runs along (c, s) on the screen and its y along (-s, c), stretched as the
    // renderer's triangles stretch it, its last column and row left out.
    const float texelsX = float(upright->w - 1) / w, texelsY = float(upright->h - 1) / h;
    const float middleX = turn.boxW * 0.5f + key.quarterX * 0.25f;
    const float middleY = turn.boxH * 0.5f + key.quarterY * 0.25f;
    const auto* source = static_cast<const Uint32*>(upright->pixels);
    const int sourceW = upright->w, sourceH = upright->h, stride = upright->pitch / 4;
    const float highU = texelsX > 0 ? float(sourceW) / texelsX : 1e9f;
    const float highV = texelsY > 0 ? float(sourceH) / texelsY : 1e9f;
    // Rows in fours, side by side: each row's running sums wait on their own last step, so
    // four rows at once take about the time of one.
    constexpr int kRows = 4;
    for (int top = 0; top < turn.boxH; top += kRows) {
        const int rows = std::min(kRows, turn.boxH - top);
        float u[kRows] = {}, v[kRows] = {};
        int from = turn.boxW, to = 0;
        for (int k = 0; k < rows; ++k) {
            const float dy = float(top + k) + 0.5f - middleY, dx0 = 0.5f - middleX;
            u[k] = dx0 * c + dy * s + w * 0.5f;
            v[k] = -dx0 * s + dy * c + h * 0.5f;
            int rowFrom = 0, rowTo = turn.boxW;
            Narrow(u[k], c, 0, highU, rowFrom, rowTo);
            Narrow(v[k], -s, 0, highV, rowFrom, rowTo);
            if (rowFrom < rowTo) from = std::min(from, rowFrom), to = std::max(to, rowTo);
        }
        Uint32* row = picture.pixels.data() + size_t(top) * size_t(turn.boxW);
        // The sums run from each row's start all the same, so every pixel samples where it did.
        for (int x = 0; x < from; ++x)
            for (int k = 0; k < kRows; ++k) u[k] += c, v[k] -= s;
        for (int x = from; x < to; ++x) {
            for (int k = 0; k < kRows; ++k) {
                // Past zero, cutting off the fraction is taking the floor. No branch: a pixel
                // outside reads the first one and keeps none of it.
                const int iu = int(u[k] * texelsX), iv = int(v[k] * texelsY);
                const bool inside = (u[k] >= 0) & (v[k] >= 0) & (iu < sourceW) & (iv < sourceH);
                const Uint32 pixel = source[inside ? iv * stride + iu : 0] & (inside ? ~0u : 0u);
                if (k < rows) row[size_t(k) * size_t(turn.boxW) + size_t(x)] = pixel;
                u[k] += c;
                v[k] -= s;
            }
        }
        for (int k = 0; k < rows; ++k, row += turn.boxW) {
            int first = std::min(from, to), end = to;
            while (first < end && (row[first] >> 24) == 0) ++first;
            while (end > first && (row[end - 1] >> 24) == 0) --end;
            if (end > first)
                picture.runs.push_back({uint16_t(first), uint16_t(end - first), false});
            picture.rowRuns.push_back(uint32_t(picture.runs.size()));
        }
    }
    return &made;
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
    for (auto it = turned.begin(); it != turned.end();) {
        if (frame - it->second.lastUsed > 8) {
            if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
            it = turned.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(lastTurns, [this](const auto& last) { return !turned.contains(last.second); });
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
    for (auto& [key, t] : turned)
        if (t.picture.texture) SDL_DestroyTexture(t.picture.texture);
    for (auto& [key, s] : turnSources)
        if (s.surface) SDL_FreeSurface(s.surface);
    turned.clear();
    lastTurns.clear();
    turnSources.clear();
}
