// The shop's items by family: skins, bows and helmets (which share ShopElement's states and
// entrance) and the spear packs.
#pragma once

#include <string>

#include "config/Enums.h"
#include "platform/Component.h"
#include "shop/ShopElement.h"

// A look for the thrower. Bought with coins, then a second press puts it on.
class SkinElement : public ShopElement {
  public:
    SkinType type = SkinType::Char1;
    ItemType helmetType = ItemType(0);  // comes with the skin; the thrower reads it, not the shop
    Color colorActive = ShopActiveColor();
    Color colorReady = ShopReadyColor();
    UIButton* btnBG = nullptr;

    void Init(int index) override;
    void Buy() override;
    void Equip() override;
};

// A bow: its spear kind is thrown every time. Needs coins and a best score: one the best score
// does not reach yet shows a lock and the score it needs. The buy is confirmed in the message
// box, which names the bow and its price; a buy that cannot be made says why.
class BowElement : public ShopElement {
  public:
    BowType type = BowType::Default;
    int scoreUnlock = 0;
    GameObject* imgLock = nullptr;  // the lock with its label, over the picture
    UIText* txtLock = nullptr;
    UIImage* picture = nullptr;  // dimmed while locked
    Color mColorReady = ShopReadyColor();
    Color mColorActivate = ShopActiveColor();

    void Init(int index) override;
    void Buy() override;
    void Unlock();
    void Equip() override;

  private:
    // A text of the catalogue with this bow's name, price and needed score filled in.
    std::string Words(std::string text) const;
};

// A helmet the thrower wears on every run.
class ArmorElement : public ShopElement {
  public:
    ItemType type = ItemType::ArmorHead1;
    UIButton* mBtnBG = nullptr;
    Color mColorReady = ShopReadyColor();
    Color mColorActivate = Color::FromHex("#08FF00");

    void Init(int index) override;
    void Buy() override;
    void Equip() override;
};

// A pack of five special spears of one kind, for the in-game spear buttons. A kind with
// spears that waits for a button shows USE, which puts it on one; one on a button says so.
class ShopArrowElement : public Component {
  public:
    static constexpr int kPackSize = 5;

    int price = 0;
    TYPE_ARROW type = TYPE_ARROW::Freeze;
    UIText* txtNumber = nullptr;
    UIText* txtPrice = nullptr;
    UIImage* imgAvatar = nullptr;
    std::string txtDesc;
    const Sprite* spriteBGPress = nullptr;
    UIButton* mBtnBG = nullptr;
    GameObject* btnUse = nullptr;
    GameObject* txtInPlay = nullptr;
    ShopControl* shop = nullptr;

    void Init();
    void Buy();
    void Use();
    void Equip();
    void SetDescription();
};
