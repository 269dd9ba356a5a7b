/*
 * Puts the single-player scene together: play field, achievements, level goals, interface,
 * thrower, session and the drag line's parts. BuildSinglePlayer makes the interface and the
 * thrower before the GameManager, then hands the manager what it needs as pointers to objects in
 * the same world. RegisterSinglePlayerScene runs earlier and registers the preview dot and enemy
 * prefabs along with the scene's builder.
 */
#include "app/SinglePlayerScene.h"

#include <algorithm>

#include "app/AchievementPrefab.h"
#include "app/AchievementsUi.h"
#include "app/CasterPrefabs.h"
#include "app/EnemyPrefabs.h"
#include "app/PlayField.h"
#include "app/PrefabParts.h"
#include "app/RagdollPrefab.h"
#include "app/RunnerPrefabs.h"
#include "app/SinglePlayerUi.h"
#include "app/ThrowerPrefab.h"
#include "app/WorldPrefabs.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "platform/Animation.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/LevelManager.h"
#include "services/AnalyticsEvents.h"
#include "services/VideoAdsManager.h"
#include "session/AchievementFeed.h"
#include "session/GameManager.h"
#include "session/Tutorial.h"
#include "shop/ShopCatalogue.h"
#include "ui/UIManager.h"
#include "world/HealthBar.h"

namespace {
GameObject& Dot(World& world, const char* name, float size, Color color, int order) {
    GameObject& o = world.CreateObject(name);
    auto& r = o.AddComponent<SpriteRenderer>();
    // The picture is made at the asked size, so the object's own scale is left alone.
    r.sprite = Sprites::Make("effects/dot", {size, size}, {0.5f, 0.5f});
    r.color = color;
    r.sortingOrder = order;
    return o;
}

// A coin burst that plays each time it is switched on, and switches itself off when done.
GameObject& CoinBurst(World& world, const char* name) {
    GameObject& o = world.CreateObject(name);
    auto& burst = o.AddComponent<ParticleSystem>();
    burst.preset = "coin";
    // The handler captures the object that owns the particle system, so the reference lives as
    // long as its caller. Being switched off again is what lets the next switch-on replay the
    // burst.
    burst.onFinished = [&o] { o.SetActive(false); };
    o.SetActive(false);
    return o;
}

// The player's skins, second hands included, and their frozen twins; a skin without a shawl
// has none, and the thrower's shawl is hidden in it.
void FillPlayerSkins(Art& art) {
    static const char* kSkins[] = {"char1", "char2", "char3", "char4", "char5", "char6"};
    for (const char* skin : kSkins) {
        // Only the normal look asks for the second hands; the frozen one leaves those entries
        // null.
        Skin s{SkinSprites(skin, false, true), ShawlSprite(skin, false)};
        const Skin frozen{SkinSprites(skin, true), ShawlSprite(skin, true)};
        // The list's size before the push is the number of the skin being added: 0 for "char1", 2
        // for "char3". The lookup therefore has to stay above push_back, and kSkins in the
        // catalogue's order.
        if (const ShopItemData* item =
                ShopCatalogue::Find(ShopCatalogue::Get().skins, int(art.arrSkin.size())))
            s.helmetType = item->helmetType;
        // Both lists grow together, so one index finds a skin and its frozen twin.
        art.arrSkin.push_back(s);
        art.arrSkinFreeze.push_back(frozen);
    }
}

Lancor& BuildThrower(World& world) {
    const AssetJson& tuning = ThrowerData();
    GameObject& o = world.CreateObject("Player");
    // On narrow screens (4:3) the session moves him in so he stays whole on the screen.
    const Vec2 at = JsonVec2(tuning.value("position", AssetJson()), {-6.6f, -1.9f});
    o.transform().SetPosition({at.x, at.y, 0});
    auto& lancor = o.AddComponent<Lancor>();
    // Builds the ragdoll and returns the places on it that the lines below hand to the thrower.
    // The figure is drawn from order 20 upwards, under the preview dots at 40.
    const ThrowerFigure figure = BuildThrowerFigure(o, lancor, tuning.value("skin", "char1"), 20);
    lancor.posInitArrow = figure.hold;
    lancor.body1 = figure.aim;
    lancor.positionArmor = figure.armor;
    lancor.effectRecovery = figure.recovery;
    lancor.shawls = figure.shawl;
    lancor.shieldOffset = JsonVec2(tuning.value("shieldOffset", AssetJson()), {0.3f, 0.2f});
    // The component's own radius is the fallback, so leaving the key out of the tuning keeps it.
    lancor.cancelRadius = tuning.value("cancelRadius", lancor.cancelRadius);
    lancor.health = &AddHealthBar(o, Section(tuning, "healthBar"));
    // The head is used without a check, so the figure must already be built and have one.
    lancor.particleBlood =
        AddEffect(*lancor.ragdoll.part(RagdollPart::Head), "Blood", "blood", {0, 0.18f, 0});
    lancor.lifeCur = lancor.life = GameConfig::health;
    return lancor;
}

void BuildSinglePlayer(World& world) {
    AddPlayField(world, GameMode::OnePlayer);
    const AchievementManager& achievements = AddAchievementManager(world);
    world.CreateObject("AchievementFeed").AddComponent<AchievementFeed>();

    GameObject& levels = world.CreateObject("LevelManager");
    auto& lm = levels.AddComponent<LevelManager>();
    // Adds one level property for each of the three kinds of kill; apart from the type they keep
    // their default values.
    for (PropertyType t : {PropertyType::NumberKillArcher, PropertyType::NumberKillRunner,
                           PropertyType::NumberKillMagic}) {
        LevelProperty p;
        p.type = t;
        lm.listProps.push_back(p);
    }

    // This can be null, so the achievements screen and the tutorial are set only when there is an
    // interface; the rest of the scene is built either way.
    UIManager* ui = BuildSinglePlayerUi(world);
    if (ui) BuildAchievementsUi(world, ui->gameObject(), achievements);
    Lancor& thrower = BuildThrower(world);

    const AssetJson& tuning = ThrowerData();
    GameObject& gmObject = world.CreateObject("GameManager");
    auto& gm = gmObject.AddComponent<GameManager>();
    gm.spear = &thrower;
    gm.onGameOver = [](int score) {
        if (AnalyticsEvents* analytics = AnalyticsEvents::Instance()) analytics->OnGameOver(score);
    };
    gm.throwerEdgeMargin = tuning.value("screenEdgeMargin", 0.9f);
    gm.enemyEdgeMargin = EnemyEdgeMargin();
    // The tables belong to this world's Art, so they are filled again each time the scene is
    // built.
    Art& art = Art::Of(world);
    FillProjectileTables(art);
    FillPlayerSkins(art);
    FillArcherSkins(art);
    AddCasterStations(world, gm);
    const AssetJson marker = Section(tuning, "marker");
    // The two ends of the drag line start hidden. Their order of 45 puts them just over the line
    // at 44.
    for (int i = 0; i < 2; ++i) {
        GameObject& m = Dot(world, i == 0 ? "LineStart" : "LineEnd", marker.value("size", 0.16f),
                            JsonColor(marker, "color", Color::FromHex("#ffffffe0")), 45);
        m.SetActive(false);
        gm.arrPosOfLine[i] = &m;
    }
    GameObject& lineObject = world.CreateObject("DragLine");
    auto& line = lineObject.AddComponent<LineRenderer>();
    const AssetJson drag = Section(tuning, "dragLine");
    line.width = drag.value("width", 0.02f);
    line.color = JsonColor(drag, "color", Color::FromHex("#ffffffa0"));
    line.sortingOrder = 44;
    // Only the line's renderer is off; its object stays active, unlike the markers, which are
    // switched off whole.
    line.SetEnabled(false);
    gm.line = &line;
    gm.particleGoldBoss = &CoinBurst(world, "GoldBoss");
    gm.particleGold = &CoinBurst(world, "GoldReward");
    if (ui) gm.tutorial = ui->panelTutorial->GetComponent<Tutorial>();
    world.CreateObject("VideoAdsManager").AddComponent<VideoAdsManager>();
}
}  // namespace

void RegisterSinglePlayerScene() {
    const AssetJson& tuning = ThrowerData();
    const AssetJson dot = Section(tuning, "previewDot");
    const float size = dot.value("size", 0.07f);
    const Color color = JsonColor(dot, "color", Color::FromHex("#ffffffd0"));
    // Size and colour are read once and captured by value, because the builder runs later, when
    // the locals here are gone. A change in the tuning therefore shows only after registering
    // again.
    Prefabs::Register(GameConfig::TextPoint, [size, color](GameObject& o) {
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = Sprites::Make("effects/dot", {size, size}, {0.5f, 0.5f});
        r.color = color;
        r.sortingOrder = 40;
    });
    RegisterEnemyPrefabs();
    RegisterRunnerPrefabs();
    RegisterCasterPrefabs();
    World::RegisterScene("SinglePlayer", BuildSinglePlayer);
}
