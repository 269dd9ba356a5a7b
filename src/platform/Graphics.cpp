#include "platform/Graphics.h"

#include <deque>
#include <unordered_map>

#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

Camera* Camera::main() {
    return World::HasCurrent() ? World::Current().FindFirstActive<Camera>() : nullptr;
}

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
            made.push_back({name, size, pivot});
            byName[name] = &made.back();
        }
    }
};

SpriteTable& Table() {
    static SpriteTable table;
    if (!table.loaded) table.Load();
    return table;
}
}  // namespace

const Sprite* Sprites::Get(std::string_view name) {
    SpriteTable& t = Table();
    auto it = t.byName.find(std::string(name));
    if (it != t.byName.end()) return it->second;
    Log::Warning("Sprite '" + std::string(name) + "' is not listed in sprites/sprites.json");
    t.made.push_back({std::string(name), {1, 1}, {0.5f, 0.5f}});
    t.byName[std::string(name)] = &t.made.back();
    return &t.made.back();
}

const Sprite* Sprites::Make(std::string_view file, Vec2 size, Vec2 pivot) {
    SpriteTable& t = Table();
    std::string key = std::string(file) + "@" + std::to_string(size.x) + "x" +
                      std::to_string(size.y) + "@" + std::to_string(pivot.x) + "," +
                      std::to_string(pivot.y);
    auto it = t.byName.find(key);
    if (it != t.byName.end()) return it->second;
    t.made.push_back({std::string(file), size, pivot});
    t.byName[key] = &t.made.back();
    return &t.made.back();
}
