// The shop panel: four tabs (skins, bows, helmets, spear packs), the coin label and the
// description box. It opens over the single-player menu and goes back to it.
#pragma once

#include <functional>
#include <string>

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Singleton.h"
#include "platform/UI.h"

class PanelArmor;
class PanelArrow;
class PanelBow;
class PanelSkin;
class ShopSession;
class TimeToLive;

class ShopControl : public Component, public Singleton<ShopControl> {
  public:
    PanelArmor* panelArmor = nullptr;
    PanelArrow* panelArrow = nullptr;
    PanelSkin* panelSkin = nullptr;
    PanelBow* panelBow = nullptr;
    UIText* txtGold = nullptr;
    UIText* txtDescription = nullptr;  // its parent is the description box
    TimeToLive* descriptionLife = nullptr;
    ShopSession* session = nullptr;

    // Every buy paid in coins, after it is stored: the family's event ("BuySkin", "BuyBow",
    // "BuyArmor", "BuyArrow") and the item's stored name. Analytics hears it here; anything
    // else that cares about a purchase (achievements) listens too.
    UIEvent<std::string, std::string> onItemBought;

    void OnCreate() override;

    void Init();
    void Back();
    void SetCoin();
    void SetDescrip(const std::string& text);
    void DeActiveDescrip();

    // What the items use of the game around them (all safe without a session).
    int Coin() const;
    int BestScore() const;
    // Pays a price through the session: false, and nothing spent, when the balance is short.
    bool Spend(int price);
    void ItemBought(const std::string& event, const std::string& item);
    void Message(const std::string& text, std::function<void()> confirm = {});
    void Sound(SoundType type) const;
    void ApplySkin();
    void ReInitThrower();

  private:
    GameObject* DescriptionBox() const;
};
