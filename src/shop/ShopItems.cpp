/*
 * Shows the cards of the four shop tabs and carries out their presses. Each Init redraws a card
 * from the store; buying pays through ShopControl and writes the store, and equipping saves the
 * choice, refreshes the thrower and redraws the tab. Skins and helmets share one buying path, bows
 * add a score limit and a question, and spear packs are counted instead of owned. Since the store
 * holds the truth, it must be written before anything is redrawn.
 */
#include "shop/ShopItems.h"

#include <string>

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "shop/ShopCatalogue.h"
#include "shop/ShopControl.h"
#include "shop/ShopPanels.h"
#include "shop/SpearSlots.h"

namespace {
const Color kLockedTint{0.4f, 0.4f, 0.45f, 1};

// The declared name doubles as the store key, so renaming an enumeration value would lose what
// players own under the old name.
std::string Key(auto value) {
    return std::string(EnumName(value));
}

void Sound(ShopControl* shop, SoundType type) {
    if (shop) shop->Sound(type);
}

// Only a first look, to choose between the message and the purchase; Spend checks the balance
// again when it pays.
bool CanPay(ShopControl* shop, int price) {
    return shop && shop->Coin() >= price;
}

void NotEnoughCoin(ShopControl* shop) {
    if (shop) shop->Message(GameConfig::TextNotEnoughCoin);
}

// Pays and stores the owned flag: false, and nothing stored, when the balance is short.
bool PayAndOwn(ShopControl* shop, int price, const std::string& key) {
    // Opened before Spend, so that the payment and the flag belong to the same batch.
    Prefs::Batch purchase;
    if (!shop || !shop->Spend(price)) return false;
    Prefs::SetInt(key, 1);
    return true;
}
// Skins and helmets: an owned one is put on; too few coins say so; otherwise the price is
// paid, the flag stored, and the item shows it is owned (put on by a second press).
template <class Element>
void BuyOrEquip(Element& e, const std::string& key, const char* event, const Color& ready,
                const Color& active) {
    Sound(e.shop, SoundType::Click);
    // Ownership is looked at before the price, so an owned item is never charged again.
    if (e.mIsUnLock) {
        e.Equip();
        return;
    }
    if (!CanPay(e.shop, e.price)) {
        NotEnoughCoin(e.shop);
        return;
    }
    // Spend can still refuse after CanPay agreed: without a session Coin reads the store, but
    // nothing can be paid.
    if (!PayAndOwn(e.shop, e.price, key)) return;
    e.ShowOwned(ready, active);
    e.shop->ItemBought(event, key);
}

}  // namespace

void SkinElement::Init(int index) {
    Entrance(index);
    btnBG = OwnButton();
    ShowState(Owned(Key(type)), Prefs::GetInt(GameConfig::TextSkinUse) == int(type), colorReady,
              colorActive);
}

void SkinElement::Buy() {
    BuyOrEquip(*this, Key(type), "BuySkin", colorReady, colorActive);
}

void SkinElement::Equip() {
    // Saved before the panel is redrawn, because each card's Init compares its own type with this
    // value to find the equipped one.
    Prefs::SetInt(GameConfig::TextSkinUse, int(type));
    if (!shop) return;
    shop->ApplySkin();
    if (shop->panelSkin) shop->panelSkin->Init();
}

void BowElement::Init(int index) {
    Entrance(index);
    ShowState(Owned(Key(type)), Prefs::GetInt(GameConfig::TextBowUse) == int(type), mColorReady,
              mColorActivate);
    // Ownership outranks the score: a bow already bought stays open even if its limit is above the
    // best score. With a limit of 50, a best of 49 locks the bow and 50 opens it.
    const bool locked = !mIsUnLock && (!shop || shop->BestScore() < scoreUnlock);
    if (imgLock) imgLock->SetActive(locked);
    if (txtLock) txtLock->text = Words(ShopCatalogue::Get().lockedLabel);
    if (picture) picture->color = locked ? kLockedTint : Color{1, 1, 1, 1};
}

// The checks go from ownership to score to coins, so a player short of both hears about the score
// first. A press on a bow that can be bought spends nothing yet: the payment waits in Unlock,
// handed over as the answer to the question.
void BowElement::Buy() {
    Sound(shop, SoundType::Click);
    const ShopCatalogue& c = ShopCatalogue::Get();
    if (mIsUnLock)
        Equip();
    else if (!shop || shop->BestScore() < scoreUnlock)
        shop->Message(Words(c.lockedMessage));
    else if (!CanPay(shop, price))
        NotEnoughCoin(shop);
    else
        shop->Message(std::string(GameConfig::TextBuy) + "\n" + Words(c.buyLine),
                      [this] { Unlock(); });
    SetDescription();
}

// Fills in every occurrence of each placeholder, working on a copy so the catalogue's text stays
// as it is. For a bow named Ice at 200, "{name} for {price} coins" becomes "Ice for 200 coins".
std::string BowElement::Words(std::string text) const {
    for (auto [key, value] : {std::pair{"{name}", itemName},
                              {"{price}", std::to_string(price)},
                              {"{score}", std::to_string(scoreUnlock)}})
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
            text.replace(at, std::string(key).size(), value);
    return text;
}

// Buys without equipping: the bow shows as owned, and another press puts it on.
void BowElement::Unlock() {
    // The balance is looked at again: the answer may come after other spending.
    if (mIsUnLock || !PayAndOwn(shop, price, Key(type))) return;
    ShowOwned(mColorReady, mColorActivate);
    shop->ItemBought("BuyBow", Key(type));
}

void BowElement::Equip() {
    Prefs::SetInt(GameConfig::TextBowUse, int(type));
    if (!shop) return;
    shop->ReInitThrower();
    if (shop->panelBow) shop->panelBow->Init();
}

void ArmorElement::Init(int index) {
    Entrance(index);
    mBtnBG = OwnButton();
    ShowState(Owned(Key(type)), Prefs::GetInt(GameConfig::TextArmorUse) == int(type), mColorReady,
              mColorActivate);
}

void ArmorElement::Buy() {
    BuyOrEquip(*this, Key(type), "BuyArmor", mColorReady, mColorActivate);
}

// Follows the same order as the bow: store the choice, refit the thrower, then redraw the tab so
// the helmet worn before loses its mark.
void ArmorElement::Equip() {
    Prefs::SetInt(GameConfig::TextArmorUse, int(type));
    if (!shop) return;
    shop->ReInitThrower();
    if (shop->panelArmor) shop->panelArmor->Init();
}

// The use button and the in-play caption exclude each other: with spears left, the card shows the
// caption if the kind is on an in-game button and the use button if not. With none left, both are
// hidden.
void ShopArrowElement::Init() {
    if (mBtnBG) mBtnBG->pressedSprite = spriteBGPress;
    const int left = SpearSlots::Left(type);
    if (txtNumber) txtNumber->text = std::to_string(left);
    if (txtPrice) txtPrice->text = std::to_string(price);
    const bool onButton = SpearSlots::SlotOf(type) >= 0;
    if (btnUse) btnUse->SetActive(left > 0 && !onButton);
    if (txtInPlay) txtInPlay->SetActive(left > 0 && onButton);
}

void ShopArrowElement::Buy() {
    Sound(shop, SoundType::Click);
    if (!CanPay(shop, price)) {
        NotEnoughCoin(shop);
        return;
    }
    Prefs::Batch purchase;  // the price, the pack and the button it goes on
    if (!shop->Spend(price)) return;
    // A pack adds to what is left, so 2 spears become 2 + kPackSize. ArrowSelect counts down this
    // same stored number as spears are thrown.
    const int count = Prefs::GetInt(Key(type)) + kPackSize;
    Prefs::SetInt(Key(type), count);
    SpearSlots::Offer(type);
    // Redrawn after the offer, since Init asks SpearSlots whether the kind is now on a button.
    if (shop->panelArrow) shop->panelArrow->ShowItems();
    shop->ItemBought("BuyArrow", Key(type));
}

// Costs nothing; it only changes which kind sits on a button, and redrawing the whole tab also
// updates the card of a kind that lost its place.
void ShopArrowElement::Use() {
    Sound(shop, SoundType::Click);
    SpearSlots::Put(type);
    if (shop && shop->panelArrow) shop->panelArrow->ShowItems();
}

// Packs are not worn, so this only shows the description and stores nothing.
void ShopArrowElement::Equip() {
    Sound(shop, SoundType::Click);
    SetDescription();
}

void ShopArrowElement::SetDescription() {
    if (shop) shop->SetDescrip(txtDesc);
}
