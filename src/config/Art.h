// The pictures play dresses its figures and projectiles in. Each world keeps one set: the
// scene fills what it shows as it builds the field, and whatever draws a thrower, an archer,
// a spear, a crate or a spear button reads it from its own world, in single player and in
// the duel alike. A field that fills nothing (a test's) keeps what its prefabs were built with.
#pragma once

#include <cstddef>
#include <vector>

#include "config/Enums.h"
#include "platform/Graphics.h"
#include "platform/World.h"

// A look: a picture for each part of the figure, by part (RagdollPart), null where the part
// keeps what it shows; the thrower's shawl, for the looks that have one; and the helmet that
// comes with it.
struct Skin {
    std::vector<const Sprite*> arrSprite;
    const Sprite* shawl = nullptr;
    ItemType helmetType = ItemType(0);
};

struct Art {
    std::vector<Skin> arrSkin, arrSkinFreeze;  // the throwers' looks by skin, and frozen
    std::vector<Skin> arrSpriteArcher, arrSpriteArcherFreeze;  // [0] an archer, [1] the boss
    // Projectile pictures by kind + 1 (index 1 is the plain kind, 2 freeze, 3 fire,
    // 4 explosion, 5 poison; index 0 is the spear as it leaves the hand). The stuck spear's
    // pictures are in arrSpriteSpearCol; the spear buttons' icons by kind, the empty kind
    // last.
    std::vector<const Sprite*> arrSpriteArrow, arrIconArrow, arrSpriteSpear, arrSpriteSpearCol;
    std::vector<const Sprite*> arrSpriteTrap;  // the duel's crates

    static Art& Of(World& world) { return world.kept.Get<Art>(); }
    // The picture at `index`, or null where the table has none.
    static const Sprite* Pick(const std::vector<const Sprite*>& table, size_t index) {
        return index < table.size() ? table[index] : nullptr;
    }
};
