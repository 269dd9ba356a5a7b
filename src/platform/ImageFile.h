// Reading a saved picture back (PNG or any format the image loader knows): tools and tests
// check what was really written, not what the renderer meant to draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImageFile {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA, row by row from the top

    // False, with the reason in the log, when the file cannot be read as a picture.
    bool Read(const std::string& path);
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Distinct colours on a grid of step x step pixels: a blank or one-colour frame has one.
    int DistinctColours(int step) const;
};
