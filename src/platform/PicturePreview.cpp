/*
 * Picks the sprites that get a preview, judged at the screen's 72 pixels per unit, and derives
 * each preview's size at the smaller kPixelsPerUnit and its file name from the hash of the SVG's
 * bytes.
 */
#include "platform/PicturePreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/AssetJson.h"
#include "platform/Graphics.h"
#include "platform/PictureCache.h"

namespace {
constexpr float kScreenPixelsPerUnit = 72;

int Pixels(float units, float perUnit) {
    // Never below one pixel: 0.02 units at 14.4 round to 0 and become 1.
    return std::max(1, int(std::lround(units * perUnit)));
}
}  // namespace

std::vector<const Sprite*> PicturePreview::Listed() {
    std::vector<const Sprite*> listed;
    for (const auto& [name, info] : AssetJson::Load("sprites/sprites.json").items()) {
        if (info.contains("units")) continue;  // an interface picture, sized in its own pixels
        const Sprite* sprite = Sprites::Get(name);
        // A sprite of 4x4 units comes to 288x288 pixels and is listed; one of 3x3 comes to
        // 216x216, below 256 * 256, and is not.
        if (PictureCache::WorthKeeping(Pixels(sprite->size.x, kScreenPixelsPerUnit),
                                       Pixels(sprite->size.y, kScreenPixelsPerUnit)))
            listed.push_back(sprite);
    }
    return listed;
}

int PicturePreview::Width(const Sprite& sprite) {
    return Pixels(sprite.size.x, kPixelsPerUnit);
}

int PicturePreview::Height(const Sprite& sprite) {
    return Pixels(sprite.size.y, kPixelsPerUnit);
}

std::string PicturePreview::File(const Sprite& sprite, std::string_view svg) {
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016llx", (unsigned long long)PictureCache::Fingerprint(svg));
    return "sprites/previews/" + sprite.file + "-" + hash + ".png";
}
