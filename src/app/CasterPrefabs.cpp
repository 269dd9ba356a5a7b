/*
 * Builds the magic caster, its balls and their burst out of bare game objects, with the numbers
 * read from one JSON file. Registration hands the builders to the prefab registry, which keys them
 * by name; they run when such an object is made. The caster's builder goes from the root inwards:
 * ragdoll first, then pose, wand, health bar, effects and shield, since the later steps look up
 * parts the ragdoll made. What gets built is linked into MagicControl or MagicBall through plain
 * pointers, while the world holds the objects. Stations are made separately and handed to the
 * GameManager.
 */
#include "app/CasterPrefabs.h"

#include <string>

#include "app/PrefabParts.h"
#include "app/RagdollPrefab.h"
#include "characters/MagicBall.h"
#include "characters/MagicBallSubCollider.h"
#include "characters/MagicControl.h"
#include "config/GameConfig.h"
#include "hits/Item.h"
#include "platform/Animation.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "session/GameManager.h"
#include "world/HealthBar.h"
#include "world/TimeToLive.h"

namespace {
using json = AssetJson;

// Loaded on the first call and kept in a static, so the returned reference stays valid for callers
// that hold it, and an edit to the file shows after a restart.
const json& Data() {
    static const json data = AssetJson::Load("prefabs/caster.json");
    return data;
}

// Casters' balls, shields and dodge sensors meet projectiles and body parts, but not the
// ground tiles' layer.
int MagicLayer() {
    return Data().value("layer", 11);
}

// A dark wooden wand in the near hand, leaning towards the player, with a glowing tip.
void BuildWand(MagicControl& caster, GameObject& figure, const json& tuning, int baseOrder) {
    // The finger is preferred and the hand is the fallback. A ragdoll with neither gets no wand,
    // and `finger` and `magicWand` are then left as they were.
    GameObject* hand = caster.ragdoll.part(RagdollPart::RightFinger);
    if (!hand) hand = caster.ragdoll.part(RagdollPart::RightHand);
    if (!hand) return;
    World& world = hand->world();
    caster.finger = hand;
    const float length = tuning.value("length", 0.42f);
    const float width = tuning.value("width", 0.035f);
    GameObject& wand = world.CreateObject("MagicWand", &hand->transform());
    wand.layer = GameConfig::LayerBody;  // falls onto tiles, never into its own body
    auto& shaft = wand.AddComponent<SpriteRenderer>();
    // The pivot sits 0.15 of the way up the shaft, so the hand holds it near its lower end. The
    // collider and the tip below repeat that figure: the shaft's middle is 0.5 - 0.15 = 0.35
    // lengths above the pivot and its top 1 - 0.15 = 0.85. At a length of 0.42 that is 0.147 and
    // 0.357. Change the pivot and both factors have to follow.
    shaft.sprite = Sprites::Make("effects/white", {width, length}, {0.5f, 0.15f});
    shaft.color = Color::FromHex(tuning.value("color", "#5b3a24").c_str());
    shaft.sortingOrder = baseOrder + tuning.value("order", 16);
    wand.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
    auto& box = wand.AddComponent<BoxCollider2D>();
    box.size = {width, length};
    box.offset = {0, length * 0.35f};
    GameObject& tip = world.CreateObject("Tip", &wand.transform());
    tip.transform().SetLocalPosition({0, length * 0.85f, 0});
    auto& glow = tip.AddComponent<SpriteRenderer>();
    const float tipSize = tuning.value("tipSize", 0.16f);
    glow.sprite = Sprites::Make("effects/magic", {tipSize, tipSize}, {0.5f, 0.5f});
    glow.color = Color::FromHex(tuning.value("tipColor", "#d9a8ff").c_str());
    // One above the shaft, so the glow is drawn over the wood: with the defaults the shaft is at 1
    // + 16 = 17 and the tip at 18.
    glow.sortingOrder = shaft.sortingOrder + 1;
    // Leaning forward (towards the player once the figure is turned round).
    wand.transform().SetRotation(figure.transform().rotation() *
                                 QuatFromEuler({0, 0, tuning.value("lean", -35.f)}));
    caster.magicWand = &wand;
}

// The root stays unturned and carries the sensor, health bar and shield; the turn towards the
// player is on the child "Figure", so it does not mirror what hangs on the root.
void BuildCaster(GameObject& o) {
    const json& tuning = Data();
    World& world = o.world();
    o.layer = MagicLayer();
    auto& caster = o.AddComponent<MagicControl>();
    // The caster's own body never moves; it only carries the dodge sensor.
    o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
    auto& sensor = o.AddComponent<CircleCollider2D>();
    sensor.isTrigger = true;
    sensor.radius = tuning.value("dodgeRadius", 1.3f);
    sensor.offset = JsonVec2(tuning.value("dodgeOffset", json()), {0, 0});
    caster.dodgeSensor = &sensor;

    GameObject& figure = world.CreateObject("Figure", &o.transform());
    figure.transform().SetLocalEulerAngles({0, 180, 0});  // faces the player on the left
    const int baseOrder = tuning.value("baseOrder", 1);
    const std::string skin = tuning.value("skin", "caster");
    const std::string bossSkin = tuning.value("bossSkin", "caster_boss");
    // Has to come before the pose, the wand and the effects, which all look for parts of this
    // figure.
    BuildRagdoll(figure, skin, baseOrder, caster);
    const json pose = Section(tuning, "pose");
    // Posed before the wand is made: the wand's lean is set against the figure, not the hand, and
    // turning the arm afterwards would swing the wand away from it. Names in the file that match
    // no part are skipped.
    for (auto& [name, degrees] : pose.items())
        if (GameObject* part = figure.FindChild(name))
            part->transform().SetLocalEulerAngles({0, 0, degrees.get<float>()});
    // The boss grips with its own hands, and a plain one back from the pool with the plain
    // hands again.
    caster.skinNormal = SkinSprites(skin, false, true);
    caster.skinNormalFrozen = SkinSprites(skin, true);
    caster.skinBoss = SkinSprites(bossSkin, false, true);
    caster.skinBossFrozen = SkinSprites(bossSkin, true);

    BuildWand(caster, figure, Section(tuning, "wand"), baseOrder);
    caster.health = &AddHealthBar(o, Section(tuning, "healthBar"));

    const json effects = Section(tuning, "effects");
    // Without a body part the hit effects go on the root instead.
    GameObject* body = caster.ragdoll.part(RagdollPart::Body);
    GameObject& torso = body ? *body : o;
    AddHitEffects(caster, torso, effects);

    // The dodge shield: the game's round shield, on a layer the projectiles meet.
    GameObject& shield =
        world.CreateObject(std::string(EnumName(ItemType::Shield)), &o.transform());
    // The registry is asked when a caster is built, not when it is registered. The shield's
    // builder must be there by then, but the two registrations may run in either order.
    if (const Prefabs::Builder* build = Prefabs::Find(EnumName(ItemType::Shield))) (*build)(shield);
    // Set after the builder has run, so this layer stands whatever the builder chose.
    shield.layer = MagicLayer();
    shield.SetActive(false);
    caster.shield = shield.GetComponent<Item>();

    o.AddComponent<Animator>().clipSet = tuning.value("animations", "caster_enemy3");
}

// One builder serves all three balls. The name picks the picture from the "sprites" section, while
// speed, radius, burst and flash are shared by them all.
void BuildBall(GameObject& o, const char* name) {
    const json ball = Section(Data(), "ball");
    World& world = o.world();
    o.layer = MagicLayer();
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprites::Get(Section(ball, "sprites").value(name, "projectiles/magic_ball"));
    sprite.sortingOrder = ball.value("order", 35);
    // Moved along its curve by code, yet it must meet the still bodies of living characters:
    // a body that nothing pulls on.
    auto& rig = o.AddComponent<Rigidbody2D>();
    rig.SetGravityScale(0);
    auto& shape = o.AddComponent<CircleCollider2D>();
    shape.isTrigger = true;
    shape.radius = ball.value("radius", 0.13f);
    auto& control = o.AddComponent<MagicBall>();
    control.mSpeed = ball.value("speed", 5.f);

    // A wider trigger, 0.9 against the ball's own 0.13 by default, that starts switched off so it
    // touches nothing in flight. Ball and burst point at each other.
    GameObject& burst = world.CreateObject("SubCollider", &o.transform());
    burst.layer = MagicLayer();
    auto& area = burst.AddComponent<CircleCollider2D>();
    area.isTrigger = true;
    area.radius = ball.value("burstRadius", 0.9f);
    burst.AddComponent<MagicBallSubCollider>().ball = &control;
    burst.SetActive(false);
    control.subCollider = &burst;

    GameObject* flash = AddEffect(o, "Explosion", ball.value("explosion", "magicexplosion"));
    flash->AddComponent<TimeToLive>().time = ball.value("effectTime", 1.f);
    control.particleExplosion = flash;
}

// Reads the same "explosion" and "effectTime" keys as the flash inside a ball, so tuning one tunes
// both.
void BuildBurst(GameObject& o) {
    const json ball = Section(Data(), "ball");
    o.AddComponent<ParticleSystem>().preset = ball.value("explosion", "magicexplosion");
    auto& life = o.AddComponent<TimeToLive>();
    life.time = ball.value("effectTime", 1.f);
    life.isChildPool = true;
}
}  // namespace

void RegisterCasterPrefabs() {
    Prefabs::Register(GameConfig::TextMagic, BuildCaster);
    // The lambda keeps the pointer and not a copy of the text, so these names must live as long as
    // the registry does.
    for (const char* name : {GameConfig::TextMagicBall, GameConfig::TextMagicBallFreeze,
                             GameConfig::TextMagicBallPoision})
        Prefabs::Register(name, [name](GameObject& o) { BuildBall(o, name); });
    Prefabs::Register(GameConfig::TextEffExplosion, BuildBurst);
}

// Names run "MagicStation0", "MagicStation1" and so on in the file's order. Without a "stations"
// list the loop has nothing to do and no station is added.
void AddCasterStations(World& world, GameManager& gm) {
    const json stations = Data().value("stations", json::array());
    int i = 0;
    for (const json& at : stations) {
        const Vec2 p = JsonVec2(at, {});
        GameObject& station = world.CreateObject("MagicStation" + std::to_string(i++));
        station.transform().SetPosition({p.x, p.y, 0});
        gm.AddMagicStation(&station);
    }
}
