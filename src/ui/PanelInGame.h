// The in-game read-outs: score, coins and a notification that slides in ("BOSS"). When the
// notification has arrived, play resumes.
#pragma once

#include <string>

#include "platform/Component.h"

class TextMesh;

class PanelInGame : public Component {
  public:
    TextMesh* txtScore = nullptr;
    TextMesh* txtCoin = nullptr;
    TextMesh* txtNoti = nullptr;
    float notiSeconds = 1.0f;  // time for the notification to arrive

    void OnUpdate() override;
    void SetScore(int score);
    void SetCoin(int coin);
    void ShowNoti(const std::string& text);
    bool notiShowing() const { return mNotiTime >= 0; }

  private:
    float mNotiTime = -1;
};
