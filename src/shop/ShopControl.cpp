/*
 * Opens and closes the shop panel with a fade, runs the description box, and stands between the
 * shop's items and the game around them. Items call it for coins, messages, sounds and refitting
 * the thrower, and it hands these on to the session when there is one. Without a session the
 * balance comes from the store, but nothing can be spent.
 */
#include "shop/ShopControl.h"

#include <string>

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "shop/ShopPanels.h"
#include "shop/ShopSession.h"
#include "world/TimeToLive.h"

namespace {
constexpr float kDescriptionFade = 0.2f;
constexpr float kPanelFade = 0.25f;
}  // namespace

void ShopControl::OnCreate() {
    ClaimLatest();  // the scene's last shop is the one shown
}

void ShopControl::Init() {
    if (session) session->ShopOpened();
    gameObject().SetActive(true);
    if (auto* group = GetComponent<CanvasGroup>()) {
        // A closing fade may still be running; left alive, its completion would hide the panel
        // just opened.
        Tweens::Kill(gameObject());
        group->alpha = 0;
        group->interactable = true;
        Tweens::Fade(*group, 1, kPanelFade);
    }
    if (panelSkin) panelSkin->Open();
    if (txtGold) txtGold->text = std::to_string(Prefs::GetInt(GameConfig::TextCoin));
    Sound(SoundType::Dispear);
}

void ShopControl::Back() {
    if (session) session->ShopClosed();
    Sound(SoundType::Click);
    // Kept as one step because it runs either when the fade ends or at once, when there is no
    // group to fade.
    auto close = [this] {
        DeActiveDescrip();
        gameObject().SetActive(false);
    };
    if (auto* group = GetComponent<CanvasGroup>()) {
        // Fading out it takes no more presses: a second tap on the way out does nothing.
        group->interactable = false;
        Tweens::Kill(gameObject());
        Tweens::Fade(*group, 0, kPanelFade).OnComplete(close);
    } else {
        close();
    }
    Sound(SoundType::Dispear);
}

void ShopControl::SetCoin() {
    if (txtGold) txtGold->text = std::to_string(Coin());
}

// Null when the text or its parent is missing. Callers that get a box may therefore use
// txtDescription without checking it.
GameObject* ShopControl::DescriptionBox() const {
    Transform* box = txtDescription ? txtDescription->transform().parent() : nullptr;
    return box ? &box->gameObject() : nullptr;
}

void ShopControl::SetDescrip(const std::string& text) {
    GameObject* box = DescriptionBox();
    if (!box) return;
    txtDescription->text = text;
    // Without a timer the text stays until the shop closes or another text replaces it.
    if (descriptionLife) descriptionLife->Init([this] { DeActiveDescrip(); });
    box->SetActive(true);
    if (auto* group = box->GetComponent<CanvasGroup>()) {
        // Stops a fade-out begun for the previous text, whose end would hide this one.
        Tweens::Kill(*box);
        group->alpha = 0;
        Tweens::Fade(*group, 1, kDescriptionFade);
    }
}

void ShopControl::DeActiveDescrip() {
    GameObject* box = DescriptionBox();
    // A hidden box has nothing to fade, so calling this again after it has closed does nothing.
    if (!box || !box->activeSelf()) return;
    auto* group = box->GetComponent<CanvasGroup>();
    if (!group) {
        box->SetActive(false);
        return;
    }
    Tweens::Kill(*box);
    Tweens::Fade(*group, 0, kDescriptionFade).OnComplete([box] { box->SetActive(false); });
}

int ShopControl::Coin() const {
    return session ? session->Coin() : Prefs::GetInt(GameConfig::TextCoin);
}

int ShopControl::BestScore() const {
    return session ? session->BestScore() : 0;
}

// A negative price is refused because AddCoin(-price) would then add coins. A price equal to the
// balance passes and leaves 0.
bool ShopControl::Spend(int price) {
    if (!session || price < 0 || session->Coin() < price) return false;
    session->AddCoin(-price);
    return true;
}

// The session hears of the purchase before the listeners do. Callers store the purchase first, so
// both can read the new state.
void ShopControl::ItemBought(const std::string& event, const std::string& item) {
    if (session) session->ReportBuy(event, item);
    onItemBought.Invoke(event, item);
}

void ShopControl::Message(const std::string& text, std::function<void()> confirm) {
    if (session) session->Message(text, std::move(confirm));
}

void ShopControl::Sound(SoundType type) const {
    if (session) session->PlaySound(type);
}

void ShopControl::ApplySkin() {
    if (session) session->ApplySkin();
}

void ShopControl::ReInitThrower() {
    if (session) session->ReInitThrower();
}
