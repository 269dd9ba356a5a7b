/*
 * Stores rasterised pictures as raw files: a twelve-byte header, then the rows of four-byte pixels
 * without padding. Find and Read take the same path: Open names the file and checks its header,
 * the caller reads the rows, and EndsWhole accepts them only if the file stops right there. Keep
 * writes that layout, and Prune deletes by modification time, which a successful lookup renews.
 * Keep does not prune, so the budget is applied only when Prune is called.
 */
#include "platform/PictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Log.h"

namespace {
constexpr char kMagic[4] = {'S', 'R', 'P', '1'};
constexpr size_t kHeader = 12;  // magic, width, height
}  // namespace

uint64_t PictureCache::Fingerprint(std::string_view svg) {
    uint64_t h = 1469598103934665603ull;
    // Any change here renames the files, so pictures and previews made earlier are no longer
    // found.
    for (unsigned char c : svg) h = (h ^ c) * 1099511628211ull;
    return h;
}

bool PictureCache::Has(std::string_view svg, int width, int height) const {
    std::error_code ec;
    return !dir_.empty() && std::filesystem::is_regular_file(FileFor(svg, width, height), ec);
}

std::string PictureCache::FileFor(std::string_view svg, int width, int height) const {
    char name[64];
    // The name holds the size asked for, not the size made, so a lookup needs only the request. At
    // its longest it is 16 + 1 + 11 + 1 + 11 + 5 = 45 characters, which fits the buffer.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb", (unsigned long long)Fingerprint(svg),
                  width, height);
    return dir_ + "/" + name;
}

// The kept file for that size, open at its first row, and the size it was made at; false
// when there is none or its header does not fit.
bool PictureCache::Open(std::string_view svg, int width, int height, std::ifstream& in,
                        int& madeWidth, int& madeHeight) const {
    if (dir_.empty()) return false;
    in.open(FileFor(svg, width, height), std::ios::binary);
    if (!in) return false;
    char header[kHeader];
    int32_t size[2] = {0, 0};
    if (!in.read(header, kHeader) || std::memcmp(header, kMagic, 4) != 0) return false;
    std::memcpy(size, header + 4, sizeof size);
    // The rasteriser fits the drawing inside the size asked for in its own proportions: one
    // side within a few pixels of it, the other no larger (a long ground strip comes out
    // some pixels narrower than asked), and every row there.
    const bool widthFits = std::abs(size[0] - width) <= 4,
               heightFits = std::abs(size[1] - height) <= 4;
    // Asked for 1280x100, a file of 1270x100 passes because its height fits; one of 1270x90 is
    // refused, as neither side is within 4. The upper limits also bound what the callers allocate.
    if (size[0] <= 0 || size[1] <= 0 || size[0] > width + 4 || size[1] > height + 4 ||
        !(widthFits || heightFits))
        return false;
    madeWidth = size[0];
    madeHeight = size[1];
    return true;
}

// Nothing may follow the last row either; a picture found counts as used now.
bool PictureCache::EndsWhole(std::ifstream& in, std::string_view svg, int width, int height) const {
    // A file cut short has already failed the stream while the rows were read, so this refuses
    // both too few bytes and too many.
    if (!in || in.peek() != std::ifstream::traits_type::eof()) return false;
    std::error_code ec;
    std::filesystem::last_write_time(FileFor(svg, width, height),
                                     std::filesystem::file_time_type::clock::now(), ec);
    return true;
}

SDL_Surface* PictureCache::Find(std::string_view svg, int width, int height) const {
    std::ifstream in;
    int w = 0, h = 0;
    if (!Open(svg, width, height, in, w, h)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const std::streamsize rowBytes = std::streamsize(w) * 4;
    // Rows are read one at a time because the surface's pitch may be wider than its pixels.
    for (int y = 0; y < h && in; ++y)
        in.read(static_cast<char*>(s->pixels) + size_t(y) * size_t(s->pitch), rowBytes);
    if (!EndsWhole(in, svg, width, height)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool PictureCache::Read(std::string_view svg, int width, int height, std::vector<uint32_t>& pixels,
                        int& madeWidth, int& madeHeight) const {
    std::ifstream in;
    if (!Open(svg, width, height, in, madeWidth, madeHeight)) return false;
    // If the rows then prove incomplete, the pixels are cleared but the made size stays set; when
    // Open fails, neither is touched.
    pixels.resize(size_t(madeWidth) * size_t(madeHeight));
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size() * 4));
    if (EndsWhole(in, svg, width, height)) return true;
    pixels.clear();
    return false;
}

void PictureCache::Prune() const {
    namespace fs = std::filesystem;
    if (dir_.empty()) return;
    struct Kept {
        fs::file_time_type used;
        uintmax_t bytes;
        fs::path path;
    };
    std::vector<Kept> kept;
    uintmax_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".argb") continue;
        std::error_code fileEc;
        const uintmax_t bytes = it->file_size(fileEc);
        const fs::file_time_type used = it->last_write_time(fileEc);
        if (fileEc) continue;
        kept.push_back({used, bytes, it->path()});
        total += bytes;
    }
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& k : kept) {
        // Oldest first: with files of 30, 20 and 25 MiB and a budget of 64, the first goes and the
        // other 45 stay. A file that cannot be removed still counts, so the next one goes instead.
        if (total <= budget_) break;
        std::error_code removeEc;
        if (fs::remove(k.path, removeEc)) total -= k.bytes;
    }
}

void PictureCache::Keep(std::string_view svg, int width, int height,
                        const SDL_Surface& picture) const {
    // The header records no pixel format and Find assumes ARGB8888, so nothing else may be
    // written.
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
    // If the rename fails the partial file is removed here, since Prune looks only at names ending
    // in .argb.
    std::filesystem::rename(partial, file, ec);
    if (ec) std::filesystem::remove(partial, ec);
}
