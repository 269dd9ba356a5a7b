#include "ui/PanelInGame.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "session/GameManager.h"

void PanelInGame::SetScore(int score) {
    if (txtScore) txtScore->text = "Score " + std::to_string(score);
}

void PanelInGame::SetCoin(int coin) {
    if (txtCoin) txtCoin->text = "Coins " + std::to_string(coin);
}

void PanelInGame::ShowNoti(const std::string& text) {
    if (txtNoti) {
        txtNoti->text = text;
        txtNoti->SetEnabled(true);
    }
    mNotiTime = 0;
}

void PanelInGame::OnUpdate() {
    if (mNotiTime < 0) return;
    const float before = mNotiTime;
    mNotiTime += world().time.deltaTime;
    // The notification has arrived: play goes on while it stays up a moment longer.
    if (before < notiSeconds && mNotiTime >= notiSeconds)
        if (GameManager* gm = GameManager::Instance()) gm->gameState = GAME_STATE::PLAYING;
    if (mNotiTime >= 2 * notiSeconds) {
        mNotiTime = -1;
        if (txtNoti) txtNoti->SetEnabled(false);
    }
}
