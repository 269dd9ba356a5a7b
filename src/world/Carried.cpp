#include "world/Carried.h"

#include <algorithm>

#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Assert.h"

void Carried::Forget() {
    std::erase_if(projectiles_,
                  [this](const Ref<ArrowControl>& p) { return !p || p->stuckIn != &holder_; });
    std::erase_if(items_, [](const Ref<Item>& i) { return !i; });
}

void Carried::TakeProjectile(ArrowControl& projectile) {
    Forget();
    // A spear through two of a runner's parts is stuck in it once.
    if (std::find(projectiles_.begin(), projectiles_.end(), &projectile) == projectiles_.end())
        projectiles_.emplace_back(&projectile);
    projectile.stuckIn = &holder_;
}

void Carried::Wear(Item& item) {
    GAME_ASSERT(wearer_);  // a crate wears nothing
    Forget();
    item.SetOwner(wearer_);
    items_.emplace_back(&item);
}

std::vector<Item*> Carried::Items() const {
    std::vector<Item*> live;
    for (const Ref<Item>& i : items_)
        if (Item* item = i.get()) {
            GAME_ASSERT(item->owner() == wearer_);  // what this one lists is its own
            live.push_back(item);
        }
    return live;
}

Item* Carried::Find(ItemType type) const {
    for (const Ref<Item>& i : items_)
        if (i && i->type == type) return i.get();
    return nullptr;
}

bool Carried::TakeOffHelmet() {
    auto worn = std::find_if(items_.begin(), items_.end(),
                             [](const Ref<Item>& i) { return i && IsHelmet(i->type); });
    if (worn == items_.end()) return false;
    Item* helmet = worn->get();
    items_.erase(worn);
    helmet->Reset();
    return true;
}

void Carried::DropItems() {
    for (Item* item : Items()) item->Release();
}

void Carried::PullOutProjectiles() {
    Forget();
    // Taken first: a projectile going home may be reused by someone who lists it anew.
    auto stuck = std::move(projectiles_);
    projectiles_.clear();
    for (const Ref<ArrowControl>& p : stuck) p->Reset();
}

void Carried::Clear() {
    PullOutProjectiles();
    const std::vector<Item*> worn = Items();
    items_.clear();
    for (Item* item : worn) item->Reset();
}
