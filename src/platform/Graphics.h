// What the world draws: the camera, sprites and world-space text. Drawing itself happens in
// the Renderer; these components only describe what to show, so the game runs the same
// with no window at all.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

// The screen in pixels; set by the window (or by tests).
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    // The narrowest shape the field and the interface are laid out for; a narrower screen
    // shows as much width and more height.
    static constexpr float kNarrowestAspect = 4.f / 3.f;
    static float aspect() { return float(width) / float(height); }
};

class Camera : public Component {
  public:
    float orthographicSize = 5.f;  // half the view's height in world units
    Color background{0.56f, 0.83f, 1.f, 1.f};
    // Moves the picture only (a shake): presses still land where the camera itself is.
    Vec3 viewOffset{0, 0, 0};

    static Camera* main();
    float aspect() const { return Screen::aspect(); }
    // Screen pixels have their origin at the top-left, y down; the world has y up.
    Vec3 ScreenToWorldPoint(const Vec2& screen) const;
    Vec2 WorldToScreenPoint(const Vec3& world) const;
    float pixelsPerUnit() const { return float(Screen::height) / (2 * orthographicSize); }
};

// A picture from assets/sprites with its size in world units and the point it hangs on.
struct Sprite {
    std::string file;        // relative to assets/sprites, without ".svg"
    Vec2 size{1, 1};         // world units
    Vec2 pivot{0.5f, 0.5f};  // 0,0 bottom-left .. 1,1 top-right
    // A picture given as the bytes of a PNG or JPEG file instead of a file of the game.
    std::shared_ptr<const std::string> picture;
};

class Sprites {
  public:
    // Sizes and pivots from assets/sprites/sprites.json; an unknown name gives a 1x1 sprite
    // and one warning.
    static const Sprite* Get(std::string_view name);
    // A sprite of a given size and pivot (character parts carry their own layout).
    static const Sprite* Make(std::string_view file, Vec2 size, Vec2 pivot);
    // A sprite of a whole picture from the bytes of a PNG or JPEG file (a download), its size
    // the picture's pixels and its pivot the bottom-left corner. Null when the bytes are not
    // such a picture or it is larger than maxSide pixels either way: nothing is decoded
    // before the size in its header has been checked. The same name gives the same sprite.
    static const Sprite* FromPicture(std::string_view name, std::string bytes, int maxSide = 2048);
};

// The width and height a PNG or JPEG file's header gives; false for anything else.
bool PictureSize(std::string_view bytes, int& width, int& height);

class SpriteRenderer : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color{};
    bool flipX = false;
    int sortingOrder = 0;
};

class TextMesh : public Component {
  public:
    std::string text;
    Color color{};
    float characterSize = 0.4f;  // line height in world units
    int sortingOrder = 0;
    Vec2 anchor{0.5f, 0.5f};  // which point of the text box sits on the object
};
