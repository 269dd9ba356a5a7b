#include "app/MenuScenes.h"

#include <string>

#include "app/AchievementPrefab.h"
#include "app/RagdollPrefab.h"
#include "app/SoundPrefab.h"
#include "app/UiLayout.h"
#include "app/WorldPrefabs.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"
#include "services/Promotion.h"
#include "services/VideoAdsManager.h"
#include "ui/MainMenuManager.h"

namespace {
// Two figures on floating tiles face each other behind the title.
void AddDuelist(World& world, const char* name, const char* skin, float x, bool facingLeft) {
    GameObject& tile = world.CreateObject(std::string(name) + "Tile");
    tile.transform().SetPosition({x, -2.5f, 0});
    tile.AddComponent<SpriteRenderer>().sprite = Sprites::Get("world/tile_meadow");
    GameObject& figure = world.CreateObject(name);
    figure.transform().SetPosition({x, -1.6f, 0});
    if (facingLeft) figure.transform().SetEulerAngles({0, 180, 0});
    BuildRagdollParts(figure, skin, 10);
}

// The pop-up through which the kept promotion offers a game while the title is shown.
void AttachPromotionPopup(World& world) {
    GameObject* canvas = BuildUi(world, "promotion");
    Promotion* promotion = Promotion::Instance();
    if (!canvas || !promotion) return;
    GameObject& popup = UiPart(*canvas, "PromoPopup");
    promotion->popupCanvasGroup = &UiPart<CanvasGroup>(*canvas, "PromoPopup");
    promotion->image = &UiPart<UIImage>(popup, "BtnPromoPlay");
    promotion->txtName = &UiPart<UIText>(popup, "txtPromoName");
    promotion->btnPlay = &UiPart<UIButton>(popup, "BtnPromoPlay");
    promotion->btnYes = &UiPart<UIButton>(popup, "BtnPromoYes");
    promotion->btnNo = &UiPart<UIButton>(popup, "BtnPromoNo");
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
    if (!canvas) return;
    auto& menu = UiPart(*canvas, "MainMenu").AddComponent<MainMenuManager>();
    menu.panelQuest = &WireMessageBox(*canvas);
    OnClick(*canvas, "BtnSinglePlayer", [&menu] { menu.ButtonSinglePlayer(); });
    OnClick(*canvas, "BtnTwoPlayer", [&menu] { menu.ButtonTwoPlayer(); });
    OnClick(*canvas, "BtnRate", [&menu] { menu.ButtonRate(); });
    OnClick(*canvas, "BtnFacebook", [&menu] { menu.ButtonFaceBook(); });
    OnClick(*canvas, "BtnTwitter", [&menu] { menu.ButtonTwitter(); });
    OnClick(*canvas, "BtnMoreGames", [&menu] { menu.ButtonMoreGame(); });
    AttachPromotionPopup(world);
}

void BuildTwoPlayer(World& world) {
    AddScenery(world);
    AddSoundManager(world);
    GameObject* canvas = BuildUi(world, "two_player");
    if (!canvas) return;
    World* w = &world;
    OnClick(*canvas, "BtnTwoPlayerBack", [w] { w->LoadScene("MainMenu"); });
}
}  // namespace

void RegisterMenuScenes() {
    World::RegisterScene("MainMenu", BuildMainMenu);
    World::RegisterScene("TwoPlayer", BuildTwoPlayer);
}
