// The message box: one line, a confirm button that runs an optional action, a close button.
// A second message before the first is answered replaces it, action and all. A question (a
// message with an action) also offers CANCEL beside its OK; a plain message has OK alone, in
// the middle. For its first moments OK takes no press, so the second tap of a double tap
// that opened the box confirms nothing; closing it always works, and once closed, OK
// answers nothing while the box fades away.
#pragma once

#include <functional>
#include <string>

#include "config/Pages.h"
#include "platform/Component.h"

class GameObject;
class UIText;

class PanelQuestControl : public Component, public MessageBoxPort {
  public:
    void ShowMessage(const std::string& text) override { Init(text); }
    using CallBack = std::function<void()>;

    UIText* txtDescription = nullptr;
    GameObject* btnOk = nullptr;
    GameObject* btnCancel = nullptr;  // shown with a question only
    float guardSeconds = 0.5f;        // OK takes no press this long after the box opens
    CallBack callBack;                // the pending confirm action

    void Init(const std::string& description, CallBack action = {});
    void BtnClick();  // confirm: runs the action once, and the box fades away
    void DeActive();  // close, or cancel: the action is dropped
    void OnUpdate() override;

  private:
    // Puts OK beside CANCEL or in the middle, the markers of its slide with it.
    void PlaceOk(bool besideCancel);
    void ArmOk(bool on);
    // Fades the box away with its action dropped and OK dead.
    void Close();

    float mOkBesideCancelX = 0;
    bool mOkPlaced = false;
    bool mClosing = false;  // closed or cancelled, fading away
    double mOpenedAt = 0;
};
