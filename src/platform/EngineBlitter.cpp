// The engine's own blitter for the software renderer. SDL blends every pixel of a copied
// picture, clear ones and solid ones alike, and a tinted picture through its slowest general
// blender. This one leaves out the clear runs each row of a picture was cut into when it was
// made, copies long solid runs whole, and blends the rest with the same sums as SDL's
// blenders, so a frame comes out the same to the bit.
#include <algorithm>
#include <cstring>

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
SDL_Texture* Engine::Impl::TextureFrom(SDL_Surface& argb) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, &argb);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Uint32 format = 0;
    if (argb.format->format == SDL_PIXELFORMAT_ARGB8888 &&
        SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) == 0 &&
        format == SDL_PIXELFORMAT_ARGB8888)
        KeepPixels(tex, argb.pixels, argb.pitch, argb.w, argb.h);
    return tex;
}

void Engine::Impl::KeepPixels(const SDL_Texture* tex, const void* pixels, int pitch, int width,
                              int height) {
    if (!softwareRenderer || !tex || width > 65535) return;
    KeptPixels& kept = keptPixels[tex];
    kept.width = width;
    kept.height = height;
    kept.texture = const_cast<SDL_Texture*>(tex);
    kept.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(kept.pixels.data() + size_t(y) * size_t(width),
                    static_cast<const Uint8*>(pixels) + size_t(y) * size_t(pitch),
                    size_t(width) * 4);
    CutIntoRuns(kept);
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
                for (int i = 0; i < n; ++i) out[i] = Blend(in[i], out[i]);
            } else {
                for (int i = 0; i < n; ++i) out[i] = BlendTinted(in[i], out[i], color, frameAlpha);
            }
        }
    }
}
