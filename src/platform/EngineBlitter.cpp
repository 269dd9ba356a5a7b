// The engine's own blitter for the software renderer. SDL blends every pixel of a copied
// picture, clear ones and solid ones alike, and a tinted picture through its slowest general
// blender. This one leaves out the clear runs each row of a picture was cut into when it was
// made, copies long solid runs whole, and blends the rest with the same sums as SDL's
// blenders, so a frame comes out the same to the bit.
#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/EngineImpl.h"

namespace {
// Solid stretches shorter than this stay in the run around them: a copy call costs more.
constexpr int kShortestSolidRun = 16;

Uint32 Alpha(Uint32 pixel) {
    return pixel >> 24;
}

// SDL's blender for a picture copied untinted: each colour weighed by the pixel's alpha in
// 256ths, and the frame's alpha by 255 in 256ths.
Uint32 Blend(Uint32 s, Uint32 d) {
    const Uint32 a = Alpha(s);
    if (a == 0) return d;
    if (a == 255) return s;
    const Uint32 rest = 255 - a;
    const Uint32 redBlue =
        (((s & 0xFF00FF) * a >> 8) & 0xFF00FF) + (((d & 0xFF00FF) * rest >> 8) & 0xFF00FF);
    const Uint32 green = (((s >> 8) & 0xFF) * a >> 8) + (((d >> 8) & 0xFF) * rest >> 8);
    const Uint32 alpha = (a * 255 >> 8) + (Alpha(d) * rest >> 8);
    return alpha << 24 | redBlue | green << 8;
}

// SDL's general blender, the one a tinted copy takes: the tint and alpha multiplied in, the
// colour weighed by the alpha, in 255ths. A frame without alpha is left 0 in its spare byte.
Uint32 BlendTinted(Uint32 s, Uint32 d, SDL_Color tint, bool frameAlpha) {
    const Uint32 a = Alpha(s) * tint.a / 255;
    Uint32 r = ((s >> 16) & 0xFF) * tint.r / 255;
    Uint32 g = ((s >> 8) & 0xFF) * tint.g / 255;
    Uint32 b = (s & 0xFF) * tint.b / 255;
    if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    const Uint32 rest = 255 - a;
    r += rest * ((d >> 16) & 0xFF) / 255;
    g += rest * ((d >> 8) & 0xFF) / 255;
    b += rest * (d & 0xFF) / 255;
    const Uint32 alpha = frameAlpha ? a + rest * Alpha(d) / 255 : 0;
    return alpha << 24 | r << 16 | g << 8 | b;
}

#ifdef __SSE2__
// Four pixels at a time, in sixteen bits a channel: two pixels a register.
__m128i Low(__m128i v) {
    return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}
__m128i High(__m128i v) {
    return _mm_unpackhi_epi8(v, _mm_setzero_si128());
}
// Each pixel's alpha in all four of its channels.
__m128i SpreadAlpha(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
}
// x / 255, rounded down, for x up to 255 * 255.
__m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                          8);
}
const __m128i kAlphaChannels = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);

// Blend for two pixels: the colours weighed by alpha, the alpha channel by 255, in 256ths.
__m128i BlendTwo(__m128i s, __m128i d) {
    const __m128i a = SpreadAlpha(s);
    const __m128i sourceWeight = _mm_or_si128(a, kAlphaChannels);
    const __m128i rest = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, sourceWeight), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, rest), 8));
}

// BlendTinted for two pixels.
__m128i BlendTintedTwo(__m128i s, __m128i d, __m128i tint, __m128i keep) {
    const __m128i tinted = Div255(_mm_mullo_epi16(s, tint));
    const __m128i a = SpreadAlpha(tinted);
    const __m128i weighed = Div255(_mm_mullo_epi16(tinted, _mm_or_si128(a, kAlphaChannels)));
    const __m128i rest = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_and_si128(_mm_add_epi16(weighed, Div255(_mm_mullo_epi16(d, rest))), keep);
}
#endif

void BlendRun(const Uint32* in, Uint32* out, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i opaqueAlpha = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i solid = _mm_cmpeq_epi32(alpha, opaqueAlpha);
        auto* to = reinterpret_cast<__m128i*>(out + i);
        if (_mm_movemask_epi8(solid) == 0xFFFF) {
            _mm_storeu_si128(to, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(to);
        const __m128i blended =
            _mm_packus_epi16(BlendTwo(Low(s), Low(d)), BlendTwo(High(s), High(d)));
        // A solid pixel is copied and a clear one leaves the frame, as SDL's blender does.
        const __m128i kept =
            _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
        _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, kept)));
    }
#endif
    for (; i < n; ++i) out[i] = Blend(in[i], out[i]);
}

void BlendTintedRun(const Uint32* in, Uint32* out, int n, SDL_Color tint, bool frameAlpha) {
    int i = 0;
#ifdef __SSE2__
    const __m128i channels =
        _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m128i keep =
        frameAlpha ? _mm_set1_epi16(-1) : _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        auto* to = reinterpret_cast<__m128i*>(out + i);
        const __m128i d = _mm_loadu_si128(to);
        _mm_storeu_si128(to, _mm_packus_epi16(BlendTintedTwo(Low(s), Low(d), channels, keep),
                                              BlendTintedTwo(High(s), High(d), channels, keep)));
    }
#endif
    for (; i < n; ++i) out[i] = BlendTinted(in[i], out[i], tint, frameAlpha);
}

// A stretch of pixels none of which is clear, as runs: long solid stretches apart.
void AddRuns(const Uint32* row, int from, int to, std::vector<KeptPixels::Run>& runs) {
    auto add = [&runs](int start, int end, bool solid) {
        if (end > start) runs.push_back({uint16_t(start), uint16_t(end - start), solid});
    };
    int mixed = from;
    for (int x = from; x < to;) {
        int end = x;
        while (end < to && Alpha(row[end]) == 255) ++end;
        if (end - x >= kShortestSolidRun) {
            add(mixed, x, false);
            add(x, end, true);
            mixed = end;
        }
        x = std::max(end, x + 1);
    }
    add(mixed, to, false);
}
}  // namespace

// A texture of an ARGB picture, its pixels kept when the software renderer draws.
SDL_Texture* Engine::Impl::TextureFrom(SDL_Surface& argb, KeptPixels* cut) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, &argb);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Uint32 format = 0;
    if (argb.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return tex;
    if (cut && softwareRenderer && cut->width == argb.w && cut->height == argb.h) {
        cut->texture = tex;
        keptPixels[tex] = std::move(*cut);
    } else {
        KeepPixels(tex, argb.pixels, argb.pitch, argb.w, argb.h);
    }
    return tex;
}

void Engine::Impl::KeepPixels(const SDL_Texture* tex, const void* pixels, int pitch, int width,
                              int height) {
    if (!softwareRenderer || !tex) return;
    KeptPixels kept = CutIntoRuns(pixels, pitch, width, height);
    if (kept.width == 0) return;
    kept.texture = const_cast<SDL_Texture*>(tex);
    keptPixels[tex] = std::move(kept);
}

KeptPixels Engine::Impl::CutIntoRuns(const void* pixels, int pitch, int width, int height) {
    KeptPixels picture;
    if (width > 65535) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.pixels.data() + size_t(y) * size_t(width),
                    static_cast<const Uint8*>(pixels) + size_t(y) * size_t(pitch),
                    size_t(width) * 4);
    CutIntoRuns(picture);
    return picture;
}

void Engine::Impl::CutIntoRuns(KeptPixels& picture) {
    const int width = picture.width;
    picture.runs.clear();
    picture.rowRuns.assign(1, 0);
    for (int y = 0; y < picture.height; ++y) {
        const Uint32* row = picture.pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width;) {
            while (x < width && Alpha(row[x]) == 0) ++x;
            const int start = x;
            while (x < width && Alpha(row[x]) != 0) ++x;
            AddRuns(row, start, x, picture.runs);
        }
        picture.rowRuns.push_back(uint32_t(picture.runs.size()));
    }
    picture.solid = std::all_of(picture.runs.begin(), picture.runs.end(),
                                [width](const KeptPixels::Run& r) {
                                    return r.solid && r.x == 0 && r.length == width;
                                }) &&
                    picture.runs.size() == size_t(picture.height);
}

// A picture's texture, made for a turned picture that SDL is to draw.
SDL_Texture* Engine::Impl::TextureOf(const KeptPixels& picture) {
    if (picture.texture) return picture.texture;
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, picture.pixels.data(), picture.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return picture.texture = tex;
}

void Engine::Impl::DestroyTexture(SDL_Texture* tex) {
    keptPixels.erase(tex);
    SDL_DestroyTexture(tex);
}

// The frame's own pixels when the engine may draw into them itself: the software renderer's,
// at the window's or headless frame's size, not scaled to a held size.
SDL_Surface* Engine::Impl::OwnTarget() {
    if (!ownBlitter || !softwareRenderer || heldWidth > 0 || SDL_GetRenderTarget(renderer))
        return nullptr;
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : surface;
    if (!target || SDL_MUSTLOCK(target)) return nullptr;
    const Uint32 format = target->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w != target->w || h != target->h)
        return nullptr;
    return target;
}

// Copies src of the picture scaled to dst, as SDL's software renderer scales a copy: each
// pixel of dst takes the picture's pixel under its middle, in steps of 1/65536 of a pixel.
// A copy inside the frame is scaled and blended at once by SDL's general blender; one that
// crosses the frame's edge is scaled into a picture of its own first, which is then copied
// as an unscaled copy is. Clear runs are left out as they are in an unscaled copy.
void Engine::Impl::OwnScaledBlit(const KeptPixels& picture, SDL_Rect src, SDL_Rect dst,
                                 SDL_Color color, SDL_Surface& target) {
    const SDL_Rect whole{0, 0, target.w, target.h};
    SDL_Rect shown;
    if (src.w <= 0 || src.h <= 0 || !SDL_IntersectRect(&dst, &whole, &shown)) return;
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const bool crossing =
        dst.x < 0 || dst.y < 0 || dst.x + dst.w > target.w || dst.y + dst.h > target.h;
    const bool unscaledBlender = plain && crossing;
    const bool frameAlpha = target.format->Amask != 0;
    const int64_t stepX = (int64_t(src.w) << 16) / dst.w, stepY = (int64_t(src.h) << 16) / dst.h;
    // The picture's column under each shown column of the frame, and the first shown column
    // at or past each of the picture's columns.
    scaledColumns.resize(size_t(shown.w));
    firstColumns.assign(size_t(src.w) + 1, shown.w);
    for (int i = 0, k = 0; i < shown.w; ++i) {
        const int column = int((stepX / 2 + int64_t(shown.x - dst.x + i) * stepX) >> 16);
        scaledColumns[size_t(i)] = src.x + column;
        for (; k <= column && k <= src.w; ++k) firstColumns[size_t(k)] = i;
    }
    scaledRow.resize(size_t(shown.w));
    // A solid stretch copied untinted comes out as the picture's own pixels from either
    // blender (but for the alpha SDL's general one leaves out of a frame without it).
    const bool copySolid = plain && (unscaledBlender || frameAlpha);
    const Uint32* rowAbove = nullptr;
    int rowAboveTook = -1;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        const int row = src.y + int((stepY / 2 + int64_t(y - dst.y) * stepY) >> 16);
        const Uint32* from = picture.pixels.data() + size_t(row) * size_t(picture.width);
        Uint32* frameRow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) +
                                                     size_t(y) * size_t(target.pitch)) +
                           shown.x;
        // Grown, a picture row makes several rows of the frame: the one above took the same
        // pixels, and copied its solid stretches already.
        const bool again = row == rowAboveTook;
        const auto* run = picture.runs.data() + picture.rowRuns[size_t(row)];
        const auto* end = picture.runs.data() + picture.rowRuns[size_t(row) + 1];
        for (; run != end && run->x < src.x + src.w; ++run) {
            const int a = std::max(int(run->x), src.x) - src.x;
            const int b = std::min(int(run->x) + int(run->length), src.x + src.w) - src.x;
            if (b <= a) continue;
            const int first = firstColumns[size_t(a)], n = firstColumns[size_t(b)] - first;
            if (n <= 0) continue;
            const int* columns = scaledColumns.data() + first;
            Uint32* out = frameRow + first;
            if (copySolid && run->solid) {
                if (again)
                    std::memcpy(out, rowAbove + first, size_t(n) * 4);
                else
                    for (int i = 0; i < n; ++i) out[i] = from[columns[i]];
                continue;
            }
            Uint32* in = scaledRow.data() + first;
            if (!again)
                for (int i = 0; i < n; ++i) in[i] = from[columns[i]];
            if (unscaledBlender)
                BlendRun(in, out, n);
            else
                BlendTintedRun(in, out, n, color, frameAlpha);
        }
        rowAbove = frameRow;
        rowAboveTook = row;
    }
}

// Copies src of the picture to dst of the same size, inside clip.
void Engine::Impl::OwnBlit(const KeptPixels& picture, SDL_Rect src, SDL_Rect dst, SDL_Color color,
                           const SDL_Rect& clip, SDL_Surface& target) {
    SDL_Rect shown;
    if (!SDL_IntersectRect(&dst, &clip, &shown)) return;
    // A picture's column and row from the frame's.
    const int dx = src.x - dst.x, dy = src.y - dst.y;
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const bool frameAlpha = target.format->Amask != 0;
    const int left = shown.x + dx, right = left + shown.w;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        const int row = y + dy;
        const Uint32* from = picture.pixels.data() + size_t(row) * size_t(picture.width);
        Uint32* frameRow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) +
                                                     size_t(y) * size_t(target.pitch));
        const auto* run = picture.runs.data() + picture.rowRuns[size_t(row)];
        const auto* end = picture.runs.data() + picture.rowRuns[size_t(row) + 1];
        for (; run != end && run->x < right; ++run) {
            const int a = std::max(int(run->x), left);
            const int n = std::min(int(run->x) + int(run->length), right) - a;
            if (n <= 0) continue;
            const Uint32* in = from + a;
            Uint32* out = frameRow + (a - dx);
            if (plain && run->solid) {
                std::memcpy(out, in, size_t(n) * 4);
            } else if (plain) {
                BlendRun(in, out, n);
            } else {
                BlendTintedRun(in, out, n, color, frameAlpha);
            }
        }
    }
}
