#include "platform/PictureCache.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace {
constexpr char kMagic[4] = {'S', 'R', 'P', '1'};
constexpr size_t kHeader = 12;  // magic, width, height

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}
}  // namespace

std::string PictureCache::FileFor(std::string_view svg, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb", (unsigned long long)Fnv1a(svg), width,
                  height);
    return dir_ + "/" + name;
}

SDL_Surface* PictureCache::Find(std::string_view svg, int width, int height) const {
    if (dir_.empty()) return nullptr;
    std::ifstream in(FileFor(svg, width, height), std::ios::binary);
    if (!in) return nullptr;
    char header[kHeader];
    int32_t size[2] = {0, 0};
    if (!in.read(header, kHeader) || std::memcmp(header, kMagic, 4) != 0) return nullptr;
    std::memcpy(size, header + 4, sizeof size);
    // The rasteriser fits the drawing inside the size asked for in its own proportions: one
    // side within a few pixels of it, the other no larger (a long ground strip comes out
    // some pixels narrower than asked), and every row there.
    const bool widthFits = std::abs(size[0] - width) <= 4,
               heightFits = std::abs(size[1] - height) <= 4;
    if (size[0] <= 0 || size[1] <= 0 || size[0] > width + 4 || size[1] > height + 4 ||
        !(widthFits || heightFits))
        return nullptr;
    width = size[0];
    height = size[1];
    const std::streamsize rowBytes = std::streamsize(width) * 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    bool whole = true;
    for (int y = 0; y < height && whole; ++y)
        whole =
            bool(in.read(static_cast<char*>(s->pixels) + size_t(y) * size_t(s->pitch), rowBytes));
    // Nothing may follow the last row either.
    if (!whole || in.peek() != std::ifstream::traits_type::eof()) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

void PictureCache::Keep(std::string_view svg, int width, int height,
                        const SDL_Surface& picture) const {
    if (dir_.empty() || picture.format->format != SDL_PIXELFORMAT_ARGB8888) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::string file = FileFor(svg, width, height);
    // Written aside and renamed, so that a run stopped halfway leaves no half picture.
    const std::string partial = file + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const int32_t size[2] = {picture.w, picture.h};
        out.write(kMagic, 4);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        for (int y = 0; y < picture.h; ++y)
            out.write(static_cast<const char*>(picture.pixels) + size_t(y) * size_t(picture.pitch),
                      std::streamsize(picture.w) * 4);
        if (!out) {
            Log::Warning("Cannot keep a rasterised picture in " + dir_);
            out.close();
            std::filesystem::remove(partial, ec);
            return;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) std::filesystem::remove(partial, ec);
}
