// The ragdoll figure shared by every character: sixteen parts laid out as in
// assets/prefabs/ragdoll.json, each showing its picture from a skin folder.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

class GameObject;

struct RagdollPartLayout {
    std::string name;
    std::string parent;  // "" is the character root
    std::string sprite;
    Vec2 pos{};
    float rot = 0;
    int order = 0;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    float tint = 1;
};

struct RagdollLayout {
    std::vector<RagdollPartLayout> parts;
    RagdollPartLayout shawl;  // the cape a thrower's skin may add, hung from the torso
    static const RagdollLayout& Get();
};

// Skin names map to picture folders under assets/sprites (e.g. "char1", "archer_frozen").
std::string SkinFolder(const std::string& skin, bool frozen = false);
float SkinScale(const std::string& skin);
// Whether the skin's picture set has a shawl.
bool SkinHasShawl(const std::string& skin);

class CharacterBase;

// Adds the parts under root, drawn from baseOrder upwards.
void BuildRagdollParts(GameObject& root, const std::string& skin, int baseOrder);

// The whole ragdoll: the parts, their static bodies and hit shapes on the body layer, the
// nine hinges (as in assets/prefabs/ragdoll_physics.json), all wired into the character.
void BuildRagdoll(GameObject& root, const std::string& skin, int baseOrder,
                  CharacterBase& character);
// A skin's look (the frozen twin when asked): a picture for each part a look paints, by part,
// null for the rest. A look paints the twelve drawn parts, and with `hands` the second hand
// pieces too; the fingers keep the prefab's.
std::vector<const struct Sprite*> SkinSprites(const std::string& skin, bool frozen,
                                              bool hands = false);
// The skin's shawl (frozen when asked), or null for a skin without one.
const struct Sprite* ShawlSprite(const std::string& skin, bool frozen);
