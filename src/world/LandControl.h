// The floating ground tile under a character: placed at spawn, slides left under a runner,
// and goes back to the pool a second after its character dies so the body falls.
#pragma once

#include "platform/Component.h"
#include "platform/Graphics.h"

class LandControl : public Component {
  public:
    float speed = 2.f;  // units per second while sliding
    SpriteRenderer* spriteRender = nullptr;

    void OnEnable() override;
    void OnUpdate() override;
    void Init(const Vec3& position, bool activeSprite);
    void HideLand() { mIsHide = true; }
    void Move() { mIsMove = true; }
    void StopMove() { mIsMove = false; }
    bool isHiding() const { return mIsHide; }
    bool isMoving() const { return mIsMove; }

  private:
    float mTime = 0;
    bool mIsHide = false;
    bool mIsMove = false;
};
