#include "app/RagdollPrefab.h"

#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {
Vec2 ReadVec2(const nlohmann::json& j, Vec2 fallback) {
    return j.is_array() && j.size() == 2 ? Vec2{j[0].get<float>(), j[1].get<float>()} : fallback;
}

const nlohmann::json& Skins() {
    static const nlohmann::json skins = [] {
        auto j = Assets::LoadJson("prefabs/skins.json");
        return j && j->contains("skins") ? (*j)["skins"] : nlohmann::json::object();
    }();
    return skins;
}
}  // namespace

const RagdollLayout& RagdollLayout::Get() {
    static const RagdollLayout layout = [] {
        RagdollLayout l;
        auto j = Assets::LoadJson("prefabs/ragdoll.json");
        if (!j || !j->contains("parts")) return l;
        for (auto& p : (*j)["parts"]) {
            RagdollPartLayout part;
            part.name = p.value("name", "");
            part.parent = p.value("parent", "");
            part.sprite = p.value("sprite", part.name);
            part.pos = ReadVec2(p.value("pos", nlohmann::json()), {});
            part.rot = p.value("rot", 0.f);
            part.order = p.value("order", 0);
            part.size = ReadVec2(p.value("size", nlohmann::json()), {1, 1});
            part.pivot = ReadVec2(p.value("pivot", nlohmann::json()), {0.5f, 0.5f});
            part.tint = p.value("tint", 1.f);
            l.parts.push_back(std::move(part));
        }
        return l;
    }();
    return layout;
}

std::string SkinFolder(const std::string& skin, bool frozen) {
    const auto& skins = Skins();
    if (skins.contains(skin)) return skins[skin].value(frozen ? "frozen" : "folder", "");
    Log::Warning("Unknown skin '" + skin + "'");
    return "characters/" + skin + (frozen ? "_frozen" : "");
}

float SkinScale(const std::string& skin) {
    const auto& skins = Skins();
    return skins.contains(skin) ? skins[skin].value("scale", 1.f) : 1.f;
}

void BuildRagdollParts(GameObject& root, const std::string& skin, int baseOrder) {
    World& world = root.world();
    const std::string folder = SkinFolder(skin);
    const auto& parts = RagdollLayout::Get().parts;
    // Parts may be listed before their parents: make them all, then hang them up.
    std::vector<GameObject*> made;
    for (const RagdollPartLayout& p : parts) {
        GameObject& part = world.CreateObject(p.name, &root.transform());
        auto& sprite = part.AddComponent<SpriteRenderer>();
        sprite.sprite = Sprites::Make(folder + "/" + p.sprite, p.size, p.pivot);
        sprite.color = {p.tint, p.tint, p.tint, 1};
        sprite.sortingOrder = baseOrder + p.order;
        made.push_back(&part);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const RagdollPartLayout& p = parts[i];
        GameObject* parent = p.parent.empty() ? &root : root.FindChild(p.parent);
        if (!parent) {
            Log::Error("Ragdoll part '" + p.name + "' names a missing parent '" + p.parent + "'");
            parent = &root;
        }
        made[i]->transform().SetParent(&parent->transform(), false);
        made[i]->transform().SetLocalPosition({p.pos.x, p.pos.y, 0});
        made[i]->transform().SetLocalEulerAngles({0, 0, p.rot});
    }
    float scale = SkinScale(skin);
    root.transform().SetLocalScale({scale, scale, 1});
}
