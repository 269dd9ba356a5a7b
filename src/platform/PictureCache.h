// Large pictures rasterised once per size and kept in a folder: rasterising the screen-wide
// scenery's SVGs is most of what the first frame costs. A kept picture is found by the hash of
// the SVG file's bytes and the size, so an edited file or another screen size makes a new one.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

class PictureCache {
  public:
    // An empty folder keeps nothing. Past `budgetBytes` the pictures used longest ago go.
    explicit PictureCache(std::string dir = {}, uintmax_t budgetBytes = kDefaultBudget)
        : dir_(std::move(dir)), budget_(budgetBytes) {}
    static constexpr uintmax_t kDefaultBudget = uintmax_t(64) << 20;
    // Pictures this large are worth a file; smaller ones rasterise faster than they load.
    static bool WorthKeeping(int width, int height) { return width * height >= 256 * 256; }
    // The kept picture of these SVG bytes asked for at this size (ARGB8888; the rasteriser
    // keeps the drawing's proportions, so one side may be shorter than asked), or null when
    // there is none or the file is not whole. A picture found counts as used now.
    SDL_Surface* Find(std::string_view svg, int width, int height) const;
    // The same picture's pixels straight into `pixels`, row after row with nothing between,
    // and the size it was made at: a copy less than Find for a frame that keeps plain pixels.
    bool Read(std::string_view svg, int width, int height, std::vector<uint32_t>& pixels,
              int& madeWidth, int& madeHeight) const;
    // Keeps an ARGB8888 picture made for that size; a folder that cannot be written only
    // costs the time again.
    void Keep(std::string_view svg, int width, int height, const SDL_Surface& picture) const;
    // Whether a picture of these SVG bytes at this size is kept (it may still prove cut short).
    bool Has(std::string_view svg, int width, int height) const;
    std::string FileFor(std::string_view svg, int width, int height) const;
    // The hash a kept picture (and a preview) is named by.
    static uint64_t Fingerprint(std::string_view svg);
    // Removes the pictures used longest ago until the rest fit in the budget: every new
    // window size would otherwise add its own screen-wide pictures for good.
    void Prune() const;

  private:
    bool Open(std::string_view svg, int width, int height, std::ifstream& in, int& madeWidth,
              int& madeHeight) const;
    bool EndsWhole(std::ifstream& in, std::string_view svg, int width, int height) const;
    std::string dir_;
    uintmax_t budget_;
};
