#include "characters/Character.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "characters/BowControl.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "world/HealthBar.h"
#include "world/LandControl.h"
#include "world/TextDamage.h"

using P = RagdollPart;

namespace {
// The ground tile's centre below the archer, and an apple's height over it.
constexpr float kLandBelow = 0.88f;
constexpr float kAppleAbove = 0.8f;
// A helmet's place above the head's centre.
constexpr float kHelmetAboveHead = 0.275f;
// Limb pictures hang straight down at 0°, so 90° on screen swings a limb out to the right.
// The bow arm is posed with 90° meaning "held out level at the player", who is to the left
// of the archer: half a turn further round.
constexpr float kBowArmHalfTurn = 180.f;

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    return d < 0 ? d + 360.f : d;
}

bool IsPlaying() {
    Run* run = Run::Current();
    return run && run->gameState == GAME_STATE::PLAYING;
}
}  // namespace

void Character::OnCreate() {
    if (bowControl) mBowRotOrg = bowControl->transform().localRotation();
    mVertLimit = Field::screenSzie().y + 0.5f;
    mHorzLimit = Field::screenSzie().x + 0.5f;
}

// ---- A new life ----

void Character::Init(CHAR_TYPE charType) {
    subState = CHAR_STATE::IDLE;
    state = CHAR_STATE::IDLE;
    ragdoll.SaveRestPose();
    Reset();
    Show(effectFire, false);
    Show(effectExplosion, false);
    Show(effectPosion, false);
    ResetListArrowItem();
    SetSkin(false);
    typeCollision = TYPE_COLLISION::NULL_;
    mCharType = charType;
    mNumBeHit = 0;
    ragdoll.SetBodyTypes({P::Body, P::Head, P::LeftHand, P::RightHand, P::RightLeg, P::LeftLeg,
                          P::LeftLegBot, P::RightLegBot, P::RightArm, P::LeftArm},
                         BodyType::Static);
    // Only the drawing forearm stays hinged while alive; the right upper arm is left as it is.
    ragdoll.SwitchHinges({P::LeftArm, P::Head, P::LeftHand, P::LeftLeg}, false);
    ragdoll.SwitchHinges({P::RightHand}, true);
    ragdoll.SwitchHinges({P::RightLeg, P::LeftLegBot, P::RightLegBot}, false);

    const Vec3 at = transform().position();
    StandOnNewTile({at.x, at.y - kLandBelow, 0});
    if (bowControl) bowControl->Init(charType);
    lifeCur = life = GameConfig::HPEnemy;
    if (health) {
        health->SetCurrentPercent(1);
        health->gameObject().SetActive(true);
    }
    gameObject().SetActive(true);
}

// ---- Looks ----

void Character::SetSkin(bool isBoss) {
    mIndexSkin = isBoss ? 1 : 0;
    const Art& art = Art::Of(world());
    // Kept as the figure's own looks, so a thaw gives the boss its robes back, not the plain
    // archer's the prefab was built with.
    if (size_t(mIndexSkin) < art.arrSpriteArcher.size()) {
        arraySpriteCharDefault = art.arrSpriteArcher[mIndexSkin].arrSprite;
        SetdefaultSkin();
    }
    if (size_t(mIndexSkin) < art.arrSpriteArcherFreeze.size())
        arraySpriteChar = art.arrSpriteArcherFreeze[mIndexSkin].arrSprite;
}

void Character::Freeze(bool isSubState) {
    PlaySound(SoundType::Freeze);
    if (isSubState) {
        mTimeSubEffect = GameConfig::timeEffect;
        subState = state;
    }
    state = CHAR_STATE::FREEZE;
    mTimeEffect = GameConfig::timeFreeze;
    const Art& art = Art::Of(world());
    if (art.arrSpriteArcherFreeze.empty()) return;  // a field of its own, without the looks
    if (!GAME_ASSERT(size_t(mIndexSkin) < art.arrSpriteArcherFreeze.size())) return;
    ApplySkin(art.arrSpriteArcherFreeze[mIndexSkin].arrSprite);
}

// ---- Every frame ----

void Character::OnUpdate() {
    // A fallen body (or a live archer pushed aside) that has left the screen goes home.
    GameObject* torso = ragdoll.part(P::Body);
    const Vec3 p = torso ? torso->transform().position() : transform().position();
    if (p.y < -(Field::screenSzie().y + mVertLimit) || p.x > Field::screenSzie().x + mHorzLimit)
        GoBackToPool();
    if (!IsPlaying()) return;
    const float dt = world().time.deltaTime;
    TickEffects(dt, {SoundType::Scream_Posion, SoundType::Scream_Posion, false});
}

void Character::GoBackToPool() {
    ResetListArrowItem();
    Reset();
    // A live archer's tile would otherwise float on alone, and the session would keep
    // waiting for an enemy that is gone.
    if (IsAlive() && carried.land && !carried.land->isHiding()) carried.land->HideLand();
    if (Run* run = Run::Current()) run->OnEnemyGone(this);
    // It waits in the pool as a live archer: a character that reads as dead also reads as
    // missing to a component lookup, and the spawner must find this one again.
    state = subState = CHAR_STATE::IDLE;
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) pool->Despawn(gameObject());
    gameObject().SetActive(false);
}

// ---- Pose ----

void Character::HandToMarker() {
    GameObject* forearm = ragdoll.part(P::RightHand);
    if (forearm && rightHandNeo)
        forearm->transform().SetPosition(rightHandNeo->transform().position());
}

void Character::Reset() {
    CharacterBase::Reset();
    HandToMarker();
    if (GameObject* forearm = ragdoll.part(P::LeftHand))
        forearm->transform().SetRotation(ScreenTurn(GameConfig::rotEnemy.z + kBowArmHalfTurn));
    if (GameObject* arm = ragdoll.part(P::LeftArm); bowControl && arm) {
        Transform& bow = bowControl->transform();
        bow.SetParent(&arm->transform());
        bow.SetLocalPosition(bowPosOrg);
        bow.SetLocalRotation(mBowRotOrg);
    }
    if (!IsPlaying()) ResetListArrowItem();
}

// ---- Death ----

void Character::Dead() {
    CancelInvoke();
    Reset();  // the body snaps back to its rest pose before it falls
    Show(ragdoll.part(P::RightArm), true);
    HandToMarker();
    CharacterBase::Dead();
    ragdoll.SetBodyTypes({P::Body}, BodyType::Dynamic);
    ragdoll.SwitchHinges({P::RightArm, P::RightHand, P::LeftArm, P::Head, P::LeftHand, P::LeftLeg,
                          P::RightLeg, P::LeftLegBot, P::RightLegBot},
                         true);
    if (bowControl) bowControl->ReleaseBow();
    if (carried.land) carried.land->HideLand();
    carried.DropItems();
    if (IsAlive()) PayForKill(PropertyType::NumberKillArcher);  // once: a second death pays nothing
}

// ---- Items, health, boss ----

void Character::AddItem(ItemType type) {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    if (!pool) return;
    Item* item = nullptr;
    if (type == ItemType::Apple) {
        GameObject* o = pool->Spawn(GameConfig::TextApple);
        item = o ? o->GetComponent<Item>() : nullptr;
        if (!item) return;
        item->Init(transform().position() + Vec3(0, kAppleAbove, 0));
    } else if (IsHelmet(type)) {
        GameObject* o = pool->Spawn(EnumName(type));
        item = o ? o->GetComponent<Item>() : nullptr;
        GameObject* head = ragdoll.part(P::Head);
        if (!item || !head) return;
        o->transform().SetParent(&head->transform());
        // The helmet sits over the head's middle (the centre of its round hit shape).
        Vec3 centre = head->transform().position();
        if (auto* skull = head->GetComponent<CircleCollider2D>())
            centre = head->transform().TransformPoint({skull->offset.x, skull->offset.y, 0});
        item->Init({centre.x, centre.y + kHelmetAboveHead, 0});
        // The helmet faces the way its wearer looks. The head's half turn already mirrors
        // everything hung on it, so its picture is drawn the way it was painted.
        if (item->spriteRender) item->spriteRender->flipX = false;
    } else {
        return;
    }
    carried.Wear(*item);
}

void Character::RandomItemArmor() {
    if (!carried.Items().empty()) return;
    AddItem(mIsBoss
                ? ItemType(Random::Range(int(ItemType::ArmorHead1), int(ItemType::ArmorHead5) + 1))
                : ItemType::ArmorHead1);
}

void Character::AddHealth() {
    mNumBeHit = 0;
    carried.PullOutProjectiles();
    if (health) health->SetCurrentPercent(1);
    Show(effectRecovery, true);
}

void Character::AddShield() {
    if (!shield) return;
    shield->SetOwner(this);
    shield->transform().SetParent(&transform());  // it may have been knocked off last life
    shield->Init(transform().position());
    shield->gameObject().SetActive(true);
}

void Character::SetBoss(bool isBoss) {
    mIsBoss = isBoss;
    if (!isBoss) return;
    const int level = Prefs::GetInt(GameConfig::TextLevel);
    lifeCur = life = std::min(GameConfig::BossHealMax, level);
    RandomItemArmor();
    int step, slowest;
    if (level >= GameConfig::HashValueLevel) {
        if (bowControl) bowControl->SetArrowType(TYPE_ARROW(Random::Range(0, 5)));
        step = Random::Range(2, 5);
        slowest = 1;
    } else {
        step = Random::Range(1, 4);
        slowest = 2;
    }
    const float time = float(Random::Range(slowest, 5));
    if (bowControl) bowControl->SetPercentTarget(float(step * 10), time);
    SetSkin(true);
}

void Character::SetArrowType(TYPE_ARROW type) {
    if (bowControl) bowControl->SetArrowType(type);
}

void Character::SetHardMode(float percent, float timeShoot) {
    if (bowControl) bowControl->SetPercentTarget(percent, timeShoot);
}

// ---- Poses for the bow ----

Quat Character::ScreenTurn(float degrees) const {
    GameObject* torso = ragdoll.part(P::Body);
    const Transform* figure =
        torso && torso->transform().parent() ? torso->transform().parent() : &transform();
    const Quat f = figure->rotation();
    const Vec3 x = f * Vec3(1, 0, 0), y = f * Vec3(0, 1, 0);
    const bool mirrored = x.x * y.y - x.y * y.x < 0;
    return mirrored ? QuatFromEuler({0, 180, -degrees}) : QuatFromEuler({0, 0, degrees});
}

float Character::ScreenAngle(const Quat& rotation) {
    const Vec3 up = rotation * Vec3(0, 1, 0);
    return std::atan2(-up.x, up.y) * kRadToDeg;
}

void Character::RotationLeftHand(const Vec3& eurlerAngle) {
    GameObject* arm = ragdoll.part(P::LeftArm);
    if (!arm) return;
    const float t = std::clamp(mSpeed * world().time.deltaTime, 0.f, 1.f);
    const float from = Wrap360(ScreenAngle(arm->transform().rotation()));
    const float to = Wrap360(eurlerAngle.z + 90 + kBowArmHalfTurn);
    arm->transform().SetRotation(ScreenTurn(from + (to - from) * t));
}

void Character::RotationHead(const Vec3& eurlerAngle) {
    if (GameObject* head = ragdoll.part(P::Head))
        head->transform().SetRotation(ScreenTurn(eurlerAngle.z));
}

void Character::RotationRightHand(const Quat& /*rotation*/, const Vec3& position) {
    const float t = std::clamp(mSpeed * world().time.deltaTime, 0.f, 1.f);
    GameObject* arm = ragdoll.part(P::RightArm);
    if (!arm) return;
    // The drawing arm reaches from the shoulder for the point behind the arrow, straight. Our
    // arms are far shorter than the draw: a forearm carried out to that point (and turned
    // along the arrow) would float free of the body, while reaching for it brings the hand
    // to the pulled string.
    const Vec3 d = position - arm->transform().position();
    mRotationTmp = ScreenTurn(AngleOf({d.x, d.y}) + 90);
    arm->transform().SetRotation(glm::slerp(arm->transform().rotation(), mRotationTmp, t));
    if (GameObject* forearm = ragdoll.part(P::RightHand)) {
        HandToMarker();
        forearm->transform().SetRotation(
            glm::slerp(forearm->transform().rotation(), mRotationTmp, t));
    }
}
