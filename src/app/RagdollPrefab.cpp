/*
 * Builds jointed figures from three JSON files: the layout of parts, the skins that paint them,
 * and the physics that gives them bodies, shapes and hinges. The layout is read and checked once,
 * and later code relies on those checks instead of repeating them. BuildRagdollParts makes the
 * pictures and their hierarchy; BuildRagdoll calls it first, then records the parts in the
 * character's ragdoll and adds physics to them. Mistakes in the structure throw an AssetError,
 * while an unknown skin or hit type only logs a warning and takes a substitute.
 */
#include "app/RagdollPrefab.h"

#include <algorithm>

#include "app/PrefabParts.h"
#include "characters/CharacterBase.h"
#include "config/GameConfig.h"
#include "hits/CharacterCollider.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace {
// Loaded on first use and kept, so later changes to the file are not seen by a running game.
const AssetJson& Skins() {
    static const AssetJson skins =
        AssetJson::Load("prefabs/skins.json").value("skins", AssetJson::object());
    return skins;
}
}  // namespace

// The layout is built on the first call and shared from then on. If a check throws, the static
// stays unset and the next call reads the file again.
const RagdollLayout& RagdollLayout::Get() {
    static const RagdollLayout layout = [] {
        RagdollLayout l;
        const AssetJson doc = AssetJson::Load("prefabs/ragdoll.json");
        auto read = [](const AssetJson& p) {
            RagdollPartLayout part;
            part.name = p["name"].get<std::string>();
            part.parent = p.value("parent", "");
            // The picture's name defaults to the part's name, so name must be read first.
            part.sprite = p.value("sprite", part.name);
            part.pos = JsonVec2(p.value("pos", AssetJson()), {});
            part.rot = p.value("rot", 0.f);
            part.order = p.value("order", 0);
            part.size = JsonVec2(p.value("size", AssetJson()), {1, 1});
            part.pivot = JsonVec2(p.value("pivot", AssetJson()), {0.5f, 0.5f});
            part.tint = p.value("tint", 1.f);
            return part;
        };
        // Every part is named: the game finds the body, the head and the limbs by name.
        for (const AssetJson& p : doc["parts"]) l.parts.push_back(read(p));
        // An empty parent means the part hangs from the root. This pass has to come before the
        // loop check below, which looks parents up without testing that they were found.
        for (size_t i = 0; i < l.parts.size(); ++i) {
            const std::string& parent = l.parts[i].parent;
            auto named = [&](const RagdollPartLayout& p) { return p.name == parent; };
            if (!parent.empty() && std::none_of(l.parts.begin(), l.parts.end(), named))
                throw AssetError(doc["parts"][i]["parent"].where() + ": no part is named \"" +
                                 parent + "\"");
        }
        // Every character is built from all the parts, each hung below the figure's root.
        for (size_t k = 0; k < kRagdollParts; ++k) {
            const std::string_view name = PartName(RagdollPart(k));
            auto named = [&](const RagdollPartLayout& p) { return p.name == name; };
            if (std::none_of(l.parts.begin(), l.parts.end(), named))
                throw AssetError(doc["parts"].where() + ": no part is named \"" +
                                 std::string(name) + "\", which every figure needs");
        }
        // Climbs from each part to the root. With n parts an honest chain has at most n - 1
        // parents, so still having one after n steps proves a loop. With three parts where A hangs
        // from B and B from A, starting at A goes B, A, B, A and throws when steps is 3.
        for (size_t i = 0; i < l.parts.size(); ++i) {
            std::string above = l.parts[i].parent;
            for (size_t steps = 0; !above.empty(); ++steps) {
                if (steps == l.parts.size())
                    throw AssetError(doc["parts"][i]["parent"].where() +
                                     ": the part hangs from itself through its parents");
                auto named = [&](const RagdollPartLayout& p) { return p.name == above; };
                above = std::find_if(l.parts.begin(), l.parts.end(), named)->parent;
            }
        }
        // A thrower's cape, outside the shared parts.
        if (doc.contains("shawl")) {
            l.shawl = read(doc["shawl"]);
            // Set after read, so a name in the file can still choose the default picture, while
            // the part itself always ends up with this name.
            l.shawl.name = "shawls";
        }
        return l;
    }();
    return layout;
}

// An unknown skin falls back to a folder made from its name: "x" gives "characters/x", or
// "characters/x_frozen" when frozen.
std::string SkinFolder(const std::string& skin, bool frozen) {
    const auto& skins = Skins();
    if (skins.contains(skin)) return skins[skin].value(frozen ? "frozen" : "folder", "");
    Log::Warning("Unknown skin '" + skin + "'");
    return "characters/" + skin + (frozen ? "_frozen" : "");
}

// An unknown skin gets scale 1 without a warning here; SkinFolder is the one that logs it.
float SkinScale(const std::string& skin) {
    const auto& skins = Skins();
    return skins.contains(skin) ? skins[skin].value("scale", 1.f, 0.05f, 20.f) : 1.f;
}

bool SkinHasShawl(const std::string& skin) {
    const auto& skins = Skins();
    return skins.contains(skin) && skins[skin].value("shawl", false);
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
        // One tint for red, green and blue darkens the picture without shifting its hue: 0.8 gives
        // 80 percent of each.
        sprite.color = {p.tint, p.tint, p.tint, 1};
        sprite.sortingOrder = baseOrder + p.order;
        made.push_back(&part);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const RagdollPartLayout& p = parts[i];
        // The layout's parents are all parts (checked as it was read).
        GameObject* parent = p.parent.empty() ? &root : root.FindChild(p.parent);
        // The position and angle from the layout are relative to the parent, so they are set after
        // the part has moved to it.
        made[i]->transform().SetParent(&parent->transform(), false);
        made[i]->transform().SetLocalPosition({p.pos.x, p.pos.y, 0});
        made[i]->transform().SetLocalEulerAngles({0, 0, p.rot});
    }
    // Scaling the root sizes the pictures and the gaps between them together, so the layout stays
    // the same for every skin.
    float scale = SkinScale(skin);
    root.transform().SetLocalScale({scale, scale, 1});
}

namespace {
TYPE_COLLISION HitType(const std::string& name) {
    // The search runs up to and including NULL_, so a hit type must have a lower value than NULL_
    // to be found by name. One added after it would log the warning and count as NULL_.
    for (int i = 0; i <= int(TYPE_COLLISION::NULL_); ++i)
        if (EnumName(TYPE_COLLISION(i)) == name) return TYPE_COLLISION(i);
    Log::Warning("ragdoll_physics.json: unknown hit type '" + name + "'");
    return TYPE_COLLISION::NULL_;
}

void AddShape(GameObject& part, const AssetJson& tuning) {
    // A part gets one shape at most: a circle wins over a capsule, and a capsule over a box. An
    // entry with none of them adds no collider.
    if (tuning.contains("circle")) {
        auto& c = part.AddComponent<CircleCollider2D>();
        c.offset = JsonVec2(tuning["circle"].value("offset", AssetJson()), {});
        c.radius = tuning["circle"].value("radius", 0.1f);
    } else if (tuning.contains("capsule")) {
        auto& c = part.AddComponent<CapsuleCollider2D>();
        c.offset = JsonVec2(tuning["capsule"].value("offset", AssetJson()), {});
        c.size = JsonVec2(tuning["capsule"].value("size", AssetJson()), {0.1f, 0.2f});
    } else if (tuning.contains("box")) {
        auto& c = part.AddComponent<BoxCollider2D>();
        c.offset = JsonVec2(tuning["box"].value("offset", AssetJson()), {});
        c.size = JsonVec2(tuning["box"].value("size", AssetJson()), {0.2f, 0.2f});
    }
}
}  // namespace

// The result is indexed by RagdollPart, whatever the order of the layout. Fingers stay null, and
// so do LeftHand1 and RightHand1 when hands is false, so users must expect null entries.
std::vector<const Sprite*> SkinSprites(const std::string& skin, bool frozen, bool hands) {
    using P = RagdollPart;
    auto painted = [hands](P part) {
        if (part == P::LeftFinger || part == P::RightFinger) return false;
        return hands || (part != P::LeftHand1 && part != P::RightHand1);
    };
    const std::string folder = SkinFolder(skin, frozen);
    std::vector<const Sprite*> sprites(kRagdollParts, nullptr);
    for (const RagdollPartLayout& p : RagdollLayout::Get().parts)
        if (std::optional<P> part = PartNamed(p.name); part && painted(*part))
            sprites[size_t(*part)] = Sprites::Make(folder + "/" + p.sprite, p.size, p.pivot);
    return sprites;
}

// Null when the skin has no shawl. The picture comes from the skin's folder, its size and pivot
// from the shared layout.
const Sprite* ShawlSprite(const std::string& skin, bool frozen) {
    if (!SkinHasShawl(skin)) return nullptr;
    const RagdollPartLayout& shawl = RagdollLayout::Get().shawl;
    return Sprites::Make(SkinFolder(skin, frozen) + "/" + shawl.sprite, shawl.size, shawl.pivot);
}

namespace {
// A hinge must name the part it joins to, or loading fails. Limits are optional and listed lower
// first: [-30, 45] allows turning from -30 to 45. Without them the setup keeps its defaults.
HingeSetup ReadHinge(const std::string& part, const AssetJson& hinge) {
    HingeSetup setup;
    const std::string to = hinge.value("to", "");
    if (std::optional<RagdollPart> p = PartNamed(to))
        setup.to = *p;
    else
        throw AssetError(Assets::Path("prefabs/ragdoll_physics.json") + ": parts: " + part +
                         ": hinge: to: no part named \"" + to + "\"");
    if (hinge.contains("limits")) {
        setup.useLimits = true;
        setup.lowerAngle = hinge["limits"][0].get<float>();
        setup.upperAngle = hinge["limits"][1].get<float>();
    }
    return setup;
}
}  // namespace

void BuildRagdoll(GameObject& root, const std::string& skin, int baseOrder,
                  CharacterBase& character) {
    BuildRagdollParts(root, skin, baseOrder);
    Ragdoll& ragdoll = character.ragdoll;
    // Done before any physics, since the loops below find their parts through the ragdoll.
    for (size_t i = 0; i < kRagdollParts; ++i)
        ragdoll[RagdollPart(i)].object = root.FindChild(PartName(RagdollPart(i)));
    static const AssetJson physics = AssetJson::Load("prefabs/ragdoll_physics.json");
    const int layer = physics.value("layer", 8);
    // Held in a local because both loops walk it.
    const AssetJson parts = physics["parts"];
    for (auto& [name, tuning] : parts.items()) {
        const std::optional<RagdollPart> p = PartNamed(name);
        GameObject* part = p ? ragdoll.part(*p) : nullptr;
        // Entries that name no known part, or a part this figure lacks, are skipped.
        if (!part) continue;
        part->layer = layer;
        auto& body = part->AddComponent<Rigidbody2D>();
        // A static body is not moved by gravity or hits, so the figure keeps its pose until the
        // body type is changed.
        body.SetBodyType(BodyType::Static);
        ragdoll[*p].body = &body;
        AddShape(*part, tuning);
        auto& hit = part->AddComponent<CharacterCollider>();
        hit.type = HitType(tuning.value("hit", "NULL"));
        hit.character = &character;
    }
    // A second pass, because a hinge joins two parts and the other one may be listed later. By now
    // each listed part that was found has its body.
    for (auto& [name, tuning] : parts.items()) {
        const std::optional<RagdollPart> p = PartNamed(name);
        if (!p || !ragdoll.part(*p) || !tuning.contains("hinge")) continue;
        ragdoll[*p].hingeSetup = ReadHinge(name, tuning["hinge"]);
        ragdoll.MakeHinge(*p);
    }
    // Play, the hit model and the thrower's aim all hang on these.
    if (!ragdoll.part(RagdollPart::Body) || !ragdoll.part(RagdollPart::Head))
        throw AssetError(Assets::Path("prefabs/ragdoll.json") +
                         ": parts: a figure needs parts named \"body\" and \"head\"");
    if (!ragdoll.root())
        throw AssetError(Assets::Path("prefabs/ragdoll_physics.json") +
                         ": parts: the part \"body\" needs a shape");
    // Normal and frozen pictures are both fetched now. Index k means the same part in both arrays,
    // so one set can stand in for the other entry by entry.
    character.arraySpriteCharDefault = SkinSprites(skin, false);
    character.arraySpriteChar = SkinSprites(skin, true);
}
