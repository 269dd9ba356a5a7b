/*
 * Builds the single-player canvas from its layout and ties each panel component to the parts it
 * drives, which are looked up by name. BuildSinglePlayerUi creates the canvas and the UIManager,
 * then runs the Wire functions; each adds a component, fills its pointers and hooks its buttons,
 * and most hand the panel back to be stored in the manager. The button callbacks hold references
 * to these components, so the components must live as long as the buttons can be pressed. A part
 * name that the layout lacks ends the build with an AssetError thrown by UiPart, so no panel
 * starts with a missing part.
 */
#include "app/SinglePlayerUi.h"

#include <string>

#include "app/Game.h"
#include "app/ShopUi.h"
#include "app/UiLayout.h"
#include "platform/Animation.h"
#include "platform/World.h"
#include "session/GameManager.h"
#include "session/Tutorial.h"
#include "shop/ArrowSelect.h"
#include "shop/ShopCatalogue.h"
#include "ui/BackKey.h"
#include "ui/CoinFlight.h"
#include "ui/PanelDaily.h"
#include "ui/PanelGetShield.h"
#include "ui/PanelInGame.h"
#include "ui/PanelPause.h"
#include "ui/PanelResult.h"
#include "ui/PanelReward.h"
#include "ui/PanelSetting.h"
#include "ui/RateUsManager.h"
#include "ui/RivivePanel.h"
#include "ui/SingleMainMenu.h"
#include "ui/UIManager.h"

namespace {
// Named parts of a panel, and the panel's own component on its part.
struct Wiring {
    GameObject& canvas;
    GameObject& part(std::string_view name) { return UiPart(canvas, name); }
    // Searches below the given panel only, not the whole canvas as part() does. txtCoin,
    // txtMission and txtLevel are asked for under more than one panel, and a canvas-wide search
    // could return another panel's text.
    UIText* text(GameObject& panel, std::string_view name) { return &UiPart<UIText>(panel, name); }
    template <class F>
    void click(std::string_view name, F&& action) {
        OnClick(canvas, name, std::forward<F>(action));
    }
};

// Sets up the in-game display. The coin flight, the spear buttons and the shield button are found
// canvas-wide, while the texts and spear icons must lie under PanelInGame.
PanelInGame& WireInGame(Wiring& w) {
    GameObject& o = w.part("PanelInGame");
    auto& panel = o.AddComponent<PanelInGame>();
    panel.txtCoin = w.text(o, "txtCoin");
    panel.txtScore = w.text(o, "txtScore");
    panel.txtMission = w.text(o, "txtMission");
    panel.txtLevel = w.text(o, "txtLevelInGame");
    panel.txtNotification = w.text(o, "txtNotification");
    auto& flight = w.part("CoinFliers").AddComponent<CoinFlight>();
    flight.counterIcon = &w.part("CoinIcon").transform();
    // The flight and the panel share one coin text, so both write to the same counter.
    flight.txtCoin = panel.txtCoin;
    // The layout must hold CoinFly0 to CoinFly7; if one is absent, UiPart throws.
    for (int i = 0; i < 8; ++i) flight.pictures.push_back(&w.part("CoinFly" + std::to_string(i)));
    panel.coinFlight = &flight;
    for (int i = 0; i < 3; ++i) {
        // Each button is four parts with a common stem: for i = 1 they are ArrowSelect1,
        // ArrowSelect1Highlight, ArrowSelect1Icon and ArrowSelect1Count. Renaming one in the
        // layout means renaming the whole set.
        const std::string name = "ArrowSelect" + std::to_string(i);
        auto& button = w.part(name).AddComponent<ArrowSelect>();
        button.imgSelect = &w.part(name + "Highlight");
        button.imgIcon = &UiPart<UIImage>(o, name + "Icon");
        button.txtCount = w.text(o, name + "Count");
        panel.arrArrowButton[size_t(i)] = &button;  // the first keeps the plain spear
        // The capture refers to the component itself, not to the loop's local name, so it stays
        // valid after this pass of the loop.
        w.click(name, [&button] { button.OnClick(); });
    }
    w.click("BtnPause", [&panel] { panel.Pause(); });
    panel.btnShield = &w.part("BtnShield");
    w.click("BtnShield", [&panel] { panel.ShieldOffer(); });
    // The first button's kind is the catalogue's.
    ArrowSelect& first = *panel.arrArrowButton[0];
    // Only index 0 gets its type here; the other two keep whatever ArrowSelect starts with.
    first.type = ShopCatalogue::Get().spearButton0;
    return panel;
}

// Takes the UIManager because the menu's buttons act on the manager and not on the menu component,
// so the manager has to exist before this runs.
SingleMainMenu& WireMenu(Wiring& w, UIManager& ui) {
    GameObject& o = w.part("PanelMainMenu");
    auto& menu = o.AddComponent<SingleMainMenu>();
    menu.txtLevel = w.text(o, "txtLevel");
    menu.txtMission = w.text(o, "txtMission");
    menu.txtReward = w.text(o, "txtReward");
    w.click("BtnPlay", [&ui] { ui.Play(); });
    w.click("BtnBack", [&ui] { ui.BackToMainMenu(); });
    w.click("BtnShop", [&ui] { ui.Shop(); });
    w.click("BtnDaily", [&ui] { ui.Daily(); });
    return menu;
}

PanelDaily& WireDaily(Wiring& w) {
    GameObject& o = w.part("PanelDaily");
    auto& daily = o.AddComponent<PanelDaily>();
    daily.txtDate = w.text(o, "txtDailyDate");
    daily.txtLevel = w.text(o, "txtDailyLevel");
    daily.txtMission = w.text(o, "txtDailyMission");
    daily.txtTries = w.text(o, "txtDailyTries");
    daily.txtBest = w.text(o, "txtDailyBest");
    daily.txtStreak = w.text(o, "txtDailyStreak");
    daily.btnPlay = &w.part("BtnDailyPlay");
    w.click("BtnDailyPlay", [&daily] { daily.BtnPlay(); });
    w.click("BtnDailyBack", [&daily] { daily.FadeOut(); });
    return daily;
}

// btnAds is wired twice on purpose: as an object the panel can reach, and as a button that calls
// ShowAdsVideo.
PanelResult& WireResult(Wiring& w) {
    GameObject& o = w.part("PanelResult");
    auto& result = o.AddComponent<PanelResult>();
    result.btnAds = &w.part("btnAds");
    result.txtScore = w.text(o, "txtScore");
    result.txtBestScore = w.text(o, "txtBestScore");
    result.txtCoin = w.text(o, "txtCoin");
    result.txtMission = w.text(o, "txtMission");
    result.txtReward = w.text(o, "txtReward");
    result.txtLevel = w.text(o, "txtLevel");
    w.click("BtnResultPlay", [&result] { result.Play(); });
    w.click("BtnResultBack", [&result] { result.Back(); });
    w.click("BtnRate", [&result] { result.BtnRate(); });
    w.click("btnAds", [&result] { result.ShowAdsVideo(); });
    w.click("BtnReplayLastRun", [] { AskForReplayOfLastRun(); });
    return result;
}

PanelPause& WirePause(Wiring& w) {
    auto& pause = w.part("PanelPause").AddComponent<PanelPause>();
    w.click("BtnResume", [&pause] { pause.ReSume(); });
    w.click("BtnReplay", [&pause] { pause.RePlay(); });
    // Leaving from the pause pop-up ends the run and goes back to the level menu.
    w.click("BtnPauseMenu", [&pause] {
        // The pop-up is closed first and the state changed after. The manager is fetched at the
        // click, not at wiring time, so it may be created later than this interface; with none
        // present the click only closes the pop-up.
        pause.Back();
        if (GameManager* gm = GameManager::Instance()) gm->MainMenuState();
    });
    return pause;
}

void WireSetting(Wiring& w) {
    GameObject& o = w.part("PanelSetting");
    auto& setting = o.AddComponent<PanelSetting>();
    setting.toggleSound = &UiPart<UIToggle>(o, "ToggleSound");
    setting.toggleMusic = &UiPart<UIToggle>(o, "ToggleMusic");
    setting.toggleSlowMotion = &UiPart<UIToggle>(o, "ToggleSlowMotion");
    setting.toggleVibration = &UiPart<UIToggle>(o, "ToggleVibration");
    setting.btnBack = &w.part("BtnSettingBack");
    // The toggle's new value is dropped here and in the three listeners below: switching on and
    // switching off call the same handler.
    setting.toggleSound->onValueChanged.AddListener([&setting](bool) { setting.BtnSoundClick(); });
    setting.toggleMusic->onValueChanged.AddListener([&setting](bool) { setting.BtnMusicClick(); });
    setting.toggleSlowMotion->onValueChanged.AddListener(
        [&setting](bool) { setting.BtnSlowMotionClick(); });
    setting.toggleVibration->onValueChanged.AddListener(
        [&setting](bool) { setting.BtnVibrationClick(); });
    w.click("BtnSettingBack", [&setting] { setting.FadeOut(); });
    // BtnSettings is what opens this panel, so the UIManager needs no pointer to it.
    w.click("BtnSettings", [&setting] { setting.Init(); });
    w.click("BtnEraseProgress", [&setting] { setting.BtnEraseProgress(); });
}

PanelReward& WireReward(Wiring& w) {
    GameObject& o = w.part("PanelReward");
    auto& reward = o.AddComponent<PanelReward>();
    GameObject& box = w.part("RewardBox");
    auto& animator = box.AddComponent<Animator>();
    animator.clipSet = "reward_box";
    reward.animBox = &animator;
    reward.animGlow = &w.part("RewardGlow");
    reward.achievemen = &w.part("RewardReveal");
    reward.txtRewards = w.text(o, "txtRewards");
    // The click is hooked to the panel part itself, so that part must be a button in the layout.
    w.click("PanelReward", [&reward] { reward.panelClick(); });
    return reward;
}

// Hands over the three buttons only. No click is hooked here, unlike on the other panels.
RateUsManager& WireRateUs(Wiring& w) {
    auto& rate = w.part("RateUs").AddComponent<RateUsManager>();
    rate.btnYes = &UiPart<UIButton>(w.canvas, "BtnRateYes");
    rate.btnLater = &UiPart<UIButton>(w.canvas, "BtnRateLater");
    rate.btnNever = &UiPart<UIButton>(w.canvas, "BtnRateNever");
    return rate;
}

}  // namespace

UIManager* BuildSinglePlayerUi(World& world) {
    GameObject* canvas = BuildUi(world, "single_player");
    if (!canvas) return nullptr;
    // A local helper is enough: the callbacks capture the panels or the manager, never this
    // object.
    Wiring w{*canvas};
    auto& ui = canvas->AddComponent<UIManager>();
    ui.panelInGame = &WireInGame(w);
    ui.panelMainMenu = &WireMenu(w, ui);
    ui.panelResult = &WireResult(w);
    ui.panelPause = &WirePause(w);
    ui.rateUs = &WireRateUs(w);
    ui.panelQuest = &WireMessageBox(*canvas);
    ui.panelReward = &WireReward(w);
    ui.panelDaily = &WireDaily(w);
    WireSetting(w);
    ui.panelShop = BuildShopUi(*canvas);
    // The message box answers the shop too, so it is drawn over it.
    Transform& messageBox = w.part("PanelQuest").transform();
    // Detaching and attaching again moves the box behind its siblings in child order, and later
    // children are drawn on top. This has to come after BuildShopUi, or the shop would be added
    // after the box and cover it.
    messageBox.SetParent(nullptr);
    messageBox.SetParent(&canvas->transform());

    GameObject& tutorial = w.part("PanelTutorial");
    tutorial.AddComponent<Tutorial>();
    // The manager keeps the tutorial as a plain object, while the skip button goes through the
    // manager and not through the Tutorial component.
    ui.panelTutorial = &tutorial;
    w.click("BtnSkip", [&ui] { ui.ButtonSkip(); });

    auto& revive = w.part("RivivePanel").AddComponent<RivivePanel>();
    ui.riviePanel = &revive;
    w.click("BtnReviveYes", [&revive] { revive.BtnYes(); });
    w.click("BtnReviveNo", [&revive] { revive.BtnCancle(); });

    auto& shield = w.part("PanelGetShield").AddComponent<PanelGetShield>();
    ui.panelGetShield = &shield;
    w.click("BtnShieldYes", [&shield] { shield.BtnYes(); });
    w.click("BtnShieldNo", [&shield] { shield.BtnCancle(); });

    // The back key answers the topmost panel first; in play it pauses, on the level menu it
    // goes back to the title.
    canvas->AddComponent<BackKey>().buttons = {
        "BtnQuestClose", "BtnRateLater", "BtnSkip",     "BtnAchievementsClose", "BtnSettingBack",
        "BtnShopBack",   "BtnDailyBack", "BtnReviveNo", "BtnShieldNo",          "BtnResume",
        "BtnResultPlay", "BtnPause",     "BtnBack"};
    // The manager is a component of the canvas, so the caller gets a pointer to use, not one to
    // delete.
    return &ui;
}
