/*
 * Counts calls in a stored number and shows the rating prompt when the count is high enough. With
 * a motion helper present, the buttons get their listeners only after the prompt has faded in; an
 * answer removes them, stores a new count and fades the prompt out, and the object is switched off
 * when that ends.
 */
#include "ui/RateUsManager.h"

#include "config/Pages.h"
#include "config/Settings.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "ui/UIObjectMove.h"

namespace {
constexpr const char* kCountKey = "NUMOFLEVELPLAYED";
constexpr int kNeverAgain = -10;

UIObjectMove* HelperOfFirstChild(GameObject& o) {
    const auto& kids = o.transform().children();
    return kids.empty() ? nullptr : kids.front()->gameObject().GetComponent<UIObjectMove>();
}
}  // namespace

void RateUsManager::CheckIfPromptRateDialogue() {
    const int n = Prefs::GetInt(kCountKey);
    if (n == kNeverAgain) return;
    // With the default of 3, a count of 0 goes to 1, then to 2, and the third call prompts.
    // Prompting leaves the count at 2, so a prompt left unanswered comes again at the next call.
    if (n + 1 < NumberOfLevelPlayedToShowRateUs)
        Prefs::SetInt(kCountKey, n + 1);
    else
        PromptPopup();
    Prefs::Save();
}

void RateUsManager::PromptPopup() {
    gameObject().SetActive(true);
    // The card slid out with the last answer: it comes back with the backdrop.
    if (UIObjectMove* card = HelperOfFirstChild(gameObject())) card->FadeIn(false, {});
    if (auto* move = GetComponent<UIObjectMove>())
        move->FadeIn(false, [this] { AddButtonListeners(); });
    else
        AddButtonListeners();
}

void RateUsManager::AddButtonListeners() {
    RemoveButtonListener();  // a prompt shown twice still answers once per press
    if (btnYes) mYes = btnYes->onClick.AddListener([this] { OnClickedYes(); });
    if (btnLater) mLater = btnLater->onClick.AddListener([this] { OnClickedLater(); });
    if (btnNever) mNever = btnNever->onClick.AddListener([this] { OnClickedNever(); });
}

void RateUsManager::RemoveButtonListener() {
    if (btnYes) btnYes->onClick.RemoveListener(mYes);
    if (btnLater) btnLater->onClick.RemoveListener(mLater);
    if (btnNever) btnNever->onClick.RemoveListener(mNever);
    mYes = mLater = mNever = 0;
}

void RateUsManager::Answer(int storedCount) {
    RemoveButtonListener();  // answered: the buttons fading out take no second answer
    Prefs::SetInt(kCountKey, storedCount);
    Prefs::Save();
    HidePopup();
}

void RateUsManager::OnClickedYes() {
    OpenPage(Settings::StorePageAddress());
    Answer(kNeverAgain);
}

void RateUsManager::OnClickedLater() {
    Answer(0);
}

void RateUsManager::OnClickedNever() {
    // One above kNeverAgain, so the counting goes on: with the default of 3, eleven calls bring -9
    // up to 2 and the twelfth prompts again.
    Answer(-9);
}

void RateUsManager::HidePopup() {
    // The object is switched off from the callback, when the backdrop's move ends, which leaves
    // the card time to go out with it.
    if (auto* move = GetComponent<UIObjectMove>())
        move->FadeOut(false, [this] { FadeOut(); });
    else
        FadeOut();
    if (UIObjectMove* child = HelperOfFirstChild(gameObject())) child->FadeOut(false, {});
}

void RateUsManager::FadeOut() {
    RemoveButtonListener();
    gameObject().SetActive(false);
}
