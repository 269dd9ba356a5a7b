// What the skin, bow and helmet items of the shop share: six background looks by item
// state, the price, the buy button and captions, and the entrance in which the items of a
// tab drop in one after another. Ownership and the equipped item are never kept here: each
// showing reads them from the store, so all items of a tab agree with it.
#pragma once

#include <array>
#include <string>

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/Math.h"

struct Sprite;
class CanvasGroup;
class GameObject;
class ShopControl;
class UIButton;
class UIImage;
class UIText;

class ShopElement : public Component {
  public:
    std::array<const Sprite*, 6> arrSpriteBG{};  // by ElementShopState
    UIImage* imgButton = nullptr;                // the buy button, shown while not owned
    UIImage* imgBG = nullptr;
    GameObject* coin = nullptr;  // the coin beside the price
    UIText* txtPrice = nullptr;
    UIText* txtBtnName = nullptr;
    UIText* txtActivated = nullptr;
    int price = 0;
    CanvasGroup* canvasGroup = nullptr;
    std::string txtDesc;
    std::string itemName;  // as the card's caption shows it
    ShopControl* shop = nullptr;
    UIButton* itemButton = nullptr;  // the card: a press buys or puts on

    bool mIsUnLock = false;
    const std::string mTextActive = "ACTIVATED";
    const std::string mTextReady = "READY";
    int offsetX = 400;         // how far above its place an item starts its drop
    float mTimeDelay = 0.15f;  // the drop's time unit
    float mTimeFade = 0.25f;   // the fade's time unit
    float lastPosY = 0;        // its resting local height

    void OnCreate() override;
    void OnDisable() override;

    virtual void Init(int index) = 0;
    virtual void Buy() = 0;
    virtual void Equip() = 0;
    void SetDescription();
    // Just bought: owned and not yet worn.
    void ShowOwned(const Color& readyColor, const Color& activeColor) {
        ShowState(true, false, readyColor, activeColor);
    }

    // What the item shows now (for tests, tools and the bot).
    ElementShopState shownState() const { return mState; }
    const Sprite* pressedSprite() const { return mPressed; }

  protected:
    // Appears and drops to its place, later the further down the tab it is.
    void Entrance(int index);
    // The state shared by the families: price and button while not owned, the ready caption
    // when owned, the activated caption and opaque background when equipped.
    void ShowState(bool owned, bool equipped, const Color& readyColor, const Color& activeColor);
    void ShowCaption(const std::string& text, const Color& color);
    void SetPressedLook(ElementShopState look);
    bool Owned(const std::string& key) const;
    UIButton* OwnButton() const;

    ElementShopState mState = ElementShopState::Lock;
    const Sprite* mPressed = nullptr;
};

// "#04FFEAFF", the caption of an owned item.
Color ShopReadyColor();
// The activated caption: (47, 47, 47, 255) given as 0..1 components, which saturate to white.
Color ShopActiveColor();
