#include "shop/ShopPanels.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "shop/ShopControl.h"
#include "shop/ShopItems.h"

void ShopTab::Open() {
    for (ShopTab* tab : others)
        if (tab && tab != this && tab->gameObject().activeSelf()) tab->FadeOut();
    Tweens::Kill(gameObject());
    gameObject().SetActive(true);
    Init();
}

void ShopTab::Init() {
    if (shop) {
        shop->Sound(SoundType::Click);
        shop->DeActiveDescrip();
    }
    // Switched off, every item stops where it is and goes back to its place, so a tab opened
    // again while its items are still dropping starts the drop over from the top.
    for (ShopElement* e : Elements())
        if (e) e->gameObject().SetActive(false);
    FadeIn();
}

void ShopTab::FadeIn() {
    if (!canvasGroup) {
        CallBackFadeIn();
        return;
    }
    Tweens::Kill(canvasGroup->gameObject());
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = true;
    Tweens::Fade(*canvasGroup, 1, fadeInSeconds).OnComplete([this] { CallBackFadeIn(); });
}

void ShopTab::FadeOut() {
    if (!canvasGroup) {
        gameObject().SetActive(false);
        return;
    }
    Tweens::Kill(canvasGroup->gameObject());
    canvasGroup->blocksRaycasts = false;  // a tab on its way out takes no presses
    Tweens::Fade(*canvasGroup, 0, fadeOutSeconds).OnComplete([this] {
        gameObject().SetActive(false);
    });
}

void ShopTab::CallBackFadeIn() {
    int i = 0;
    for (ShopElement* e : Elements())
        if (e) e->Init(i++);
}

std::vector<ShopElement*> PanelSkin::Elements() const {
    return {arrSkinElement.begin(), arrSkinElement.end()};
}

std::vector<ShopElement*> PanelBow::Elements() const {
    return {arrBowElement.begin(), arrBowElement.end()};
}

std::vector<ShopElement*> PanelArmor::Elements() const {
    return {arrArmorElement.begin(), arrArmorElement.end()};
}

void PanelArrow::Init() {
    if (shop) shop->Sound(SoundType::Click);
    ShowItems();
    if (shop) shop->DeActiveDescrip();
    if (canvasGroup) {
        Tweens::Kill(canvasGroup->gameObject());
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
}

void PanelArrow::ShowItems() {
    for (ShopArrowElement* e : arrArrowElement)
        if (e) e->Init();
}
