// The thrower's figure as both game modes build it (assets/prefabs/thrower.json): the ragdoll
// in its throwing pose, the upper body's aim pivot at the shoulder, the animators, the hand
// point that holds the spear, where a helmet sits, and the effects.
#pragma once

#include <string>

#include "platform/AssetJson.h"

class CharacterBase;
class GameObject;
class SpriteRenderer;
class Transform;

struct ThrowerFigure {
    Transform* hold = nullptr;        // the spear's place in the hand, level
    GameObject* aim = nullptr;        // turns the throwing arm towards the aim
    GameObject* armor = nullptr;      // a helmet's place on the head
    GameObject* recovery = nullptr;   // the healing effect
    SpriteRenderer* shawl = nullptr;  // a skin's cape, behind the torso; hidden until one has it
};

const AssetJson& ThrowerData();
// Built facing right, at the object's place; turn the object afterwards to face left.
ThrowerFigure BuildThrowerFigure(GameObject& o, CharacterBase& character, const std::string& skin,
                                 int baseOrder);
