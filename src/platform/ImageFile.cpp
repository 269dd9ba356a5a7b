/*
 * Decodes a picture into tightly packed 32-bit pixels and counts the distinct values on a grid of
 * them; a failed Read leaves the earlier picture in place.
 */
#include "platform/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_set>

#include "platform/Log.h"

bool ImageFile::Read(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Cannot read the picture " + path + ": " + SDL_GetError());
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // Surface rows may be padded, so the source advances by pitch bytes while the copy
        // advances by width pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch));
        std::copy(row, row + width, pixels.begin() + size_t(y) * size_t(width));
    }
    SDL_FreeSurface(rgba);
    return true;
}

// step must be positive. A 5x3 picture at step 2 samples six pixels; an empty one gives 0.
int ImageFile::DistinctColours(int step) const {
    std::unordered_set<uint32_t> seen;
    for (int y = 0; y < height; y += step)
        for (int x = 0; x < width; x += step) seen.insert(At(x, y));
    return int(seen.size());
}
