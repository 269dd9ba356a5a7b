#include "world/BackGround.h"

#include "platform/Random.h"

void BackGround::Init() {
    mTheme = Random::Range(0, 2);
    auto pick = [this](SpriteRenderer* r, const std::vector<const Sprite*>& sprites) {
        if (r && size_t(mTheme) < sprites.size()) r->sprite = sprites[mTheme];
    };
    pick(background, arrSpriteBG);
    pick(land, arrSpriteLand);
    pick(tree, arrSpriteTree);
}
