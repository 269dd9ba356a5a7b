// Picks one of the two scenery themes (day meadow, dusk canyon) when the scene starts.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Graphics.h"

class BackGround : public Component {
  public:
    std::vector<const Sprite*> arrSpriteBG, arrSpriteTree, arrSpriteLand;  // one per theme
    SpriteRenderer* background = nullptr;
    SpriteRenderer* tree = nullptr;
    SpriteRenderer* land = nullptr;

    void OnCreate() override { Init(); }
    void Init();
    // Stretches the pictures sideways where the view is wider than they are, so no bare
    // bars show at the sides of very wide screens.
    void FitWidth(float viewWidth);
    int theme() const { return mTheme; }

  private:
    int mTheme = 0;
};
