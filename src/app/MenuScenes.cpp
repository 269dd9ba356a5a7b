#include "app/MenuScenes.h"

#include "app/RagdollPrefab.h"
#include "app/SoundPrefab.h"
#include "app/UiLayout.h"
#include "app/WorldPrefabs.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"
#include "services/VideoAdsManager.h"
#include "ui/MainMenuManager.h"
#include "ui/PanelQuestControl.h"

namespace {
// Two figures on their tiles face each other behind the title.
void AddDuelists(World& world) {
    GameObject& thrower = world.CreateObject("TitleThrower");
    thrower.transform().SetPosition({-5.2f, -3.0f, 0});
    BuildRagdollParts(thrower, "char1", 10);
    GameObject& archer = world.CreateObject("TitleArcher");
    archer.transform().SetPosition({5.2f, -3.0f, 0});
    archer.transform().SetEulerAngles({0, 180, 0});
    BuildRagdollParts(archer, "archer", 10);
}

PanelQuestControl& WireMessageBox(GameObject& canvas) {
    auto& quest = UiPart(canvas, "PanelQuest").AddComponent<PanelQuestControl>();
    quest.txtDescription = &UiPart<UIText>(canvas, "txtDescription");
    OnClick(canvas, "BtnQuestOk", [&quest] { quest.BtnClick(); });
    OnClick(canvas, "BtnQuestClose", [&quest] { quest.DeActive(); });
    return quest;
}

void BuildMainMenu(World& world) {
    AddScenery(world);
    AddDuelists(world);
    AddSoundManager(world);
    world.CreateObject("AnalyticsEvents").AddComponent<AnalyticsEvents>();
    world.CreateObject("VideoAdsManager").AddComponent<VideoAdsManager>();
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
