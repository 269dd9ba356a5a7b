// The magic caster's ball. It does not fly by physics: at launch it samples a curve from the
// wand to where the player stands, bowed up through a randomly placed middle point, and then
// eases from sample to sample. Any body part it touches blows its owner apart (a freezing
// ball freezes it first); a projectile that shoots it down opens a short-lived burst area
// that hands the ball's kind to the first body part it reaches.
#pragma once

#include <vector>

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/Math.h"

class Combatant;
class CharacterCollider;
class GameObject;

class MagicBall : public Component {
  public:
    GameObject* particleExplosion = nullptr;  // shown where the ball strikes a body
    GameObject* subCollider = nullptr;        // the burst area, off while the ball flies
    float mGravity = 10;
    Vec3 velocity{};
    TYPE_ARROW type = TYPE_ARROW::Explosion;
    float mAngle = 0;
    float mFiringAngle = 45;
    Vec3 mOrgPos{};
    Vec3 mTargetPos{};
    Vec3 mVelocity{};
    float mSpeed = 5;  // share of the way to the next point covered per second

    MagicBall();
    void OnUpdate() override;
    void OnTriggerEnter(GameObject& other) override;

    // Placed at position, with a fresh path to where the player stands now.
    void Init(const Vec3& position);
    void SetType(TYPE_ARROW t) { type = t; }
    // Hands the ball's kind to a character and puts the ball out.
    void SubCollider(Combatant* character);

    // The middle point of a path: k tenths of the way across (2..6), and the higher end's
    // height times m (1..3).
    static Vec3 ControlPoint(const Vec3& fromPos, const Vec3& toPos, int k, int m);

    const std::vector<Vec3>& path() const { return lstPoint; }
    int indexCur() const { return mIndexCur; }
    bool isMove() const { return mIsMove; }
    bool isSubCollider() const { return mIsSubCollider; }

  private:
    std::vector<Vec3> GetBezier(const Vec3& fromPos, const Vec3& toPos);
    void FollowPath();
    void DeActive();
    void PutOut();

    bool mIsSubCollider = false;
    CharacterCollider* mCharCollider = nullptr;
    int mIndexCur = 0;
    bool mIsMove = false;
    std::vector<Vec3> lstPoint;
};
