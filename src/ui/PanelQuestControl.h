// The message box: one line, a confirm button that runs an optional action, a close button.
// A second message before the first is answered replaces it, action and all.
#pragma once

#include <functional>
#include <string>

#include "config/Pages.h"
#include "platform/Component.h"

class UIText;

class PanelQuestControl : public Component, public MessageBoxPort {
  public:
    void ShowMessage(const std::string& text) override { Init(text); }
    using CallBack = std::function<void()>;

    UIText* txtDescription = nullptr;
    CallBack callBack;  // the pending confirm action

    void Init(const std::string& description, CallBack action = {});
    void BtnClick();  // confirm
    void DeActive();  // close
};
