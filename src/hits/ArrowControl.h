// Every flying weapon: waits in a hand with a static body, flies under gravity once
// released, turns along its velocity, sticks where a target takes it and goes back to the
// pool when it leaves the screen or its holder lets go of it.
#pragma once

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Object.h"

class Combatant;
class GameObject;
class Rigidbody2D;
class TrailRenderer;
class Transform;

class ArrowControl : public Component {
  public:
    ArrowControl();

    GameObject* bow = nullptr;
    GameObject* particleBlood = nullptr;
    GameObject* particlePosion = nullptr;
    TrailRenderer* trail = nullptr;
    Rigidbody2D* rig = nullptr;
    SpriteRenderer* spriteRender = nullptr;
    GameObject* effectFire = nullptr;
    GameObject* effectFreeze = nullptr;
    bool isCollision = false;
    bool isReleaseBow = false;
    Ref<Combatant> owner;    // who threw it
    Ref<Component> stuckIn;  // the character or crate it is stuck in, in this life

    void OnCreate() override;
    void OnUpdate() override;

    virtual void Init(GameObject* bowObject, CHAR_TYPE charType, TYPE_ARROW type,
                      Combatant* ownerCharacter);
    virtual void SetCollider(Transform& part, bool isCollisionTrap);
    virtual void Reset();
    virtual void SetType(TYPE_ARROW type);
    void SetSubType(TYPE_ARROW type);
    TYPE_ARROW GetType() const { return mType; }
    TYPE_ARROW GetSubType() const { return mSubType; }
    CHAR_TYPE charType() const { return mCharType; }
    void StopMove();
    ItemType RandomItem();
    TYPE_ARROW RandomArrowType();

    TYPE_ARROW mType = TYPE_ARROW::Default;
    TYPE_ARROW mSubType = TYPE_ARROW::Default;

  protected:
    void PrepareInHand(GameObject* bowObject, CHAR_TYPE charType, Combatant* ownerCharacter);
    void ClearFlagsAndEffects();
    bool IsOutOfScreen() const;
    void TurnAlongVelocity(bool keepMirror);
    // A spear picture by kind + 1 from the world's table, or null when there is none; also
    // the picture SetSubType gives a kind.
    const Sprite* SpearSprite(size_t index) const;
    virtual float StopMoveDelay() const;
    virtual void OnStopMove() {}

    bool mIsRotation = true;
    CHAR_TYPE mCharType = CHAR_TYPE::ENEMY;
};
