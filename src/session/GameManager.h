// The single-player session controller: match state, screen bounds and the art tables that
// the rest of the game reads.
#pragma once

#include <vector>

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Math.h"

class GameManager : public Component {
public:
    // World position of the screen's top-right corner: x and y are the half-width and
    // half-height of the view, the bottom edge is at -y.
    static inline Vec3 screenSzie{8.889f, 5.f, 0};
    static GameManager* Instance() { return _instance.get(); }

    GAME_STATE gameState = GAME_STATE::IDLE;
    // Projectile pictures by kind + 1 (index 1 is the plain kind, 2 freeze, 3 fire,
    // 4 explosion, 5 poison; index 0 is the spear as it leaves the hand).
    std::vector<const Sprite*> arrSpriteArrow;
    std::vector<const Sprite*> arrSpriteSpear;
    std::vector<const Sprite*> arrSpriteSpearCol;  // a spear stuck in a target
    Color colorZeroAlpha{};
    Color colorActivated{};

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline Ref<GameManager> _instance;
};
