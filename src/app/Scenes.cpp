/*
 * Registers the game's scenes and prefabs, and builds one scene itself: a showcase put together in
 * code from sprites, two ragdoll figures without a character behind them, a title and music.
 * RegisterGameContent first applies the player's double-tap setting, then registers BuildShowcase
 * by name next to the scenes that have their own files.
 */
#include "app/Scenes.h"

#include "app/DemoScene.h"
#include "app/MenuScenes.h"
#include "app/RagdollPrefab.h"
#include "app/SinglePlayerScene.h"
#include "app/SoundPrefab.h"
#include "app/TwoPlayerScene.h"
#include "app/WorldPrefabs.h"
#include "config/Settings.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "ui/SoundManager.h"

namespace {
void AddSprite(World& world, const char* name, const char* sprite, Vec3 pos, int order) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(pos);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprites::Get(sprite);
    r.sortingOrder = order;
}

// Asks for the music in OnStart, not in the builder, and stays silent when there is no sound
// manager.
struct ShowcaseMusic : Component {
    void OnStart() override {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayMusic(SoundType::MainMenu, true);
    }
};

// The pipeline at a glance: a meadow, a floating tile, a thrower standing on it, a title.
void BuildShowcase(World& world) {
    GameObject& cam = world.CreateObject("Main Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 5;

    // The sorting orders stack the picture from back to front: background -30, trees -20, land
    // -10, tiles 0, figures from 10, title 100.
    AddSprite(world, "Background", "world/bg_meadow", {0, 0, 0}, -30);
    AddSprite(world, "Trees", "world/tree_meadow", {0, -5, 0}, -20);
    AddSprite(world, "Land", "world/land_meadow", {0, -5, 0}, -10);
    AddSprite(world, "Tile", "world/tile_meadow", {-5, -1.8f, 0}, 0);
    AddSprite(world, "Tile", "world/tile_meadow", {4, 0.2f, 0}, 0);

    GameObject& thrower = world.CreateObject("Player");
    // Each figure is placed 0.9 above its tile's position: -1.8 to -0.9 here, 0.2 to 1.1 for the
    // archer. Move a tile and its figure together.
    thrower.transform().SetPosition({-5, -0.9f, 0});
    BuildRagdollParts(thrower, "char1", 10);

    GameObject& archer = world.CreateObject("Archer");
    archer.transform().SetPosition({4, 1.1f, 0});
    // The half turn about the vertical axis makes the archer face left, towards the thrower.
    archer.transform().SetEulerAngles({0, 180, 0});
    BuildRagdollParts(archer, "archer", 10);

    GameObject& title = world.CreateObject("Title");
    title.transform().SetPosition({0, 3.6f, 0});
    auto& text = title.AddComponent<TextMesh>();
    text.text = "Spear Ragdoll";
    text.characterSize = 0.9f;
    text.color = Color::FromHex("#23243a");
    text.sortingOrder = 100;

    AddSoundManager(world);
    world.CreateObject("Music").AddComponent<ShowcaseMusic>();
}
}  // namespace

void RegisterGameContent() {
    // A reference, so the assignment below changes the timing the buttons share. The value already
    // there is the fallback for the setting, and 0 and 2 are its bounds.
    double& doubleTap = UIButton::timing->doubleTapSeconds;
    doubleTap = Settings::GetNumber("doubleTapSeconds", doubleTap, 0, 2);
    RegisterWorldPrefabs();
    World::RegisterScene("Showcase", BuildShowcase);
    RegisterDemoScene();
    RegisterSinglePlayerScene();
    RegisterMenuScenes();
    RegisterTwoPlayerScene();
}
