// The duel's panel switchboard: the in-match display, the result, the pause pop-up and the
// rating prompt. Panel motion and the rating prompt live in the interface layer above, so the
// scene plugs them in here.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Singleton.h"

class InGameTwoPlayer;
class PanelPauseTwoPlayer;
class TwoPlayerResult;

class UIManagerTwoPlayer : public Component, public Singleton<UIManagerTwoPlayer> {
  public:
    InGameTwoPlayer* inGamePanel = nullptr;
    TwoPlayerResult* resultPanel = nullptr;
    PanelPauseTwoPlayer* panelPause = nullptr;

    // Ports: a panel's fade in and out (the fade-out switches the panel off at its end), and
    // the rating prompt's count of one finished match.
    std::function<void(GameObject&panel)> panelFadeIn, panelFadeOut;
    std::function<void()> ratePrompt;

    void OnCreate() override;

    void Reset();
    void InitUIMainGame();
    void SetResult();
    void Pause();
    void RateCheck();
    void FadeIn(GameObject& panel) const;
    void FadeOut(GameObject& panel) const;
};
