// Pieces that many prefabs share: tuning values read from JSON, effect children and the
// health bar over a character.
#pragma once

#include <string>

#include "platform/AssetJson.h"
#include "platform/Math.h"

class CharacterBase;
class GameObject;
class HealthBar;

// The object under key, or an empty one (every value in it then takes its default).
AssetJson Section(const AssetJson& j, const char* key);
// [x, y] as a vector, or the fallback when the value is missing or malformed.
Vec2 JsonVec2(const AssetJson& j, Vec2 fallback);
// The "#RRGGBB" or "#RRGGBBAA" text under key as a colour, or the fallback when it is missing.
Color JsonColor(const AssetJson& j, const char* key, Color fallback);
// A switched-off child that plays a particle preset when switched on.
GameObject* AddEffect(GameObject& parent, const char* name, const std::string& preset,
                      Vec3 at = {});
// The fire, explosion and poison a hit can set off on an enemy, on its torso, from the presets
// named under "effects".
void AddHitEffects(CharacterBase& enemy, GameObject& torso, const AssetJson& effects);
// A bar of "size" at "offset" over the owner: a "back" panel and a "fill" that shrinks from
// the right, drawn at "order".
HealthBar& AddHealthBar(GameObject& owner, const AssetJson& tuning);
