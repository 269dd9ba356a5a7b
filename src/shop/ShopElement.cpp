/*
 * Drives one shop card from its drop into the tab to the look that matches what the player owns. A
 * derived item's Init calls Entrance and then ShowState with flags freshly read from Prefs; a
 * purchase calls ShowState again through ShowOwned. The resting height taken in OnCreate anchors
 * both the drop and the reset in OnDisable, so a card switched off halfway can start over from the
 * right place.
 */
#include "shop/ShopElement.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "shop/ShopControl.h"

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Takes any component and switches its whole object; a GameObject pointer picks the plain overload
// above.
template <class T>
void Show(T* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
}  // namespace

Color ShopReadyColor() {
    return Color::FromHex("#04FFEAFF");
}

Color ShopActiveColor() {
    const Color given{47, 47, 47, 255};
    return {std::min(given.r, 1.f), std::min(given.g, 1.f), std::min(given.b, 1.f),
            std::min(given.a, 1.f)};
}

void ShopElement::OnCreate() {
    lastPosY = transform().localPosition().y;
}

// Stops both tweens, since the fade may run on another object than the drop. Raycasts are restored
// by hand because the drop's completion, which normally does it, may not have been reached.
void ShopElement::OnDisable() {
    Tweens::Kill(gameObject());
    if (canvasGroup) Tweens::Kill(canvasGroup->gameObject());
    Vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, lastPosY, p.z});
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
}

// Items start together and differ only in duration: index 0 drops in 0.15 s and fades in 0.25 s,
// index 2 takes 0.45 s and 0.75 s. Presses return when the drop ends, before the fade does.
void ShopElement::Entrance(int index) {
    gameObject().SetActive(true);
    Tweens::Kill(gameObject());
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        // While it drops it flies over the tab buttons: a tap there is for them, not for it.
        canvasGroup->blocksRaycasts = false;
        Tweens::Fade(*canvasGroup, 1, mTimeFade * float(index + 1));
    }
    const Vec3 rest = transform().localPosition();
    transform().SetLocalPosition({rest.x, lastPosY + float(offsetX), rest.z});
    // The drop is a world move: its end is the resting place seen from the parent now.
    const Transform* parent = transform().parent();
    const Vec3 local{rest.x, lastPosY, rest.z};
    const Vec3 target = parent ? parent->TransformPoint(local) : local;
    Tweens::MoveY(transform(), target.y, mTimeDelay * float(index + 1))
        .SetEase(Ease::OutBack)
        .SetSnapping(true)
        .OnComplete([this] {
            if (canvasGroup) canvasGroup->blocksRaycasts = true;
        });
}

bool ShopElement::Owned(const std::string& key) const {
    return Prefs::GetInt(key) > 0;
}

UIButton* ShopElement::OwnButton() const {
    return itemButton;
}

void ShopElement::ShowCaption(const std::string& text, const Color& color) {
    if (!txtActivated) return;
    txtActivated->text = text;
    txtActivated->color = color;
    Show(txtActivated, true);
}

void ShopElement::SetPressedLook(ElementShopState look) {
    mPressed = arrSpriteBG[size_t(look)];
    if (UIButton* button = OwnButton()) button->pressedSprite = mPressed;
}

// Equipped is applied last and overrides the look of either branch, while mIsUnLock follows owned
// alone; Buy reads that flag to choose between paying and equipping.
void ShopElement::ShowState(bool owned, bool equipped, const Color& readyColor,
                            const Color& activeColor) {
    mPressed = nullptr;
    Show(txtActivated, false);
    if (imgBG) imgBG->color = {0.5f, 0.5f, 0.5f, 0};  // only the equipped item shows it
    mIsUnLock = owned;
    if (!owned) {
        mState = ElementShopState::Lock;
        if (txtPrice) txtPrice->text = std::to_string(price);
        Show(txtPrice, true);
        Show(txtBtnName, false);
        Show(imgButton, true);
        Show(coin, true);
        SetPressedLook(ElementShopState::LockHighLight);
    } else {
        mState = ElementShopState::UnLock;
        ShowCaption(mTextReady, readyColor);
        Show(txtPrice, false);
        Show(imgButton, false);
        Show(coin, false);
        SetPressedLook(ElementShopState::UnLockHighLight);
    }
    if (equipped) {
        mState = ElementShopState::Activated;
        Show(txtPrice, false);
        Show(imgButton, false);
        ShowCaption(mTextActive, activeColor);
        SetPressedLook(ElementShopState::ActivateHighLight);
        if (imgBG) imgBG->color = {1, 1, 1, 1};
    }
    // Must come after both branches, when mState is final.
    if (imgBG) imgBG->sprite = arrSpriteBG[size_t(mState)];
}

void ShopElement::SetDescription() {
    if (shop) shop->SetDescrip(txtDesc);
}
