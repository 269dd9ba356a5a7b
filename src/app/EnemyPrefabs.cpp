/*
 * Builds the archer, the items and the star from two JSON files, and fills the archers' tables of
 * looks. The builders are registered by name and run later, when such an object is made. An archer
 * is put together in a fixed order: ragdoll, pose, markers, bow, then health bar, effects and
 * shield, because the bow is placed by where the posed hand ends up. Character receives pointers
 * to the pieces, which the world holds.
 */
#include "app/EnemyPrefabs.h"

#include <string>
#include <vector>

#include "app/PrefabParts.h"
#include "app/RagdollPrefab.h"
#include "characters/BowControl.h"
#include "characters/Character.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/Item.h"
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
#include "world/StarControl.h"

namespace {
using json = AssetJson;

// "archer" gives the archer's file and any other name the items' file. Both are loaded on the
// first call and kept, so references to them stay valid.
const json& Data(const char* file) {
    static const json archer = AssetJson::Load("prefabs/archer.json");
    static const json items = AssetJson::Load("prefabs/items.json");
    return std::string(file) == "archer" ? archer : items;
}

// A trigger shape from {"circle": {...}} or {"box": {...}}.
void AddTrigger(GameObject& o, const json& tuning) {
    // A circle wins if both shapes are given; with neither, the result is a box of 0.4 by 0.3.
    if (tuning.contains("circle")) {
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = tuning["circle"].value("radius", 0.2f);
        c.offset = JsonVec2(tuning["circle"].value("offset", json()), {});
        c.isTrigger = true;
    } else {
        auto& b = o.AddComponent<BoxCollider2D>();
        const json box = Section(tuning, "box");
        b.size = JsonVec2(box.value("size", json()), {0.4f, 0.3f});
        b.offset = JsonVec2(box.value("offset", json()), {});
        b.isTrigger = true;
    }
}

// The type's name is also the key of its section in the items file, so a renamed enum value needs
// its section renamed too. A missing value falls back to the default beside it.
void BuildItem(GameObject& o, ItemType type) {
    const std::string name(EnumName(type));
    const json tuning = Section(Data("items"), name.c_str());
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprites::Get(tuning.value("sprite", "items/apple"));
    sprite.sortingOrder = tuning.value("order", 20);
    auto& rig = o.AddComponent<Rigidbody2D>();
    // Static, so the item does not fall by itself; Item is given the body along with the picture.
    rig.SetBodyType(BodyType::Static);
    AddTrigger(o, tuning);
    auto& item = o.AddComponent<Item>();
    item.type = type;
    item.rig = &rig;
    item.spriteRender = &sprite;
    item.numberAttack = tuning.value("numberAttack", 1);
}

void BuildStar(GameObject& o) {
    const json tuning = Section(Data("items"), GameConfig::TextStar);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprites::Get(tuning.value("sprite", "items/star"));
    sprite.sortingOrder = tuning.value("order", 40);
    // Moved by code, yet it must meet the projectiles: a body that nothing pulls on.
    auto& rig = o.AddComponent<Rigidbody2D>();
    rig.SetGravityScale(0);
    AddTrigger(o, tuning);
    o.AddComponent<StarControl>();
}

// An empty child that just marks a place and moves along with its parent.
GameObject* Marker(GameObject& parent, const char* name, Vec3 local) {
    GameObject& m = parent.world().CreateObject(name, &parent.transform());
    m.transform().SetLocalPosition(local);
    return &m;
}

// The bow in the left upper arm, its grip at the left hand.
void BuildBow(Character& archer, const json& tuning, int baseOrder) {
    // The bow hangs from the arm but is placed by the hand, so both are needed. Without them no
    // bow is made, and `bowControl` and `bowPosOrg` are not set here.
    GameObject* arm = archer.ragdoll.part(RagdollPart::LeftArm);
    GameObject* hand = archer.ragdoll.part(RagdollPart::LeftHand1);
    if (!hand) hand = archer.ragdoll.part(RagdollPart::LeftHand);
    if (!arm || !hand) return;
    World& world = arm->world();
    GameObject& o = world.CreateObject("Bow", &arm->transform());
    auto& rig = o.AddComponent<Rigidbody2D>();
    rig.SetBodyType(BodyType::Static);
    auto& bow = o.AddComponent<BowControl>();
    bow.character = &archer;
    bow.rig = &rig;

    // The grip is a point in the bow's own space; the picture is hung there by its pivot.
    const Vec2 grip = JsonVec2(tuning.value("grip", json()), {-0.62f, -0.025f});
    GameObject& picture = world.CreateObject("Picture", &o.transform());
    picture.transform().SetLocalPosition({grip.x, grip.y, 0});
    auto& sprite = picture.AddComponent<SpriteRenderer>();
    // Painted with its belly to the right, this bow shoots left: the picture is drawn
    // mirrored within its box, so the grip it hangs on moves to the mirrored place too.
    const Vec2 pivot = JsonVec2(tuning.value("pivot", json()), {0.8f, 0.5f});
    // With the default pivot, x becomes 1 - 0.8 = 0.2, which is 0.06 from the left edge of a
    // picture 0.3 wide.
    sprite.sprite = Sprites::Make(tuning.value("sprite", "items/bow_default"),
                                  JsonVec2(tuning.value("pictureSize", json()), {0.3f, 0.96f}),
                                  {1 - pivot.x, pivot.y});
    sprite.flipX = true;
    sprite.sortingOrder = baseOrder + tuning.value("order", 3);
    auto& line = world.CreateObject("String", &o.transform()).AddComponent<LineRenderer>();
    line.color = Color::FromHex(tuning.value("stringColor", "#1d1b26").c_str());
    bow.bowStringLinerenderer = &line;

    // Level on screen, whatever the arm's turn, with the grip in the hand.
    o.transform().SetRotation(Quat(1, 0, 0, 0));
    // Subtracting the grip brings that point of the bow onto the hand: with the default (-0.62,
    // -0.025) the bow's origin lies 0.62 to the right of the hand and 0.025 above it. The offset
    // can be used as it is because the bow has just been set level.
    o.transform().SetPosition(hand->transform().position() - Vec3(grip.x, grip.y, 0));
    archer.bowControl = &bow;
    // Local to the arm and read after the bow is placed, so it holds the resting place for this
    // pose.
    archer.bowPosOrg = o.transform().localPosition();
}

// The root stays unturned and holds the health bar and shield; the child "Figure" is what faces
// the player.
void BuildArcher(GameObject& o) {
    const json& tuning = Data("archer");
    World& world = o.world();
    auto& archer = o.AddComponent<Character>();
    GameObject& figure = world.CreateObject("Figure", &o.transform());
    figure.transform().SetLocalEulerAngles({0, 180, 0});  // faces the player on the left
    const int baseOrder = tuning.value("baseOrder", 1);
    BuildRagdoll(figure, tuning.value("skin", "archer"), baseOrder, archer);

    const json pose = Section(tuning, "pose");
    // Has to run before BuildBow, which reads where the hand is. Names that match no part are
    // skipped.
    for (auto& [name, degrees] : pose.items())
        if (GameObject* part = figure.FindChild(name))
            part->transform().SetLocalEulerAngles({0, 0, degrees.get<float>()});
    GameObject* arm = archer.ragdoll.part(RagdollPart::RightArm);
    GameObject* forearm = archer.ragdoll.part(RagdollPart::RightHand);
    GameObject* torso = archer.ragdoll.part(RagdollPart::Body);
    GameObject* head = archer.ragdoll.part(RagdollPart::Head);
    // Both markers copy a joint's local position and hang from the part above it, so they stay put
    // when the joint itself turns. This holds as long as the forearm is a child of the arm, and
    // the arm of the torso.
    if (arm && forearm)
        archer.rightHandNeo = Marker(*arm, "RightHandNeo", forearm->transform().localPosition());
    if (torso && arm)
        archer.rightArmyNeo = Marker(*torso, "RightArmNeo", arm->transform().localPosition());
    if (head) {  // where a helmet's pivot goes: 0.275 over the middle of the head
        // The middle of the head is taken from its circle collider, or from the head's origin if
        // it has none. A collider offset of (0, 0.2) puts the marker at (0, 0.475).
        Vec2 centre{};
        if (auto* skull = head->GetComponent<CircleCollider2D>()) centre = skull->offset;
        archer.positionArmor = Marker(*head, "PositionArmor", {centre.x, centre.y + 0.275f, 0});
    }

    BuildBow(archer, Section(tuning, "bow"), baseOrder);
    archer.health = &AddHealthBar(o, Section(tuning, "healthBar"));

    const json effects = Section(tuning, "effects");
    AddHitEffects(archer, torso ? *torso : o, effects);
    archer.effectRecovery = AddEffect(o, "Recovery", effects.value("recovery", "getitem"));

    GameObject& shield =
        world.CreateObject(std::string(EnumName(ItemType::Shield)), &o.transform());
    // Calls the builder directly, so an archer's shield does not depend on the registry. It starts
    // switched off.
    BuildItem(shield, ItemType::Shield);
    shield.SetActive(false);
    archer.shield = shield.GetComponent<Item>();
}
}  // namespace

void RegisterEnemyPrefabs() {
    Prefabs::Register(GameConfig::TextArchers, BuildArcher);
    // Walks the enum by number, so the values from Apple to Shield must be consecutive and all be
    // items. One added between them is registered without further code, and one added outside them
    // is not.
    for (int i = int(ItemType::Apple); i <= int(ItemType::Shield); ++i) {
        const ItemType type = ItemType(i);
        Prefabs::Register(std::string(EnumName(type)),
                          [type](GameObject& o) { BuildItem(o, type); });
    }
    Prefabs::Register(GameConfig::TextStar, BuildStar);
}

float EnemyEdgeMargin() {
    return Data("archer").value("screenEdgeMargin", 0.9f);
}

// The first two tables are emptied first, so a second call does not make them grow. The order of
// `skins` sets the index: 0 normal, 1 boss.
void FillArcherSkins(Art& art) {
    const std::string skins[2] = {Data("archer").value("skin", "archer"),
                                  Data("archer").value("bossSkin", "archer_boss")};
    art.arrSpriteArcher.clear();
    art.arrSpriteArcherFreeze.clear();
    for (const std::string& skin : skins) {
        // Frozen, the second hands keep their normal look.
        art.arrSpriteArcher.push_back({SkinSprites(skin, false, true)});
        art.arrSpriteArcherFreeze.push_back({SkinSprites(skin, true)});
    }
    // This table is topped up, not emptied: with one entry present just the boss look is added,
    // and with two or more nothing. The player's skins therefore have to be filled in before this
    // call.
    for (size_t i = art.arrSkinFreeze.size(); i < 2; ++i)
        art.arrSkinFreeze.push_back({SkinSprites(skins[i], true)});
}
