// The bot in the shop, as a player would shop: after a game over, when it can pay for
// something, it opens the shop from the level menu, buys a spear pack first, then the
// cheapest skin, helmet or bow it may buy, puts that on, and goes back. In play it picks its
// special spears from the spear buttons.
#include <limits>

#include "app/AutoPlayer.h"
#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "progress/Profile.h"
#include "session/GameManager.h"
#include "shop/ArrowSelect.h"
#include "shop/ShopCatalogue.h"
#include "shop/ShopControl.h"

namespace {
// For names made up as it shops; its fixed ones go through AutoPlayer::Shown.
GameObject* ShownByName(const std::string& name) {
    GameObject* o = World::Current().FindObject(name);
    return o && o->activeInHierarchy() ? o : nullptr;
}

bool Special(TYPE_ARROW kind) {
    return kind != TYPE_ARROW::Default && kind != TYPE_ARROW::Null;
}
}  // namespace

void AutoPlayer::HearPurchases() {
    ShopControl* shop = ShopControl::Instance();
    if (!shop || mShopHeard.get() == shop) return;
    mShopHeard = shop;
    shop->onItemBought.AddListener([this](std::string event, std::string) {
        ++mStats.bought;
        if (event == "BuyArrow") mPackBought = true;
    });
}

bool AutoPlayer::NextBuy(ShopTarget& target) const {
    GameManager* gm = GameManager::Instance();
    Profile* profile = Profile::Instance();
    if (!gm || !profile) return false;
    const ShopCatalogue& c = ShopCatalogue::Get();
    if (!mPackBought) {
        const ShopItemData* pack = nullptr;
        for (const ShopItemData& p : c.spearPacks)
            if (p.price <= gm->coin && (!pack || p.price < pack->price)) pack = &p;
        if (pack) {
            target = {"BtnTabArrow", "Pack_" + pack->type + "Buy", "", pack->value, nullptr};
            return true;
        }
    }
    // The cheapest thing to wear that it does not have yet and may buy.
    int best = std::numeric_limits<int>::max();
    auto consider = [&](const std::vector<ShopItemData>& family, const char* tab,
                        const char* prefix, const char* equippedKey, bool bows) {
        for (const ShopItemData& i : family) {
            const bool mayBuy = !bows || profile->GetBestScore() >= i.scoreUnlock;
            if (Prefs::GetInt(i.type) > 0 || i.price > gm->coin || !mayBuy || i.price >= best)
                continue;
            best = i.price;
            target = {tab, prefix + i.type + "Buy", i.type, i.value, equippedKey};
        }
    };
    consider(c.skins, "BtnTabSkin", "Skin_", GameConfig::TextSkinUse, false);
    consider(c.helmets, "BtnTabArmor", "Armor_", GameConfig::TextArmorUse, false);
    consider(c.bows, "BtnTabBow", "Bow_", GameConfig::TextBowUse, true);
    return best != std::numeric_limits<int>::max();
}

GameObject* AutoPlayer::ShopButtonToPress() {
    // A message (the bow's question, a refusal) is answered first, by the panel rules.
    if (Shown("PanelQuest") || Shown("HouseAdOverlay")) return nullptr;
    if (Shown("BtnResultPlay")) mShopDue = true;  // a run has ended: the shop comes next
    if (!Shown("PanelShop")) {
        if (!mShopDue || !Shown("BtnPlay")) return nullptr;
        ShopTarget next;
        mPackBought = false;
        mShopStuckFrames = 0;
        mEquip = {};
        if (NextBuy(next)) return Shown("BtnShop");
        mShopDue = false;
        return nullptr;
    }
    auto leave = [this] {
        mShopDue = false;
        return Shown("BtnShopBack");
    };
    ShopTarget want;
    if (!mEquip.key.empty() && Prefs::GetInt(mEquip.key) > 0) {
        if (Prefs::GetInt(mEquip.equippedKey) == mEquip.value) return leave();  // on: done
        want = mEquip;  // bought: a second press puts it on
    } else if (!mEquip.key.empty()) {
        want = mEquip;  // still to buy
    } else if (!NextBuy(want)) {
        return leave();
    } else if (!want.key.empty()) {
        mEquip = want;
    }
    const char* tab = want.tab == "BtnTabArrow"   ? "PanelArrow"
                      : want.tab == "BtnTabSkin"  ? "PanelSkin"
                      : want.tab == "BtnTabArmor" ? "PanelArmor"
                                                  : "PanelBow";
    GameObject* button = Shown(tab) ? ShownByName(want.button) : ShownByName(want.tab);
    // What a finger cannot reach (scrolled out of view) is given up after a while.
    Vec2 at;
    if (!button || !TapPointOn(*button, at)) {
        if (++mShopStuckFrames > 180) return leave();
        return nullptr;
    }
    mShopStuckFrames = 0;
    return button;
}

GameObject* AutoPlayer::SpearButtonToPress() const {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameState != GAME_STATE::PLAYING) return nullptr;
    GameObject* choice = nullptr;
    for (const char* name : {"ArrowSelect0", "ArrowSelect1", "ArrowSelect2"}) {
        GameObject* b = Shown(name);
        ArrowSelect* s = b ? b->GetComponent<ArrowSelect>() : nullptr;
        if (!s || !Special(s->type)) continue;
        if (s->isSelected) return nullptr;  // a special kind is on already
        if (!choice && Prefs::GetInt(std::string(EnumName(s->type))) > 0) choice = b;
    }
    return choice;
}
