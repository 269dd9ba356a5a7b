// Small pictures of the screen-wide scenery that ship with the game. On a first start nothing
// is kept yet and rasterising the scenery takes longer than a frame may: the window's first
// frames show these previews scaled up until the full pictures are ready. A preview is named
// by the hash of its SVG's bytes, so one made from an older drawing is never shown.
// `previews ASSETS` (tools/previews.cpp) makes them again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Sprite;

class PicturePreview {
  public:
    // A preview's pixels per world unit: a fifth of a 720-line screen's, enough to show the
    // shapes and colours of the scene for the few frames the full picture takes.
    static constexpr float kPixelsPerUnit = 14.4f;
    // The sprites of sprites.json that have a preview: those in world units that are large
    // at a 720-line screen (72 pixels per unit).
    static std::vector<const Sprite*> Listed();
    static int Width(const Sprite& sprite);
    static int Height(const Sprite& sprite);
    // The preview's path within the assets folder.
    static std::string File(const Sprite& sprite, std::string_view svg);
};
