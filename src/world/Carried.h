// What a character carries: the projectiles stuck in its body, the items it wears or holds
// (helmet, shield, apple) and the ground tile it stands on. All of them are pooled and may
// go home on their own (an item falls off the screen, a spear leaves it); each is held by a
// Ref, so one that went back to its pool reads empty here and whoever took it out again
// keeps it. A projectile that went on into something else (a runner does not stop a spear)
// is that one's from then on. A crate holds its stuck projectiles the same way, with no one
// to wear items.
#pragma once

#include <vector>

#include "config/Enums.h"
#include "platform/Object.h"

class ArrowControl;
class Combatant;
class Component;
class Item;
class LandControl;

class Carried {
  public:
    // `holder` is the component this is part of; `wearer` the character that wears items.
    Carried(Component& holder, Combatant* wearer) : holder_(holder), wearer_(wearer) {}
    Carried(const Carried&) = delete;
    Carried& operator=(const Carried&) = delete;

    // A projectile that struck and stays stuck until it is pulled out.
    void TakeProjectile(ArrowControl& projectile);
    // The item is the wearer's from now until it goes home.
    void Wear(Item& item);
    // The items still carried, in the order they were taken.
    std::vector<Item*> Items() const;
    // The first item carried of this kind, or null.
    Item* Find(ItemType type) const;
    // The first helmet carried goes home; false when none is worn.
    bool TakeOffHelmet();
    // At death: everything worn lets go of the body and drops.
    void DropItems();
    // Every stuck projectile goes home.
    void PullOutProjectiles();
    // Projectiles and items go home; the tile stays (it goes home on its own once hidden).
    void Clear();

    // The tile stood on, until it goes home.
    Ref<LandControl> land;

  private:
    // Live entries only: the ones that went home or on are forgotten.
    void Forget();

    Component& holder_;
    Combatant* wearer_;
    std::vector<Ref<ArrowControl>> projectiles_;
    std::vector<Ref<Item>> items_;
};
