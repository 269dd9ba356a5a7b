/*
 * Turns empty game objects into the things in play by adding components and pointing them at one
 * another. The registration step only hands builder functions to the prefab registry, each under a
 * GameConfig name; a builder then does its work on the object it is given. Projectile builders and
 * picture tables read the same JSON data, with defaults in code for absent values. The scenery is
 * built directly in the world instead, back to front, and ends with the camera that is sized
 * against it.
 */
#include "app/WorldPrefabs.h"

#include "app/PrefabParts.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/SpearControl.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "session/GameManager.h"
#include "twoplayer/SpearTwoPlayer.h"
#include "world/BackGround.h"
#include "world/LandControl.h"
#include "world/ResizeCamera.h"
#include "world/TextDamage.h"

namespace {
// The file is loaded on the first call and kept in a function static, so later changes to it have
// no effect during the run. If the load throws, the static stays unset and the next call tries
// again.
const AssetJson& ProjectileData() {
    static const AssetJson data = AssetJson::Load("prefabs/projectiles.json");
    return data;
}

// What spears and arrows share: picture, swept body, hit box near the tip, trail, effects.
void BuildProjectile(GameObject& o, ArrowControl& control, const char* key) {
    const AssetJson tuning = Section(ProjectileData(), key);
    o.tag = GameConfig::TEXT_TAG_ARROW;
    o.layer = GameConfig::LayerArrow;
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprites::Get(tuning.value("sprite", "projectiles/spear_default"));
    sprite.sortingOrder = tuning.value("order", 30);
    auto& rig = o.AddComponent<Rigidbody2D>();
    rig.SetGravityScale(tuning.value("gravityScale", 1.f));
    rig.SetMass(tuning.value("mass", 0.2f));
    rig.SetSwept(true);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.isTrigger = true;
    const AssetJson hit = Section(tuning, "hitBox");
    // An absent entry is passed on as an empty AssetJson, leaving the second argument as the
    // fallback: no offset, and a box 0.4 long and 0.06 high.
    box.offset = JsonVec2(hit.value("offset", AssetJson()), {});
    box.size = JsonVec2(hit.value("size", AssetJson()), {0.4f, 0.06f});
    auto& trail = o.AddComponent<TrailRenderer>();
    const AssetJson t = Section(tuning, "trail");
    trail.time = t.value("time", 0.2f);
    trail.startWidth = t.value("startWidth", 0.06f);
    trail.endWidth = t.value("endWidth", 0.f);
    // With the defaults the trail starts white at alpha b0 (176 of 255, about 0.69) and fades to
    // nothing while its width shrinks from 0.06 to 0.
    trail.startColor = Color::FromHex(t.value("startColor", "#ffffffb0").c_str());
    trail.endColor = Color::FromHex(t.value("endColor", "#ffffff00").c_str());
    // These pointers are borrowed from components the object itself owns. BowControl, for one,
    // switches an arrow's body type and launches it through rig.
    control.rig = &rig;
    control.spriteRender = &sprite;
    control.trail = &trail;
    control.particleBlood = AddEffect(o, "Blood", "blood");
    control.particlePosion = AddEffect(o, "Poison", "poison");
    control.effectFire = AddEffect(o, "Fire", "fire");
    control.effectFreeze = AddEffect(o, "Freeze", "ice");
}

void BuildLand(GameObject& o) {
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprites::Get("world/tile_meadow");
    sprite.sortingOrder = 0;
    o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
    o.AddComponent<BoxCollider2D>().size = {1.2f, 0.3f};
    auto& land = o.AddComponent<LandControl>();
    land.spriteRender = &sprite;
}

void BuildTextCoin(GameObject& o) {
    auto& text = o.AddComponent<TextMesh>();
    text.characterSize = 0.45f;
    o.AddComponent<TextDamage>().textMesh = &text;
}

// The words that float up where an apple healed the thrower.
void BuildTextRecover(GameObject& o) {
    static const AssetJson items = AssetJson::Load("prefabs/items.json");
    const AssetJson recover = Section(items, "PlayerRecover");
    // Must come first: it adds the TextMesh that the next line uses without a null check.
    BuildTextCoin(o);
    o.GetComponent<TextMesh>()->text = recover.value("text", "FULL HEALTH");
}

// Keeps the order of the names in the file, because the tables are looked up by position. A
// missing key gives an empty table.
std::vector<const Sprite*> Pictures(const char* key) {
    std::vector<const Sprite*> table;
    for (const auto& name : ProjectileData().value(key, AssetJson::array()))
        table.push_back(Sprites::Get(name.get<std::string>()));
    return table;
}
}  // namespace

void RegisterWorldPrefabs() {
    Prefabs::Register(GameConfig::TextLand, BuildLand);
    Prefabs::Register(GameConfig::TextSpear, [](GameObject& o) {
        BuildProjectile(o, o.AddComponent<SpearControl>(), GameConfig::TextSpear);
    });
    Prefabs::Register(GameConfig::TextSpearTwoPlayer, [](GameObject& o) {
        // Same tuning entry as the ordinary spear, so a change there alters both; only the control
        // component differs.
        BuildProjectile(o, o.AddComponent<SpearTwoPlayer>(), GameConfig::TextSpear);
    });
    Prefabs::Register(GameConfig::TextArrow, [](GameObject& o) {
        BuildProjectile(o, o.AddComponent<ArrowControl>(), GameConfig::TextArrow);
    });
    Prefabs::Register(GameConfig::TextKill, BuildTextCoin);
    Prefabs::Register(GameConfig::TextRecovery, BuildTextRecover);
}

// Each table is assigned whole, so a second call replaces the entries and does not append to them.
void FillProjectileTables(Art& art) {
    art.arrSpriteSpear = Pictures("spearPictures");
    art.arrSpriteSpearCol = Pictures("spearPictures");
    art.arrSpriteArrow = Pictures("arrowPictures");
    // Icons by spear kind, the empty kind (Null) last.
    art.arrIconArrow = Pictures("iconPictures");
}

// For "bg" this gives world/bg_meadow, then world/bg_canyon. The order of themes must stay the
// same for every layer, so that one index picks matching sky, trees and ground.
std::vector<const Sprite*> ThemeSprites(const char* layer) {
    return {Sprites::Get(std::string("world/") + layer + "_meadow"),
            Sprites::Get(std::string("world/") + layer + "_canyon")};
}

void AddScenery(World& world) {
    GameObject& bgObject = world.CreateObject("Background");
    auto& bg = bgObject.AddComponent<SpriteRenderer>();
    bg.sprite = Sprites::Get("world/bg_meadow");
    // The layers run -30, -20, -10, all below the ground tiles at 0 and the projectiles at their
    // default of 30.
    bg.sortingOrder = -30;
    auto& trees = world.CreateObject("Trees").AddComponent<SpriteRenderer>();
    trees.transform().SetPosition({0, -5, 0});
    trees.sortingOrder = -20;
    auto& ground = world.CreateObject("Ground").AddComponent<SpriteRenderer>();
    ground.transform().SetPosition({0, -5, 0});
    ground.sortingOrder = -10;
    auto& theme = bgObject.AddComponent<BackGround>();
    theme.arrSpriteBG = ThemeSprites("bg");
    theme.arrSpriteTree = ThemeSprites("tree");
    theme.arrSpriteLand = ThemeSprites("land");
    // The trees and ground have been given no picture so far; BackGround gets their renderers here
    // along with the lists to choose from.
    theme.background = &bg, theme.tree = &trees, theme.land = &ground;

    GameObject& cam = world.CreateObject("Main Camera");
    cam.transform().SetPosition({0, 0, -10});
    // Seen only in the bands above and below the scenery on a screen narrower than 4:3.
    cam.AddComponent<Camera>().background = {0.07f, 0.07f, 0.11f, 1};
    cam.AddComponent<ResizeCamera>().bgResize = &bg;
}
