// The motion helper of an interface part: slides the part between a hidden and a shown marker
// and fades its image, text or group with it. Panels start the helpers of their own object and
// of chosen child levels (PanelFade.h); the helper only sets up tweens and handles their end.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class CanvasGroup;
class GameObject;
class UIImage;
class UIText;

using FadeInCallBack = std::function<void()>;

class UIObjectMove : public Component {
  public:
    GameObject* posDes = nullptr;     // marker of the shown position
    GameObject* posSource = nullptr;  // marker of the hidden position
    float timeFadeIn = 0.4f;
    float timeFadeOut = 0.3f;
    UIImage* img = nullptr;
    UIText* txtComponent = nullptr;
    Color colorSource{1, 1, 1, 0};  // the hidden look; its alpha is the hidden alpha
    Color colorDes{1, 1, 1, 1};     // the shown look
    bool useAlpha = false;
    CanvasGroup* canvasGroup = nullptr;

    bool mIsFadeIn = false;
    bool mIsFadeOut = false;
    bool mIsDeActive = false;
    FadeInCallBack callBack;  // the action of the last fade-out

    // The callback of a fade-in runs at once, at its start; it is not kept.
    void FadeIn(bool isDeActive, FadeInCallBack callBack);
    // FadeIn with the tween facility's default curve for the move.
    void FadeInNormal(bool isDeActive, FadeInCallBack callBack);
    void FadeOut(bool isDeActive, FadeInCallBack callBack);
    // The end of any move started here; fromFadeOut tells which kind of move it was.
    void CallBackFadeOut(bool fromFadeOut);
    // A fade in or out is still on its way.
    bool moving() const { return mMove.active(); }

  private:
    Tween mMove;
    void StartFadeIn(bool isDeActive, const FadeInCallBack& action, bool backEasing);
    void FadeAlpha(const Color& from, float toAlpha, float seconds);
};
