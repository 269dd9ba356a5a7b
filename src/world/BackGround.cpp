/*
 * Draws one theme number and uses it as the index into three picture lists, so sky, land and trees
 * match.
 */
#include "world/BackGround.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Random.h"

void BackGround::Init() {
    // The upper bound is excluded: 0 or 1.
    mTheme = Random::Range(0, 2);
    auto pick = [this](SpriteRenderer* r, const std::vector<const Sprite*>& sprites) {
        if (r && size_t(mTheme) < sprites.size()) r->sprite = sprites[mTheme];
    };
    pick(background, arrSpriteBG);
    pick(land, arrSpriteLand);
    pick(tree, arrSpriteTree);
}

void BackGround::FitWidth(float viewWidth) {
    for (SpriteRenderer* r : {background, tree, land}) {
        if (!r || !r->sprite || r->sprite->size.x <= 0) continue;
        Transform& t = r->transform();
        Vec3 scale = t.localScale();
        // A picture 10 wide in a view of 12 gets 1.2; in a view of 8 it stays at 1.
        scale.x = std::max(1.f, viewWidth / r->sprite->size.x);
        t.SetLocalScale(scale);
    }
}
