/*
 * Slides a part between its two markers and, when useAlpha is set, fades whichever of image, text
 * and group it has. Both fade-ins share StartFadeIn, and FadeOut runs the same path backwards.
 * Either move ends in CallBackFadeOut, which acts on the mIsDeActive flag stored at the start.
 */
#include "ui/UIObjectMove.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace {
// A missing marker leaves the part where it stands.
Vec3 MarkerPosition(GameObject* marker, const Transform& fallback) {
    return marker ? marker->transform().position() : fallback.position();
}
}  // namespace

void UIObjectMove::FadeAlpha(const Color& from, float toAlpha, float seconds) {
    if (img) {
        img->color = from;
        Tweens::Fade(*img, toAlpha, seconds);
    }
    if (txtComponent) {
        txtComponent->color = from;
        Tweens::Fade(*txtComponent, toAlpha, seconds);
    }
    if (canvasGroup) {
        // A group has no colour of its own, so only the alpha of the starting colour counts.
        canvasGroup->alpha = from.a;
        Tweens::Fade(*canvasGroup, toAlpha, seconds);
    }
}

void UIObjectMove::StartFadeIn(bool isDeActive, const FadeInCallBack& action, bool backEasing) {
    transform().SetPosition(MarkerPosition(posSource, transform()));
    // The Ref reads empty if the part is gone when the tween ends, and the callback then does
    // nothing.
    Ref<UIObjectMove> self(this);
    // Read after the jump to posSource: with no posDes the move covers no distance.
    mMove = Tweens::Move(transform(), MarkerPosition(posDes, transform()), timeFadeIn);
    if (backEasing) mMove.SetEase(Ease::InOutBack);
    mMove.OnComplete([self] {
        if (self) self->CallBackFadeOut(false);
    });
    if (useAlpha) FadeAlpha(colorSource, colorDes.a, timeFadeIn);
    mIsDeActive = isDeActive;
    mIsFadeIn = true;
    mIsFadeOut = false;
    if (canvasGroup) canvasGroup->interactable = true;
    if (action) action();
}

void UIObjectMove::FadeIn(bool isDeActive, FadeInCallBack action) {
    StartFadeIn(isDeActive, action, true);
}

void UIObjectMove::FadeInNormal(bool isDeActive, FadeInCallBack action) {
    StartFadeIn(isDeActive, action, false);
}

void UIObjectMove::FadeOut(bool isDeActive, FadeInCallBack action) {
    // On its way out a part takes no more presses: a tap meant for what comes next, or a
    // second tap, lands on nothing.
    if (canvasGroup) canvasGroup->interactable = false;
    if (useAlpha) FadeAlpha(colorDes, colorSource.a, timeFadeOut);
    mIsDeActive = isDeActive;
    callBack = std::move(action);
    transform().SetPosition(MarkerPosition(posDes, transform()));
    Ref<UIObjectMove> self(this);
    mMove = Tweens::Move(transform(), MarkerPosition(posSource, transform()), timeFadeOut);
    mMove.SetEase(Ease::InOutBack).OnComplete([self] {
        if (self) self->CallBackFadeOut(true);
    });
}

void UIObjectMove::CallBackFadeOut(bool fromFadeOut) {
    // Switched off before the action runs, so an action that shows this object again has the last
    // word.
    if (mIsDeActive) gameObject().SetActive(false);
    if (fromFadeOut && callBack) callBack();
}
