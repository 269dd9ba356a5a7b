/*
 * Carries a throw from the spear in the hand to its launch, for derived classes that supply Aim,
 * CheckFall and the drag markers. Each frame OnUpdate runs the effects and the hold time, checks
 * the fall and only then lets Aim work. A drag keeps its press in mStartPos and the finger in
 * mTouchPos, and their distance gives the speed. The derived class sets mVelocity, which shapes
 * both the dotted arc and the launch. GatherAimParts must run first, as the dots and animators are
 * empty until then.
 */
#include "player/ThrowerBase.h"

#include <algorithm>
#include <cmath>

#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "hits/ArrowControl.h"
#include "hits/HitFeedback.h"
#include "hits/Item.h"
#include "platform/Animation.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "player/PreviewDots.h"
#include "world/HealthBar.h"

using P = RagdollPart;

namespace {
// Scene parts may be unset, so a null object is skipped.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// Only the ratio counts, so opposite drags give the same slope: (1, 1) and (-1, -1) both give
// about 0.785. A vertical drag would divide by zero and gets a quarter turn by the sign of y
// instead.
float ThrowerBase::DragSlope(const Vec3& f) {
    return f.x != 0 ? std::atan(f.y / f.x) : (f.y > 0 ? 1.5707964f : -1.5707964f);
}

// Effects run before the state test, so a thrower that thaws in this frame can aim in the same
// frame. CheckFall may switch the object off, hence the second look at activeInHierarchy before
// Aim.
void ThrowerBase::OnUpdate() {
    TickEffect(state, mTimeEffect, false);
    TickEffect(subState, mTimeSubEffect, true);
    if (mIsHaveArrow) mTimeHold += world().time.deltaTime;
    CheckFall();
    if (!gameObject().activeInHierarchy()) return;
    if (state != CHAR_STATE::DEAD && state != CHAR_STATE::FREEZE) Aim();
}

// Called once for each effect slot with that slot's own timer, so a main and a sub effect run down
// independently.
void ThrowerBase::TickEffect(CHAR_STATE& slot, float& timer, bool isSub) {
    const float dt = world().time.deltaTime;
    switch (slot) {
        case CHAR_STATE::POSION:
        case CHAR_STATE::FIRE:
            timer -= dt;
            EffectRunsOut(timer, slot == CHAR_STATE::FIRE ? effectFire : effectPosion);
            break;
        case CHAR_STATE::FREEZE:
            timer -= dt;
            if (timer < 0) {
                // A freeze in the sub slot releases both slots; one in the main slot leaves the
                // sub effect running. The test is strict, so a timer at exactly 0 stays frozen for
                // one more frame.
                state = CHAR_STATE::IDLE;
                if (isSub) subState = CHAR_STATE::IDLE;
                SetSkin();  // thawed: the thrower's own look comes back
            }
            break;
        default:
            break;
    }
}

void ThrowerBase::Reset() {
    CharacterBase::Reset();
    ReInitAnimationDefault();
    carried.Clear();
}

void ThrowerBase::DropCarried() {
    carried.DropItems();
    carried.PullOutProjectiles();
}

// A full refill whatever was left: both life values are set together, which is why the bar can go
// straight to 1. Arrows are pulled out but worn items stay on, unlike in DropCarried.
void ThrowerBase::AddHealth() {
    mNumBeHit = 0;
    lifeCur = life = GameConfig::health;
    carried.PullOutProjectiles();
    if (health) health->SetCurrentPercent(1);
    ShowDuelHealth(lifeCur);
    Show(effectRecovery, true);
}

void ThrowerBase::GatherAimParts() {
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) {
        lineObjectList.clear();
        for (int i = 0; i < GameConfig::NumberObjectLine; ++i)
            if (GameObject* p = pool->Spawn(GameConfig::TextPoint)) lineObjectList.push_back(p);
    }
    // The dots just spawned stay hidden until an aim draws them.
    HideProjectileMotion();
    // A missing part or animator gives null, and the users of these three pointers check for it.
    auto animatorOf = [this](RagdollPart p) {
        GameObject* o = ragdoll.part(p);
        return o ? o->GetComponent<Animator>() : nullptr;
    };
    mAnimator = animatorOf(P::Body);
    mAnimatorLeftLeg = animatorOf(P::LeftLeg);
    mAnimatorRightLeg = animatorOf(P::RightLeg);
}

void ThrowerBase::StandReady() {
    ragdoll.SwitchHinges(
        {P::LeftArm, P::Head, P::LeftHand, P::LeftLeg, P::RightLeg, P::LeftLegBot, P::RightLegBot},
        false);
    ragdoll.SwitchHinges({P::RightHand}, true);
    mIsCanShot = true;
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->SetEnabled(true);
}

void ThrowerBase::Collapse() {
    Show(ragdoll.part(P::RightArm), true);
    // The clips stop before the joints are loosened, so that they don't hold the limbs in pose
    // while physics takes over.
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->SetEnabled(false);
    PlaySound(SoundType::dead);
    HitFeedback::ThrowerDown(world());
    CharacterBase::Dead();
    ragdoll.SetBodyTypes({P::Body}, BodyType::Dynamic);
    ragdoll.SwitchHinges({P::RightArm, P::RightHand, P::LeftArm, P::Head, P::LeftHand, P::LeftLeg,
                          P::RightLeg, P::LeftLegBot, P::RightLegBot},
                         true);
}

// Returns null when a spear is already held, the hand point is unset or the pool yields no
// ArrowControl. mIsHaveArrow is tested but not raised here; the caller has to do that, or a second
// call would take another spear.
ArrowControl* ThrowerBase::TakeSpearInHand(const char* prefab) {
    if (mIsHaveArrow || !posInitArrow) return nullptr;
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(prefab) : nullptr;
    ArrowControl* spear = o ? o->GetComponent<ArrowControl>() : nullptr;
    if (!spear) return nullptr;
    // Along the hand: to the right, or to the left for a thrower turned round.
    o->transform().SetParent(posInitArrow, false);
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalEulerAngles({0, 0, 0});
    mArrow = spear;
    // A static body stays in the hand instead of dropping under gravity; LaunchSpear makes it
    // dynamic again.
    if (spear->rig) spear->rig->SetBodyType(BodyType::Static);
    return spear;
}

// mIsSetSpearType makes the change happen once per spear. Neither it nor mTimeHold is reset here,
// so both must be cleared before the next spear is held.
void ThrowerBase::HoldForSpecialSpear() {
    ArrowControl* spear = SpearInHand();
    if (mTimeHold >= GameConfig::timeHold && !mIsSetSpearType && spear) {
        spear->SetSubType(mSpearType);
        mIsSetSpearType = true;
    }
}

// Depth is dropped before measuring. A pull of (3, 4) is 5 long and gives speed 25; a pull of 8 is
// capped and gives 25 too.
float ThrowerBase::DragSpeed() const {
    return SpeedForDrag(glm::length(Vec2(mStartPos) - Vec2(mTouchPos)));
}

void ThrowerBase::EaseUpperBody(float rate) {
    if (!body1) return;
    // The cap at 1 stops a long frame from turning past the target: at rate 50, a frame of 0.01 s
    // covers half the way, while one of 0.05 s would give 2.5 and lands exactly on mTmpRot.
    const float t = std::min(rate * world().time.deltaTime, 1.f);
    body1->transform().SetRotation(glm::slerp(body1->transform().rotation(), mTmpRot, t));
}

void ThrowerBase::BeginDrag(const Vec3& point) {
    mStartPos = mTouchPos = point;
    stateTouch = TouchState::TouchMove;
    if (lineRender) {
        lineRender->SetPositionCount(2);
        lineRender->SetPosition(0, mStartPos);
        lineRender->SetPosition(1, mTouchPos);
    }
    // Both markers start at the press; the finger's one follows the drag.
    for (GameObject* m : DragMarkers())
        if (m) m->transform().SetPosition(mStartPos);
    ShowDragMarkers(true);
}

// `marker` indexes the pair from DragMarkers, so it must be 0 or 1.
void ThrowerBase::FollowFinger(int marker) {
    if (lineRender) lineRender->SetPosition(1, mTouchPos);
    if (GameObject* finger = DragMarkers()[size_t(marker)])
        finger->transform().SetPosition(mTouchPos);
}

void ThrowerBase::ShowDragMarkers(bool on) {
    for (GameObject* m : DragMarkers()) Show(m, on);
    if (lineRender) lineRender->SetEnabled(on);
}

void ThrowerBase::PlayAnimShot() {
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->Play(txtAnimShoot);
}

void ThrowerBase::PlayThrowSound() {
    PlaySound(Random::Range(0, 2) == 1 ? SoundType::SpearAttack1 : SoundType::SpearAttack2);
}

void ThrowerBase::LaunchSpear(ArrowControl& spear) {
    // Zeroed while the hand is still the parent, so the flight starts at the hand point. After the
    // change of parent the same calls would move the spear to the pool's root.
    spear.transform().SetLocalEulerAngles({0, 0, 0});
    spear.transform().SetLocalPosition({0, 0, 0});
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool))
        spear.transform().SetParent(&pool->root().transform());
    if (Rigidbody2D* rig = spear.GetComponent<Rigidbody2D>()) {
        // Made dynamic before the velocity is set, since a static body does not move by velocity.
        // The zeroing clears motion left from an earlier flight of the pooled spear.
        rig->SetBodyType(BodyType::Dynamic);
        rig->SetVelocity({0, 0});
        rig->SetAngularVelocity(0);
        rig->SetVelocity({mVelocity.x, mVelocity.y});
    }
    spear.isReleaseBow = true;
}

void ThrowerBase::DrawProjectileMotion() {
    // PointFrom divides by the horizontal speed, so a straight vertical throw draws no new arc and
    // leaves the dots as they were.
    if (mVelocity.x == 0) return;
    // The arc starts where it did for the last dot: the hand and the body are read once.
    const Vec2 start(HandX(), transform().position().y);
    // With the hand at x = -6, a half width of 9 and 60 dots, a throw to the right gets a step of
    // 15 / 60 = 0.25, unless spacePoint is larger.
    const float step =
        PreviewDotStep(lineObjectList.size(), start.x, mVelocity.x, Field::screenSzie().x);
    ShowPreviewDots(lineObjectList, step, [&](float space) { return PointFrom(start, space); });
}

void ThrowerBase::HideProjectileMotion() {
    HidePreviewDots(lineObjectList);
}

Vec3 ThrowerBase::CalculatePoint(float space) const {
    return PointFrom({HandX(), transform().position().y}, space);
}

Vec3 ThrowerBase::PointFrom(const Vec2& start, float space) const {
    const float vx = mVelocity.x, vy = mVelocity.y;
    const float g = glm::length(Physics2D::gravity);
    const float t = space / std::fabs(vx);
    return {start.x + vx * t, start.y + vy * t - 0.5f * g * t * t, 0};
}

float ThrowerBase::HandX() const {
    return posInitArrow ? posInitArrow->position().x : transform().position().x;
}

// Flight time is the rise to the apex plus the fall to the target. From (0, 0) to (8, 0) with lob
// 5 and gravity 10, vy is 10, t is 1 + 1 = 2 and vx is 4. Keep lob above 0: level points with no
// lob would give t = 0. The floor on g avoids dividing by zero without gravity.
Vec2 ThrowerBase::LobVelocity(const Vec3& from, const Vec3& to, float lob) {
    const float g = std::max(glm::length(Physics2D::gravity), 0.1f);
    const float apex = std::max(from.y, to.y) + lob;
    const float vy = std::sqrt(2 * g * (apex - from.y));
    const float t = vy / g + std::sqrt(2 * (apex - to.y) / g);
    return {(to.x - from.x) / t, vy};
}

void ThrowerBase::AddApple(ObjectPool& pool) {
    const Vec3 p = transform().position();
    if (GameObject* o = pool.Spawn(GameConfig::TextApple))
        if (Item* apple = o->GetComponent<Item>()) {
            apple->Init({p.x, p.y + 1.2f, p.z});
            carried.Wear(*apple);
        }
}

// The type's name is also the prefab's name in the pool. Null means that nothing was put on.
Item* ThrowerBase::PutOnHelmet(ObjectPool& pool, ItemType type) {
    GameObject* o = pool.Spawn(EnumName(type));
    Item* item = o ? o->GetComponent<Item>() : nullptr;
    if (!item) return nullptr;
    const Vec3 p = transform().position();
    item->Init({p.x, p.y + 1.5f, p.z});
    // The armour point overrides the spot above the body given to Init, and is applied before the
    // head becomes the parent.
    if (positionArmor) {
        o->transform().SetPosition(positionArmor->transform().position());
        o->transform().SetRotation(positionArmor->transform().rotation());
    }
    if (GameObject* head = ragdoll.part(P::Head)) o->transform().SetParent(&head->transform());
    carried.Wear(*item);
    return item;
}
