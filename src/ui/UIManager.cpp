#include "ui/UIManager.h"

#include <cmath>
#include <string>

#include "config/GameConfig.h"
#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "progress/LevelManager.h"
#include "progress/Profile.h"
#include "session/GameManager.h"
#include "session/Tutorial.h"
#include "ui/PanelInGame.h"

namespace {
// The goal texts carry colour markup for the full interface; the overlay shows them plain.
std::string StripMarkup(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

constexpr float kLabelHalfWidth = 3.2f, kLabelHalfHeight = 0.7f;
}  // namespace

void UIManager::OnCreate() {
    _instance = this;  // the last one wins
    Input::SetUiHitTest([](const Vec2& p) {
        UIManager* ui = UIManager::Instance();
        return ui && ui->IsOverControl(p.x, p.y);
    });
}

void UIManager::OnDestroy() {
    if (_instance.get() == this) {
        _instance = nullptr;
        Input::SetUiHitTest(nullptr);
    }
}

bool UIManager::IsOverControl(float screenX, float screenY) const {
    if (mScreen == "ingame" || !title || !title->enabled()) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vec3 w = cam->ScreenToWorldPoint({screenX, screenY});
    Vec3 c = title->transform().position();
    return std::fabs(w.x - c.x) <= kLabelHalfWidth && std::fabs(w.y - c.y) <= kLabelHalfHeight;
}

void UIManager::ShowTitle(const std::string& text) {
    if (!title) return;
    title->text = text;
    title->SetEnabled(!text.empty());
}

void UIManager::MainMenu() {
    mScreen = "menu";
    ShowTitle("TAP HERE TO PLAY");
    UpdateLevelInGame();
}

void UIManager::InGame() {
    mScreen = "ingame";
    ShowTitle("");
    // The first-launch hint goes once play starts.
    if (GameManager* gm = GameManager::Instance(); gm && gm->tutorial) gm->tutorial->DeActive();
    UpdateLevelInGame();
    if (GameManager* gm = GameManager::Instance(); gm && panelInGame) {
        panelInGame->SetScore(gm->score);
        panelInGame->SetCoin(gm->coinInRound);
    }
}

void UIManager::Result() {
    mScreen = "result";
    GameManager* gm = GameManager::Instance();
    int score = gm ? gm->score : 0;
    int best = Profile::Instance() ? Profile::Instance()->GetBestScore() : 0;
    ShowTitle(std::string(GameConfig::TextScore) + std::to_string(score) + "   " +
              GameConfig::TextBestScore + std::to_string(best) + "   TAP TO PLAY AGAIN");
}

void UIManager::Tutorial() {
    UpdateLevelInGame();
}

void UIManager::SetActivePanelRivie() {
    mScreen = "revive";
    ShowTitle("TAP TO REVIVE (watch a video)");
}

void UIManager::UpdateLevelInGame() {
    if (!levelText) return;
    GameManager* gm = GameManager::Instance();
    LevelManager* lm = LevelManager::Instance();
    std::string text = "Level " + std::to_string(gm ? gm->level : 0) + "\n";
    if (lm) text += StripMarkup(lm->getCurrentLevelDesc());
    levelText->text = text;
}

void UIManager::showReward() {
    // Every generated level pays gold, which the level itself hands out; other rewards
    // arrive with the reward box.
    if (GameManager* gm = GameManager::Instance()) gm->gameState = GAME_STATE::PLAYING;
}

void UIManager::Play() {
    if (GameManager* gm = GameManager::Instance()) gm->Play();
}

void UIManager::Pause() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->gameState == GAME_STATE::PLAYING)
        gm->gameState = GAME_STATE::PAUSE;
}

void UIManager::OnUpdate() {
    if (!Input::GetMouseButtonDown() ||
        !IsOverControl(Input::mousePosition().x, Input::mousePosition().y))
        return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (mScreen == "menu") {
        Play();
    } else if (mScreen == "result") {
        gm->MainMenuState();
        Play();
    } else if (mScreen == "revive") {
        ShowTitle("");
        Ads::Get().Show("rewardedVideo", [](ShowResult result) {
            GameManager* g = GameManager::Instance();
            if (!g) return;
            if (result == ShowResult::Finished) {
                g->Rivive();
                if (UIManager* ui = UIManager::Instance()) ui->InGame();
            } else {
                g->GameOver();
            }
        });
    }
}
