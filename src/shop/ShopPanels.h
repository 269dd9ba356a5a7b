// The shop's four tabs. Opening one hides the others; skins, bows and helmets fade in and
// then drop their items in one after another, the spear packs simply show theirs.
#pragma once

#include <vector>

#include "platform/Component.h"

class ArmorElement;
class BowElement;
class CanvasGroup;
class ShopArrowElement;
class ShopControl;
class ShopElement;
class SkinElement;
class UIScrollView;

class ShopTab : public Component {
  public:
    CanvasGroup* canvasGroup = nullptr;
    ShopControl* shop = nullptr;
    float fadeInSeconds = 0.15f;
    float fadeOutSeconds = 0.15f;
    std::vector<ShopTab*> others;  // the shop's other tabs, hidden when this one opens

    // The tab button: this tab shows, the others go.
    void Open();
    // Rebuilds the tab from the store and replays its entrance.
    virtual void Init();
    void FadeIn();
    void FadeOut();
    void CallBackFadeIn();

  protected:
    virtual std::vector<ShopElement*> Elements() const = 0;
};

class PanelSkin : public ShopTab {
  public:
    std::vector<SkinElement*> arrSkinElement;
    UIScrollView* scrollRect = nullptr;
    PanelSkin() { fadeInSeconds = 0.1f, fadeOutSeconds = 0.3f; }

  protected:
    std::vector<ShopElement*> Elements() const override;
};

class PanelBow : public ShopTab {
  public:
    std::vector<BowElement*> arrBowElement;

  protected:
    std::vector<ShopElement*> Elements() const override;
};

class PanelArmor : public ShopTab {
  public:
    std::vector<ArmorElement*> arrArmorElement;

  protected:
    std::vector<ShopElement*> Elements() const override;
};

class PanelArrow : public ShopTab {
  public:
    std::vector<ShopArrowElement*> arrArrowElement;
    void Init() override;
    // Every pack shows its count and whether it rides a spear button.
    void ShowItems();

  protected:
    std::vector<ShopElement*> Elements() const override { return {}; }
};
