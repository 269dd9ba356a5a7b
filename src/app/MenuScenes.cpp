/*
 * Builds the title scene in code: scenery, two posed figures, the services, then the menu canvas
 * with its buttons. Registration only files the builder under the scene's name; the work happens
 * when the world runs it. The canvas comes from BuildUi, and the wiring looks up its parts by
 * name, so those names must match the "main_menu" and "promotion" layouts. Click handlers hold
 * references to components on the canvas, so those components must live as long as the buttons
 * that call them.
 */
#include "app/MenuScenes.h"

#include <string>

#include "app/AchievementPrefab.h"
#include "app/RagdollPrefab.h"
#include "app/SoundPrefab.h"
#include "app/UiLayout.h"
#include "app/WorldPrefabs.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"
#include "services/Promotion.h"
#include "services/VideoAdsManager.h"
#include "ui/BackKey.h"
#include "ui/MainMenuManager.h"
#include "ui/PanelDuelChoice.h"
#include "ui/PanelQuestControl.h"

namespace {
// Two figures on floating tiles face each other behind the title.
void AddDuelist(World& world, const char* name, const char* skin, float x, bool facingLeft) {
    GameObject& tile = world.CreateObject(std::string(name) + "Tile");
    tile.transform().SetPosition({x, -2.5f, 0});
    tile.AddComponent<SpriteRenderer>().sprite = Sprites::Get("world/tile_meadow");
    GameObject& figure = world.CreateObject(name);
    figure.transform().SetPosition({x, -1.6f, 0});
    // Half a turn about the vertical axis mirrors the flat figure, so the one at x = 5.6 looks
    // back towards the one at -5.6.
    if (facingLeft) figure.transform().SetEulerAngles({0, 180, 0});
    // Adds pictures only, with no bodies or colliders, so the figure keeps the place and turn
    // given above.
    BuildRagdollParts(figure, skin, 10);
}

// The pop-up through which the kept promotion offers a game while the title is shown.
void AttachPromotionPopup(World& world) {
    GameObject* canvas = BuildUi(world, "promotion");
    Promotion* promotion = Promotion::Instance();
    if (!canvas || !promotion) return;
    GameObject& popup = UiPart(*canvas, "PromoPopup");
    promotion->popupCanvasGroup = &UiPart<CanvasGroup>(*canvas, "PromoPopup");
    // The picture is itself a button: image and btnPlay are two components of the same object.
    promotion->image = &UiPart<UIImage>(popup, "BtnPromoPlay");
    promotion->txtName = &UiPart<UIText>(popup, "txtPromoName");
    promotion->btnPlay = &UiPart<UIButton>(popup, "BtnPromoPlay");
    promotion->btnYes = &UiPart<UIButton>(popup, "BtnPromoYes");
    promotion->btnNo = &UiPart<UIButton>(popup, "BtnPromoNo");
}

// TWO PLAYERS opens the choice of two people or the computer, and its difficulty.
void WireDuelChoice(GameObject& canvas) {
    auto& choice = UiPart(canvas, "PanelDuelChoice").AddComponent<PanelDuelChoice>();
    static constexpr const char* kLevels[] = {"BtnEasy", "BtnNormal", "BtnHard"};
    for (int i = 0; i < 3; ++i) {
        choice.highlights[size_t(i)] = &UiPart(canvas, std::string(kLevels[i]) + "Highlight");
        // The level is captured by value, so each button keeps its own number (0, 1 or 2) after
        // the loop variable has moved on.
        OnClick(canvas, kLevels[i], [&choice, i] { choice.SelectDifficulty(i); });
    }
    OnClick(canvas, "BtnTwoPlayer", [&choice] { choice.Init(); });
    OnClick(canvas, "Btn2Players", [&choice] { choice.PlayTwoPlayers(); });
    OnClick(canvas, "BtnVsComputer", [&choice] { choice.PlayVsComputer(); });
    OnClick(canvas, "BtnDuelChoiceClose", [&choice] { choice.Close(); });
}

void BuildMainMenu(World& world) {
    AddScenery(world);
    AddDuelist(world, "TitleThrower", "char1", -5.6f, false);
    AddDuelist(world, "TitleArcher", "archer", 5.6f, true);
    AddSoundManager(world);
    world.CreateObject("AnalyticsEvents").AddComponent<AnalyticsEvents>();
    world.CreateObject("VideoAdsManager").AddComponent<VideoAdsManager>();
    AddAchievementManager(world);
    GameObject* canvas = BuildUi(world, "main_menu");
    // Without its canvas the title still has its scenery and services, but no buttons, promotion
    // or Back handling.
    if (!canvas) return;
    auto& menu = UiPart(*canvas, "MainMenu").AddComponent<MainMenuManager>();
    menu.panelQuest = &WireMessageBox(*canvas);
    OnClick(*canvas, "BtnSinglePlayer", [&menu] { menu.ButtonSinglePlayer(); });
    WireDuelChoice(*canvas);
    OnClick(*canvas, "BtnRate", [&menu] { menu.ButtonRate(); });
    OnClick(*canvas, "BtnFacebook", [&menu] { menu.ButtonFaceBook(); });
    OnClick(*canvas, "BtnTwitter", [&menu] { menu.ButtonTwitter(); });
    OnClick(*canvas, "BtnMoreGames", [&menu] { menu.ButtonMoreGame(); });
    AttachPromotionPopup(world);
    // Back closes what is open; with nothing open the title asks before the game quits.
    auto& back = canvas->AddComponent<BackKey>();
    back.buttons = {"BtnQuestClose", "BtnDuelChoiceClose", "BtnPromoNo"};
    back.onNothingShown = [&menu] {
        // The quit request is passed to the message box as a callback, so pressing Back does not
        // itself ask the platform to quit.
        if (menu.panelQuest) menu.panelQuest->Init("Quit the game?", [] { Input::RequestQuit(); });
    };
}

}  // namespace

void RegisterMenuScenes() {
    World::RegisterScene("MainMenu", BuildMainMenu);
}
