// Turned pictures for the software renderer: its triangles fetch and blend every pixel through
// its slowest path, so a turned picture (a ragdoll's limb, a spear in flight) is turned here
// once into a picture of its own and copied as a plain blit. A part at rest is copied from
// the same turned picture frame after frame; one that moves costs one turning a frame, unless
// a part of the same picture and size was turned that way lately: turned pictures are kept
// for a while and shared, placed at whole pixels and turned in steps as coarse as show.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Assets.h"
#include "platform/EngineImpl.h"

namespace {
// Turns are kept in steps of a 2048th of a full turn: at 150 pixels from its middle a
// picture lies at most a quarter pixel from where triangles would put it.
constexpr int kTurnSteps = 2048;
constexpr float kTwoPi = 6.28318530718f;
// Larger turned pictures are rare and stay triangles.
constexpr int kLargestTurned = 1024;
// Turned pictures no longer drawn that keep their memory for new ones.
constexpr size_t kSpareTurns = 256;
// Turned pictures are kept this many frames after they were last drawn, for any part that
// turns that way again (a limb of the next archer to fall, a runner's next stride), and
// those drawn longest ago go first once they take more memory than this.
constexpr uint64_t kKeepTurnsFrames = 300;
constexpr size_t kTurnsBudgetBytes = size_t(16) << 20;
// The coarsest turning step, in 2048ths, of a small part.
constexpr int kCoarsestStep = 64;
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

// A part turns in steps coarse enough that parts turned alike share a picture, yet fine
// enough that a corner lies within an eighth of a pixel of where the exact turn puts it: the
// coarsest step of a power of two 2048ths whose half moves a corner no further than that.
int TurnStep(int width, int height, int step) {
    const float perStep = kTwoPi / kTurnSteps * 0.5f * std::hypot(float(width), float(height));
    int coarse = 1;
    while (coarse < kCoarsestStep && float(coarse) * perStep <= 0.125f) coarse *= 2;
    return (step + coarse / 2) / coarse * coarse % kTurnSteps;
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
    key.step = TurnStep(key.width, key.height, key.step);
    LastTurn& last = lastTurns[&s];
    if (last.picture && Near(last.key, key)) {
        last.picture->lastUsed = frame;  // the part's last picture
    } else {
        last = {key, Turned(key)};
        if (!last.picture) return false;
    }
    // Placed at the whole pixel nearest where the renderer's triangles put its middle: they
    // start their corners at whole pixels.
    const Vec2 middle = (glm::floor(corners[0]) + glm::floor(corners[2])) * 0.5f;
    const KeptPixels& picture = last.picture->picture;
    const SDL_Rect box{int(std::lround(middle.x - picture.width * 0.5f * zoom)),
                       int(std::lround(middle.y - picture.height * 0.5f * zoom)),
                       int(std::lround(picture.width * zoom)),
                       int(std::lround(picture.height * zoom))};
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

TurnedPicture* Engine::Impl::Turned(const TurnKey& key) {
    if (auto it = turned.find(key); it != turned.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    const SDL_Surface* upright = TurnSource(*key.sprite, key.width, key.height, key.mirrored);
    if (!upright) return nullptr;
    const Turn turn(key.width, key.height, key.step);
    const float c = turn.c, s = turn.s, w = float(key.width), h = float(key.height);
    // Made in the memory of one no longer drawn where there is one: every pixel is written.
    TurnedPicture* madeIn = nullptr;
    if (spareTurns.empty()) {
        madeIn = &turned[key];
    } else {
        auto spare = std::move(spareTurns.back());
        spareTurns.pop_back();
        spare.key() = key;
        madeIn = &turned.insert(std::move(spare)).position->second;
    }
    TurnedPicture& made = *madeIn;
    made.lastUsed = frame;
    KeptPixels& picture = made.picture;
    picture.width = turn.boxW;
    picture.height = turn.boxH;
    picture.solid = false;
    turnedBytes -= picture.pixels.capacity() * sizeof(Uint32);
    picture.pixels.resize(size_t(turn.boxW) * size_t(turn.boxH));
    turnedBytes += picture.pixels.capacity() * sizeof(Uint32);
    // A small picture made anew as it moves: each row is one run, from its first pixel that is
    // not clear to its last.
    picture.runs.clear();
    picture.rowRuns.assign(1, 0);
    // Each pixel of the box takes the picture's pixel under its middle, turned back: the
    // picture's x runs along (c, s) on the screen and its y along (-s, c), stretched as the
    // renderer's triangles stretch it, its last column and row left out.
    const float texelsX = float(upright->w - 1) / w, texelsY = float(upright->h - 1) / h;
    const float middleX = turn.boxW * 0.5f, middleY = turn.boxH * 0.5f;
    const auto* source = static_cast<const Uint32*>(upright->pixels);
    const int sourceW = upright->w, sourceH = upright->h, stride = upright->pitch / 4;
    const float highU = texelsX > 0 ? float(sourceW) / texelsX : 1e9f;
    const float highV = texelsY > 0 ? float(sourceH) / texelsY : 1e9f;
    // Rows in fours, side by side: each row's running sums wait on their own last step, so
    // four rows at once take about the time of one.
    constexpr int kRows = 4;
#ifdef __SSE2__
    const __m128 scaleU = _mm_set1_ps(texelsX), scaleV = _mm_set1_ps(texelsY);
    const __m128i sourceW4 = _mm_set1_epi32(sourceW), sourceH4 = _mm_set1_epi32(sourceH);
    const __m128i low16 = _mm_set1_epi32(0xFFFF), strideAndOne = _mm_set1_epi32(stride << 16 | 1);
#endif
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
        // Outside the columns sampled, the rows are clear.
        for (int k = 0; k < rows; ++k) {
            Uint32* clear = row + size_t(k) * size_t(turn.boxW);
            std::fill(clear, clear + std::min(from, turn.boxW), 0u);
            std::fill(clear + std::max(from, to), clear + turn.boxW, 0u);
        }
        // The sums run from each row's start all the same, so every pixel samples where it did.
#ifdef __SSE2__
        // The four rows in the lanes of one register, summed and cut as one row alone is.
        __m128 u4 = _mm_loadu_ps(u), v4 = _mm_loadu_ps(v);
        const __m128 stepU = _mm_set1_ps(c), stepV = _mm_set1_ps(s);
        for (int x = 0; x < from; ++x) u4 = _mm_add_ps(u4, stepU), v4 = _mm_sub_ps(v4, stepV);
        alignas(16) Uint32 pixels[kRows];
        for (int x = from; x < to; ++x) {
            const __m128i iu = _mm_cvttps_epi32(_mm_mul_ps(u4, scaleU));
            const __m128i iv = _mm_cvttps_epi32(_mm_mul_ps(v4, scaleV));
            const __m128 ahead =
                _mm_and_ps(_mm_cmpge_ps(u4, _mm_setzero_ps()), _mm_cmpge_ps(v4, _mm_setzero_ps()));
            const __m128i inside = _mm_and_si128(
                _mm_castps_si128(ahead),
                _mm_and_si128(_mm_cmplt_epi32(iu, sourceW4), _mm_cmplt_epi32(iv, sourceH4)));
            // Row times stride plus column, in one multiply-add of sixteen-bit halves.
            const __m128i at = _mm_and_si128(
                inside,
                _mm_madd_epi16(_mm_or_si128(_mm_and_si128(iu, low16), _mm_slli_epi32(iv, 16)),
                               strideAndOne));
            alignas(16) int32_t index[kRows];
            _mm_store_si128(reinterpret_cast<__m128i*>(index), at);
            const __m128i taken = _mm_set_epi32(int(source[index[3]]), int(source[index[2]]),
                                                int(source[index[1]]), int(source[index[0]]));
            _mm_store_si128(reinterpret_cast<__m128i*>(pixels), _mm_and_si128(taken, inside));
            for (int k = 0; k < rows; ++k)
                row[size_t(k) * size_t(turn.boxW) + size_t(x)] = pixels[k];
            u4 = _mm_add_ps(u4, stepU);
            v4 = _mm_sub_ps(v4, stepV);
        }
#else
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
#endif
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
    uint64_t keep = kKeepTurnsFrames;
    if (turnedBytes > kTurnsBudgetBytes && !turned.empty()) {
        // Past the budget: those drawn longest ago go until a quarter of it is free.
        std::vector<uint64_t> ages;
        ages.reserve(turned.size());
        for (const auto& [key, t] : turned) ages.push_back(frame - t.lastUsed);
        std::sort(ages.begin(), ages.end());
        const size_t average = turnedBytes / std::max<size_t>(1, turned.size());
        const size_t kept = std::min(ages.size() - 1, kTurnsBudgetBytes * 3 / 4 / average);
        keep = std::min(keep, ages[kept]);
    }
    for (auto it = turned.begin(); it != turned.end();) {
        if (frame - it->second.lastUsed > keep) {
            KeptPixels& picture = it->second.picture;
            if (picture.texture) SDL_DestroyTexture(picture.texture);
            picture.texture = nullptr;
            auto spare = turned.extract(it++);
            if (spareTurns.size() < kSpareTurns) {
                spareTurns.push_back(std::move(spare));
            } else {
                turnedBytes -= spare.mapped().picture.pixels.capacity() * sizeof(Uint32);
            }
        } else {
            ++it;
        }
    }
    std::erase_if(lastTurns,
                  [this](const auto& last) { return !turned.contains(last.second.key); });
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
    spareTurns.clear();
    turnedBytes = 0;
    lastTurns.clear();
    turnSources.clear();
}
