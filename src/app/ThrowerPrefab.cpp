/*
 * Assembles a thrower from a ragdoll and adds the points other code attaches things to.
 * BuildRagdoll runs first, since the later steps fetch the arm, hand, head and body from
 * character.ragdoll. The pose is applied before the aim pivot and the spear hold are placed,
 * because both take their world positions from the posed parts.
 */
#include "app/ThrowerPrefab.h"

#include "app/PrefabParts.h"
#include "app/RagdollPrefab.h"
#include "characters/CharacterBase.h"
#include "platform/Animation.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/World.h"

const AssetJson& ThrowerData() {
    // Read at the first call and kept for the rest of the run, so later edits to the file are not
    // seen.
    static const AssetJson data = AssetJson::Load("prefabs/thrower.json");
    return data;
}

ThrowerFigure BuildThrowerFigure(GameObject& o, CharacterBase& character, const std::string& skin,
                                 int baseOrder) {
    const AssetJson& tuning = ThrowerData();
    World& world = o.world();
    BuildRagdoll(o, skin, baseOrder, character);
    const AssetJson pose = Section(tuning, "pose");
    // Keys are part names and values are degrees about z. A name the ragdoll lacks is skipped.
    for (auto& [part, deg] : pose.items())
        if (GameObject* p = o.FindChild(part))
            p->transform().SetLocalEulerAngles({0, 0, deg.get<float>()});
    ThrowerFigure figure;
    // The throwing arm turns at the shoulder to the aim; the rest of the body stays upright.
    const Ragdoll& parts = character.ragdoll;
    GameObject* arm = parts.part(RagdollPart::RightArm);
    GameObject& aim = world.CreateObject("AimPivot", &parts.part(RagdollPart::Body)->transform());
    // The pivot must stand at the arm's own position before the arm is hung on it; otherwise
    // aiming would swing the arm round some other point.
    aim.transform().SetPosition(arm->transform().position());
    arm->transform().SetParent(&aim.transform());
    figure.aim = &aim;
    auto animate = [&](GameObject* part, const char* clips) {
        if (part) part->AddComponent<Animator>().clipSet = clips;
    };
    animate(parts.part(RagdollPart::Body), "thrower_body");
    animate(parts.part(RagdollPart::LeftLeg), "thrower_leg_left");
    animate(parts.part(RagdollPart::RightLeg), "thrower_leg_right");
    // The spear rests level in the hand, whatever the throwing pose.
    // The hand grips the shaft a little behind the head of the spear.
    Transform& hand = parts.part(RagdollPart::RightHand)->transform();
    GameObject& hold = world.CreateObject("SpearHold", &hand);
    // The wrist is taken in the hand's own axes, so it follows the pose. The grip is then added
    // along world x: with the default 0.3 the hold lies 0.3 to the right of the wrist. That is
    // forwards only while the figure faces right.
    const Vec3 wrist = hand.TransformPoint({0, -0.16f, 0});
    const float grip = tuning.value("spearGrip", 0.3f);
    hold.transform().SetPosition(wrist + Vec3(grip, 0, 0));
    // Set in world space, so the hand's own angle does not tilt the spear.
    hold.transform().SetRotation(Quat(1, 0, 0, 0));
    figure.hold = &hold.transform();
    GameObject& armor =
        world.CreateObject("PositionArmor", &parts.part(RagdollPart::Head)->transform());
    const Vec2 armorAt = JsonVec2(tuning.value("armorOffset", AssetJson()), {0, 0.435f});
    armor.transform().SetLocalPosition({armorAt.x, armorAt.y, 0});
    figure.armor = &armor;
    const RagdollPartLayout& cape = RagdollLayout::Get().shawl;
    GameObject& shawl = world.CreateObject(cape.name, &parts.part(RagdollPart::Body)->transform());
    shawl.transform().SetLocalPosition({cape.pos.x, cape.pos.y, 0});
    figure.shawl = &shawl.AddComponent<SpriteRenderer>();
    figure.shawl->sortingOrder = baseOrder + cape.order;
    shawl.SetActive(false);
    character.effectFire = AddEffect(o, "Fire", "fire");
    character.effectPosion = AddEffect(o, "Poison", "poison");
    character.effectExplosion = AddEffect(o, "Explosion", "explosion");
    figure.recovery = AddEffect(o, "Recovery", "getitem");
    return figure;
}
