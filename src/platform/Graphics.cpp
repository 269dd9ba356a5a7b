/*
 * Converts between screen and world positions for the camera and keeps the table of sprites that
 * drawing code refers to by pointer. The table is filled from a JSON list on first use and grows
 * when Get meets an unknown name, or when Make or FromPicture describes a new sprite. For pictures
 * handed over as bytes, the size is read from the PNG or JPEG header before anything is decoded.
 */
#include "platform/Graphics.h"

#include <SDL_image.h>

#include <deque>
#include <unordered_map>

#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

Camera* Camera::main() {
    return World::HasCurrent() ? World::Current().FindFirstActive<Camera>() : nullptr;
}

// The screen's centre is the camera's position and y is turned over: at 800x600, 100 pixels per
// unit and a camera at the origin, (500, 200) becomes (1, 1).
Vec3 Camera::ScreenToWorldPoint(const Vec2& screen) const {
    float ppu = pixelsPerUnit();
    Vec3 c = transform().position();
    return {c.x + (screen.x - Screen::width * 0.5f) / ppu,
            c.y - (screen.y - Screen::height * 0.5f) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(const Vec3& world) const {
    float ppu = pixelsPerUnit();
    Vec3 c = transform().position();
    return {Screen::width * 0.5f + (world.x - c.x) * ppu,
            Screen::height * 0.5f - (world.y - c.y) * ppu};
}

namespace {
// The sprites live in a deque because adding at its end leaves earlier elements where they are; a
// vector would move them and break the pointers in byName and those already handed out.
struct SpriteTable {
    std::deque<Sprite> made;
    std::unordered_map<std::string, const Sprite*> byName;
    bool loaded = false;

    void Load() {
        loaded = true;
        const AssetJson table = AssetJson::Load("sprites/sprites.json");
        auto pair = [](const AssetJson& xy) {
            return Vec2{xy[0].get<float>(), xy[1].get<float>()};
        };
        for (const auto& [name, info] : table.items()) {
            const Vec2 size = pair(info["size"]);
            const Vec2 pivot = info.contains("pivot") ? pair(info["pivot"]) : Vec2{0.5f, 0.5f};
            made.push_back({name, size, pivot, {}});
            byName[name] = &made.back();
        }
    }
};

SpriteTable& Table() {
    SpriteTable& table = EngineContext::Current().kept.Get<SpriteTable>();
    if (!table.loaded) table.Load();
    return table;
}
}  // namespace

const Sprite* Sprites::Get(std::string_view name) {
    SpriteTable& t = Table();
    auto it = t.byName.find(std::string(name));
    if (it != t.byName.end()) return it->second;
    Log::Warning("Sprite '" + std::string(name) + "' is not listed in sprites/sprites.json");
    t.made.push_back({std::string(name), {1, 1}, {0.5f, 0.5f}, {}});
    t.byName[std::string(name)] = &t.made.back();
    return &t.made.back();
}

const Sprite* Sprites::Make(std::string_view file, Vec2 size, Vec2 pivot) {
    SpriteTable& t = Table();
    // Size and pivot are part of the key, so one file can serve several sprites of different
    // shape.
    std::string key = std::string(file) + "@" + std::to_string(size.x) + "x" +
                      std::to_string(size.y) + "@" + std::to_string(pivot.x) + "," +
                      std::to_string(pivot.y);
    auto it = t.byName.find(key);
    if (it != t.byName.end()) return it->second;
    t.made.push_back({std::string(file), size, pivot, {}});
    t.byName[key] = &t.made.back();
    return &t.made.back();
}

namespace {
unsigned Byte(std::string_view b, size_t at) {
    // Through unsigned char, since a plain char may be signed and turn 0xFF negative.
    return static_cast<unsigned char>(b[at]);
}
unsigned BigEndian16(std::string_view b, size_t at) {
    return Byte(b, at) << 8 | Byte(b, at + 1);
}

bool PngSize(std::string_view b, int& width, int& height) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Signature, chunk length and chunk type take 16 bytes; width and height follow with four
    // each, hence the 24.
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") return false;
    const unsigned long w = (unsigned long)BigEndian16(b, 16) << 16 | BigEndian16(b, 18);
    const unsigned long h = (unsigned long)BigEndian16(b, 20) << 16 | BigEndian16(b, 22);
    if (w == 0 || h == 0 || w > 1u << 30 || h > 1u << 30) return false;
    width = int(w);
    height = int(h);
    return true;
}

// Walks the markers up to the first frame header, which holds the size.
bool JpegSize(std::string_view b, int& width, int& height) {
    if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (Byte(b, at) != 0xFF) return false;
        const unsigned marker = Byte(b, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20. Less than 2 is malformed.
        const unsigned length = BigEndian16(b, at + 2);
        if (length < 2) return false;
        // C4, C8 and CC lie in the range of the frame headers but are not frames.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return false;
            height = int(BigEndian16(b, at + 5));
            width = int(BigEndian16(b, at + 7));
            return width > 0 && height > 0;
        }
        at += 2 + length;
    }
    return false;
}
}  // namespace

bool PictureSize(std::string_view bytes, int& width, int& height) {
    return PngSize(bytes, width, height) || JpegSize(bytes, width, height);
}

const Sprite* Sprites::FromPicture(std::string_view name, std::string bytes, int maxSide) {
    SpriteTable& t = Table();
    const std::string key = "picture:" + std::string(name);
    // The name alone decides: a later call with other bytes gets the first sprite. Failures are
    // not stored and may be tried again.
    if (auto it = t.byName.find(key); it != t.byName.end()) return it->second;
    int width = 0, height = 0;
    // Checked on the header, so an oversized picture is turned down before memory is spent on
    // decoding it.
    if (!PictureSize(bytes, width, height) || width > maxSide || height > maxSide) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) return nullptr;
    // Decoding proves that the data is readable and agrees with its header. The pixels are then
    // dropped; the sprite keeps the encoded bytes.
    const bool sameSize = decoded->w == width && decoded->h == height;
    SDL_FreeSurface(decoded);
    if (!sameSize) return nullptr;
    Sprite sprite{key, {float(width), float(height)}, {0, 0}, {}};
    // Moved only now, because the SDL reader above works directly on this buffer without copying
    // it.
    sprite.picture = std::make_shared<const std::string>(std::move(bytes));
    t.made.push_back(std::move(sprite));
    t.byName[key] = &t.made.back();
    return &t.made.back();
}
