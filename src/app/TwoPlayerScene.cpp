/*
 * Builds the duel scene: play field, touch area, interface, two throwers, and the TwoPlayerManager
 * that receives the throwers, drag lines, markers and traps. Positions and tuning come from
 * prefabs/duel.json, with defaults in the code for absent values. If the stored preference asks
 * for a computer opponent, player 2 is handed to a DuelComputer and the captions are renamed.
 * RegisterTwoPlayerScene makes the scene and its two burst effects available by name, so it must
 * run before any of them is requested.
 */
#include "app/TwoPlayerScene.h"

#include <algorithm>
#include <string>

#include "app/PlayField.h"
#include "app/PrefabParts.h"
#include "app/RagdollPrefab.h"
#include "app/ThrowerPrefab.h"
#include "app/UiLayout.h"
#include "app/WorldPrefabs.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "platform/Ads.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "twoplayer/DuelComputer.h"
#include "twoplayer/DuelTouchArea.h"
#include "twoplayer/InGameTwoPlayer.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/PanelPauseTwoPlayer.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/TwoPlayerResult.h"
#include "twoplayer/UIManagerTwoPlayer.h"
#include "ui/BackKey.h"
#include "ui/PanelFade.h"
#include "ui/RateUsManager.h"
#include "ui/SoundManager.h"
#include "world/StarControl.h"
#include "world/TrapControl.h"

namespace {
using json = AssetJson;

// Loaded once and shared by the builders below, so every part of the scene reads the same data.
const json& DuelData() {
    static const json data = AssetJson::Load("prefabs/duel.json");
    return data;
}

// The skins a duellist can wear; a thrower's skin index points into this list.
constexpr const char* kSkins[] = {"char1", "char2", "char3", "char4", "char5", "char6"};

// Gives the position in kSkins, for example 2 for "char3". An unknown name gives 0, the first
// skin.
int SkinIndex(const std::string& skin) {
    for (size_t i = 0; i < std::size(kSkins); ++i)
        if (skin == kSkins[i]) return int(i);
    return 0;
}

// Creates one thrower with its stand and connects the figure's attachment points to it. Thrower is
// the player class; both sides are otherwise built alike, facing right, and turned at the end if
// needed.
template <class Thrower>
Thrower& BuildDuelist(World& world, const char* name, const json& side, bool facesLeft) {
    const json& duel = DuelData();
    const std::string skin = side.value("skin", facesLeft ? "char3" : "char1");
    GameObject& o = world.CreateObject(name);
    // On narrow screens (4:3) the throwers move in so they stay whole on the screen.
    const float edge = 5 * Screen::aspect() - duel.value("screenEdgeMargin", 0.9f);
    float x = side.value("x", facesLeft ? 6.6f : -6.6f);
    x = std::clamp(x, -edge, edge);
    o.transform().SetPosition({x, duel.value("y", -1.9f), 0});
    auto& thrower = o.AddComponent<Thrower>();
    const ThrowerFigure figure = BuildThrowerFigure(o, thrower, skin, 20);
    thrower.posInitArrow = figure.hold;
    thrower.body1 = figure.aim;
    thrower.positionArmor = figure.armor;
    thrower.effectRecovery = figure.recovery;
    // Current and full health start equal, so the duel opens with full bars.
    thrower.lifeCur = thrower.life = GameConfig::health;
    thrower.skinIndex = SkinIndex(skin);
    // The stand is an object of its own, not a child of the thrower, so turning the thrower leaves
    // it alone.
    GameObject& stand = world.CreateObject(std::string(name) + "Stand");
    auto& tile = stand.AddComponent<SpriteRenderer>();
    tile.sprite = Sprites::Get(duel.value("standSprite", "world/tile_meadow"));
    tile.sortingOrder = 0;
    thrower.landTwoPlayer = &stand;
    // The turn comes last because BuildThrowerFigure offsets the spear hold along world x, which
    // suits only a figure facing right.
    if (facesLeft) o.transform().SetEulerAngles({0, 180, 0});
    return thrower;
}

// Makes one aiming dot, hidden until it is needed. Its sorting order of 45 puts it just above the
// drag line at 44.
GameObject& Marker(World& world, const std::string& name) {
    const json marker = ThrowerData().value("marker", json::object());
    const float size = marker.value("size", 0.16f);
    GameObject& o = world.CreateObject(name);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprites::Make("effects/dot", {size, size}, {0.5f, 0.5f});
    r.color = JsonColor(marker, "color", Color::FromHex("#ffffffe0"));
    r.sortingOrder = 45;
    o.SetActive(false);
    return o;
}

LineRenderer& DragLine(World& world, const std::string& name) {
    const json drag = ThrowerData().value("dragLine", json::object());
    auto& line = world.CreateObject(name).AddComponent<LineRenderer>();
    line.width = drag.value("width", 0.02f);
    line.color = JsonColor(drag, "color", Color::FromHex("#ffffffa0"));
    line.sortingOrder = 44;
    // Only the renderer is switched off and the object stays active, unlike the markers, whose
    // whole object is inactive. Code that shows them has to use the matching switch.
    line.SetEnabled(false);
    return line;
}

// Creates one trap for each position listed in the duel data and hands them to the manager in the
// same order. With no "traps" entry the list stays empty.
void AddTraps(World& world, TwoPlayerManager& tm) {
    const json& duel = DuelData();
    const Vec2 size = JsonVec2(duel.value("trapSize", json()), {0.8f, 0.8f});
    const Sprite* look = Sprites::Make(duel.value("trapSprite", "items/trap"), size, {0.5f, 0.5f});
    // All three entries get the same picture, so the duel's traps look alike whichever index is
    // used.
    Art::Of(world).arrSpriteTrap.assign(3, look);
    int i = 0;
    for (const json& at : duel.value("traps", json::array())) {
        GameObject& o = world.CreateObject("Trap" + std::to_string(i++));
        const Vec2 p = JsonVec2(at, {});
        o.transform().SetPosition({p.x, p.y, 0});
        auto& sprite = o.AddComponent<SpriteRenderer>();
        sprite.sprite = look;
        sprite.sortingOrder = 25;
        o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
        auto& box = o.AddComponent<BoxCollider2D>();
        // The collider takes the size the sprite was made with, so the picture and the hit area
        // agree.
        box.size = size;
        box.isTrigger = true;
        auto& trap = o.AddComponent<TrapControl>();
        trap.spriteRender = &sprite;
        tm.arrTrap.push_back(&trap);
        // Traps start inactive; the manager reaches them through arrTrap.
        o.SetActive(false);
    }
}

// The duel's looks: the spears' pictures as in single player, and the throwers' skins.
void FillDuelArt(Art& art) {
    FillProjectileTables(art);
    // Both lists are filled in kSkins order, so one skinIndex fits the normal and the frozen look.
    // This holds only if the lists were empty before; an earlier entry would shift every index.
    for (const char* skin : kSkins) {
        art.arrSkin.push_back({SkinSprites(skin, false)});
        art.arrSkinFreeze.push_back({SkinSprites(skin, true)});
    }
}

// Reads the computer's settings for one difficulty. The number is clamped, so -1 plays as easy and
// 5 as hard, and any value missing from the data keeps the ComputerSkill default.
ComputerSkill SkillFor(int difficulty) {
    static constexpr const char* kNames[] = {"easy", "normal", "hard"};
    const json& duel = DuelData();
    const json s = duel.value("computer", json::object())
                       .value(kNames[std::clamp(difficulty, 0, 2)], json::object());
    ComputerSkill skill;
    // One pair holds both limits: x is the shortest reaction and y the longest.
    const Vec2 reaction =
        JsonVec2(s.value("reaction", json()), {skill.reactionMin, skill.reactionMax});
    skill.reactionMin = reaction.x, skill.reactionMax = reaction.y;
    skill.spread = s.value("spread", skill.spread);
    skill.speedSpread = s.value("speedSpread", skill.speedSpread);
    const json aim = s.value("aim", json::object());
    skill.head = aim.value("head", skill.head);
    skill.body = aim.value("body", skill.body);
    skill.legs = aim.value("legs", skill.legs);
    skill.bonus = s.value("bonus", skill.bonus);
    skill.lob = s.value("lob", skill.lob);
    skill.follow = s.value("follow", skill.follow);
    // Taken from the duel data itself, not from the difficulty's entry, so the speed limit is the
    // same at every level.
    skill.maxSpeed = duel.value("maxThrowSpeed", skill.maxSpeed);
    return skill;
}

// Makes a slider that only displays: players cannot drag it. The layout must name the filling
// picture after the bar with "Fill" added, such as SliderPlayer1Fill.
UISlider& HealthBar(GameObject& canvas, const std::string& name) {
    GameObject& part = UiPart(canvas, name);
    auto& bar = part.AddComponent<UISlider>();
    bar.interactable = false;
    bar.fill = &UiPart<UIImage>(canvas, name + "Fill");
    return bar;
}

UIManagerTwoPlayer* BuildDuelUi(World& world) {
    GameObject* canvas = BuildUi(world, "two_player");
    if (!canvas) return nullptr;
    auto& ui = canvas->AddComponent<UIManagerTwoPlayer>();
    ui.panelFadeIn = [](GameObject& panel) { PanelFadeIn(panel, kPanelSelf | kPanelChildren); };
    ui.panelFadeOut = [](GameObject& panel) { PanelFadeOut(panel, kPanelSelf | kPanelChildren); };

    GameObject& hud = UiPart(*canvas, "PanelInGameTwoPlayer");
    auto& display = hud.AddComponent<InGameTwoPlayer>();
    display.txtScorePlayer1 = &UiPart<UIText>(hud, "txtScorePlayer1");
    display.txtScorePlayer2 = &UiPart<UIText>(hud, "txtScorePlayer2");
    display.txtReward = &UiPart<UIText>(hud, "txtReward");
    // AddMove creates these two markers when txtReward has a "move" entry in the layout. Taking
    // that entry out would make UiPart throw here.
    display.noticeShown = &UiPart(hud, "txtReward.shown");
    display.noticeHidden = &UiPart(hud, "txtReward.hidden");
    // The notice starts at its hidden place, so it is not in sight before its first use.
    display.txtReward->transform().SetPosition(display.noticeHidden->transform().position());
    display.sliderPlayer1 = &HealthBar(hud, "SliderPlayer1");
    display.sliderPlayer2 = &HealthBar(hud, "SliderPlayer2");
    display.halves = &UiPart(hud, "DuelHalves");
    ui.inGamePanel = &display;
    OnClick(*canvas, "BtnDuelPause", [&ui] { ui.Pause(); });

    auto& pause = UiPart(*canvas, "PanelPauseTwoPlayer").AddComponent<PanelPauseTwoPlayer>();
    ui.panelPause = &pause;
    auto click = [] { PlaySound(SoundType::Click); };
    // The comma operator plays the sound before the action runs. click is captured by value
    // because the handler outlives this function's locals.
    OnClick(*canvas, "BtnDuelResume", [&pause, click] { click(), pause.ReSume(); });
    OnClick(*canvas, "BtnDuelReplay", [&pause, click] { click(), pause.RePlay(); });
    OnClick(*canvas, "BtnDuelBack", [&pause, click] { click(), pause.Back(); });

    GameObject& resultPart = UiPart(*canvas, "TwoPlayerResult");
    auto& result = resultPart.AddComponent<TwoPlayerResult>();
    result.txtWiner = &UiPart<UIText>(resultPart, "txtWiner");
    result.txtFinalScore = &UiPart<UIText>(resultPart, "txtFinalScore");
    ui.resultPanel = &result;
    OnClick(*canvas, "BtnResultReplay", [&result] { result.Replay(); });
    OnClick(*canvas, "BtnResultBack", [&result] { result.Back(); });
    OnClick(*canvas, "BtnResultRate", [&result] { result.ButtonRate(); });

    auto& rate = UiPart(*canvas, "RateUs").AddComponent<RateUsManager>();
    rate.btnYes = &UiPart<UIButton>(*canvas, "BtnRateYes");
    rate.btnLater = &UiPart<UIButton>(*canvas, "BtnRateLater");
    rate.btnNever = &UiPart<UIButton>(*canvas, "BtnRateNever");
    ui.ratePrompt = [&rate] { rate.CheckIfPromptRateDialogue(); };

    // The back key answers the topmost panel first: in play it pauses, paused it resumes,
    // on the result it goes back to the title.
    canvas->AddComponent<BackKey>().buttons = {"BtnRateLater", "BtnDuelResume", "BtnResultBack",
                                               "BtnDuelPause"};
    return &ui;
}

// Player 2's captions and texts name the computer and its level.
void NameTheComputer(UIManagerTwoPlayer& ui, int difficulty) {
    // Same order and clamping as in SkillFor, so the caption matches the skill in play: difficulty
    // 1 gives "COMPUTER (NORMAL)".
    static constexpr const char* kNames[] = {"EASY", "NORMAL", "HARD"};
    const std::string name = std::string("COMPUTER (") + kNames[std::clamp(difficulty, 0, 2)] + ")";
    GameObject& canvas = ui.gameObject();
    UiPart<UIText>(canvas, "SliderPlayer2Caption").text = name;
    UiPart<UIText>(canvas, "HalfPlayer2Name").text = name;
    UiPart<UIText>(canvas, "HalfPlayer2Hint").text = "PLAYS THIS HALF";
    // Index 1 stands for player 2, counting from zero.
    if (ui.inGamePanel) ui.inGamePanel->noticeNames[1] = "Computer";
    if (ui.resultPanel) ui.resultPanel->winTexts[1] = "Computer Win";
}

// Puts the scene together. The throwers must exist before the touch area, the manager and the
// computer are given pointers to them.
void BuildTwoPlayer(World& world) {
    AddPlayField(world, GameMode::TwoPlayer);
    // Fingers are read before the throwers take their step.
    auto& area = world.CreateObject("DuelTouchArea").AddComponent<DuelTouchArea>();
    UIManagerTwoPlayer* ui = BuildDuelUi(world);

    const json& duel = DuelData();
    auto& p1 =
        BuildDuelist<LancorPlayer1>(world, "Player1", duel.value("player1", json::object()), false);
    auto& p2 =
        BuildDuelist<LancorPlayer2>(world, "Player2", duel.value("player2", json::object()), true);
    // The order matters: index 1 is player 2 here and in humanSide, which is cleared below when
    // the computer plays.
    area.players = {&p1, &p2};

    auto& tm = world.CreateObject("TwoPlayerManager").AddComponent<TwoPlayerManager>();
    tm.player1 = &p1;
    tm.player2 = &p2;
    FillDuelArt(Art::Of(world));
    tm.linePlayer1 = &DragLine(world, "DragLinePlayer1");
    tm.linePlayer2 = &DragLine(world, "DragLinePlayer2");
    for (int i = 0; i < 2; ++i) {
        tm.arrLinePlayer1[size_t(i)] = &Marker(world, "MarkerPlayer1_" + std::to_string(i));
        tm.arrLinePlayer2[size_t(i)] = &Marker(world, "MarkerPlayer2_" + std::to_string(i));
    }
    AddTraps(world, tm);
    tm.introSeconds = duel.value("introSeconds", 2.5f);

    // Read once while the scene is built, so a changed preference takes effect the next time the
    // scene is built.
    if (Prefs::GetInt(DuelComputer::KeyVsComputer) == 1) {
        p2.isComputer = true;
        // Goes together with isComputer and the DuelComputer object: the half stops counting as a
        // human side when the computer takes over the thrower.
        area.humanSide[1] = false;
        auto& computer = world.CreateObject("DuelComputer").AddComponent<DuelComputer>();
        computer.player = &p2;
        computer.skill = SkillFor(Prefs::GetInt(DuelComputer::KeyDifficulty));
        if (ui) NameTheComputer(*ui, Prefs::GetInt(DuelComputer::KeyDifficulty));
    }
}

// A burst that plays where it is spawned and goes back to the pool when done.
void BuildBurst(GameObject& o, const char* preset) {
    auto& burst = o.AddComponent<ParticleSystem>();
    burst.preset = preset;
    // The pool is looked up when the burst ends, not when it is built. In a world without that
    // pool the object is only switched off. The callback refers to the object that carries it, so
    // the reference is good whenever it runs.
    burst.onFinished = [&o] {
        if (ObjectPool* pool = o.world().FindPool(GameConfig::TextPool))
            pool->Despawn(o);
        else
            o.SetActive(false);
    };
}
}  // namespace

void RegisterTwoPlayerScene() {
    Prefabs::Register(GameConfig::TextGetItem, [](GameObject& o) { BuildBurst(o, "getitem"); });
    // The name is a lookup key, so its spelling must stay equal to the one used for spawning.
    Prefabs::Register("ExploisionEffectActive", [](GameObject& o) { BuildBurst(o, "explosion"); });
    World::RegisterScene("TwoPlayer", BuildTwoPlayer);
}
