// Fits the camera to the background's height (and, on a screen narrower than 4:3, to the
// 4:3 width) and publishes the field's half-size as the screen bounds of the game.
#pragma once

#include "platform/Component.h"
#include "platform/Graphics.h"

class ResizeCamera : public Component {
  public:
    SpriteRenderer* bgResize = nullptr;

    void OnCreate() override { Resize(); }
    // A window resized during play (or a phone turned) fits the view again.
    void OnUpdate() override;
    void Resize();

  private:
    Camera* mCamera = nullptr;
    int mWidth = 0, mHeight = 0;  // the screen the view was last fitted to
};
