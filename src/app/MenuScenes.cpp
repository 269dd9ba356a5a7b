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
