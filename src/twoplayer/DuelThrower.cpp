#include "twoplayer/DuelThrower.h"

#include <algorithm>
#include <cmath>

#include "config/GameConfig.h"
#include "config/Sound.h"
#include "platform/Animation.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "player/PreviewDots.h"
#include "twoplayer/InGameTwoPlayer.h"
#include "twoplayer/SpearTwoPlayer.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/UIManagerTwoPlayer.h"
#include "world/HealthBar.h"
#include "world/Item.h"

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

InGameTwoPlayer* Display() {
    UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance();
    return ui ? ui->inGamePanel : nullptr;
}

bool IsHelmet(ItemType t) {
    return int(t) >= int(ItemType::ArmorHead1) && int(t) <= int(ItemType::ArmorHead6);
}
}  // namespace

DuelThrower::DuelThrower() {
    mCharType = CHAR_TYPE::PLAYER;
}

void DuelThrower::OnCreate() {
    GetOrgValue();
}

void DuelThrower::GetOrgValue() {
    CharacterBase::GetOrgValue();
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) {
        lineObjectList.clear();
        for (int i = 0; i < GameConfig::NumberObjectLine; ++i)
            if (GameObject* p = pool->Spawn(GameConfig::TextPoint)) lineObjectList.push_back(p);
    }
    HideProjectileMotion();
    if (body) mAnimator = body->GetComponent<Animator>();
    if (leftLeg) mAnimatorLeftLeg = leftLeg->GetComponent<Animator>();
    if (rightLeg) mAnimatorRightLeg = rightLeg->GetComponent<Animator>();
    mOrgPos = transform().position();
    mOrgRot = transform().rotation();
    GetOrgData();  // hinge anchors for rebuilding torn joints
}

void DuelThrower::Init(int number) {
    Reset();
    for (Rigidbody2D* r : {rig, rigBody, rigHead, rigLeftHand, rigRightHand, rigRightLeg,
                           rigLeftLeg, rigLeftLegBot, rigRightLegBot, rigRightArm, rigLeftArm})
        if (r) r->SetBodyType(BodyType::Static);
    for (auto* h : {&hingeLeftArm, &hingeHead, &hingeLeftHand, &hingeLeftLeg, &hingeRightLeg,
                    &hingeLeftLegBot, &hingeRightLegBot})
        if (*h) (*h)->SetEnabled(false);
    if (hingeRightHand) hingeRightHand->SetEnabled(true);
    mIsCanShot = true;
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->SetEnabled(true);
    gameObject().SetActive(true);
    CreateSpear();
    Show(effectFire, false);
    Show(effectPosion, false);
    mPlayerNum = number;
    mNumBeHit = 0;
    mCharType = CHAR_TYPE::PLAYER;
    transform().SetPosition(mOrgPos);
    transform().SetRotation(mOrgRot);
    lifeCur = life = GameConfig::health;
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (tm) mLineRender = number == 1 ? tm->linePlayer1 : tm->linePlayer2;
    const float k = float(Random::Range(0, 5));
    transform().SetPosition(mOrgPos + Vec3(0, k, 0));
    const Vec3 p = transform().position();
    if (landTwoPlayer)
        landTwoPlayer->transform().SetPosition(
            {p.x + (number == 1 ? -0.25f : 0.25f), p.y - 0.8f, 0});
    if (InGameTwoPlayer* display = Display()) display->SetHealth(life, number);
}

void DuelThrower::Reset() {
    CharacterBase::Reset();
    ReInitAnimationDefault();
    ResetListArrowItem();
}

// The base reset has already put every part back in its standing pose; the hand point and
// the feet keep theirs.
void DuelThrower::ReInitAnimationDefault() {
    subState = state = CHAR_STATE::IDLE;
}

void DuelThrower::ResetListArrowItem() {
    for (ArrowControl* a : lstArrow)
        if (a) a->Reset();
    for (Item* item : lstItem)
        if (item && item->gameObject().activeSelf()) item->Reset();
    lstArrow.clear();
    lstItem.clear();
}

void DuelThrower::CreateSpear() {
    if (mIsHaveArrow || !posInitArrow) return;
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(GameConfig::TextSpearTwoPlayer) : nullptr;
    if (!o) return;
    // Along the hand: to the right for player 1, to the left for the turned-round player 2.
    o->transform().SetParent(posInitArrow, false);
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalEulerAngles({0, 0, 0});
    mArrow = o;
    mRigArrow = o->GetComponent<Rigidbody2D>();
    if (mRigArrow) mRigArrow->SetBodyType(BodyType::Static);
    mArrowControl = o->GetComponent<SpearTwoPlayer>();
    if (mArrowControl) {
        mArrowControl->SetPlayerNum(playerNum);
        mArrowControl->Init(&gameObject(), CHAR_TYPE::PLAYER, TYPE_ARROW::Default, this);
    }
    mIsHaveArrow = true;
}

void DuelThrower::OnUpdate() {
    TickEffect(state, mTimeEffect, false);
    TickEffect(subState, mTimeSubEffect, true);
    if (mIsHaveArrow) mTimeHold += world().time.deltaTime;
    CheckFall();
    if (state != CHAR_STATE::DEAD && state != CHAR_STATE::FREEZE &&
        stateTouch == TouchState::TouchMove)
        StepAim();
}

void DuelThrower::StepAim() {
    TouchMove();
}

void DuelThrower::TickEffect(CHAR_STATE& slot, float& timer, bool isSub) {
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
                state = CHAR_STATE::IDLE;
                if (isSub) subState = CHAR_STATE::IDLE;
                SetSkin();  // thawed: the thrower's own look comes back
            }
            break;
        default:
            break;
    }
}

void DuelThrower::CheckFall() {
    // The torso carries the ragdoll's root body: where it is, the thrower is.
    const Transform& falling = body ? body->transform() : transform();
    if (falling.position().y >= -TwoPlayerManager::screenSzie.y) return;
    Reset();
    Init(playerNum);
}

std::array<GameObject*, 2> DuelThrower::Markers() const {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (!tm) return {};
    return playerNum == 1 ? tm->arrLinePlayer1 : tm->arrLinePlayer2;
}

void DuelThrower::ShowDragMarkers(bool on) {
    for (GameObject* m : Markers()) Show(m, on);
    if (mLineRender) mLineRender->SetEnabled(on);
}

void DuelThrower::TouchDown(const Vec3& point) {
    mFingerHeld = true;
    mFinger = {point.x, point.y, 0};
    if (stateTouch == TouchState::TouchDown) return;
    mStartPos = mLastPos = mTouchPos = mFinger;
    stateTouch = TouchState::TouchMove;
    if (mLineRender) {
        mLineRender->SetPositionCount(2);
        mLineRender->SetPosition(0, mStartPos);
        mLineRender->SetPosition(1, mTouchPos);
    }
    // Both markers start at the press; the finger's one follows the drag.
    for (GameObject* m : Markers())
        if (m) m->transform().SetPosition(mStartPos);
    ShowDragMarkers(true);
}

void DuelThrower::FingerAt(const Vec3& point) {
    mFinger = {point.x, point.y, 0};
}

void DuelThrower::TouchMove() {
    if (stateTouch != TouchState::TouchMove || !mIsCanShot || !mFingerHeld) return;
    mTouchPos = mFinger;
    if (mTimeHold >= GameConfig::timeHold && !mIsSetSpearType && mArrowControl) {
        mArrowControl->SetSubType(mSpearType);
        mIsSetSpearType = true;
    }
    mFingerVector = mStartPos - mTouchPos;
    if (mFingerVector != mPrevFingerVector && glm::length(mFingerVector) > 0.2f) {
        const float d = glm::length(Vec2(mStartPos) - Vec2(mTouchPos));
        const Quat hand = posInitArrow ? posInitArrow->rotation() : transform().rotation();
        mAngle = EulerFromQuat(hand);
        mVelocity = hand * Vec3(5 * std::min(d, 5.f), 0, 0);
        mVelocity.z = 0;
        DrawProjectileMotion();
        TurnUpperBody();
        mPrevFingerVector = mFingerVector;
    }
    if (mLineRender) mLineRender->SetPosition(1, mTouchPos);
    GameObject* finger = Markers()[playerNum == 1 ? 0 : 1];
    if (finger) finger->transform().SetPosition(mTouchPos);
}

// The upper body turns by the slope of the drag: player 1 eases towards it, player 2 (whose
// local frame is mirrored) takes the mirrored angle at once.
void DuelThrower::TurnUpperBody() {
    if (!body1) return;
    const Vec3& f = mFingerVector;
    const float slope = f.x != 0 ? std::atan(f.y / f.x) : (f.y > 0 ? 1.5707964f : -1.5707964f);
    if (!FacesLeft()) {
        mTmpRot = glm::angleAxis(slope, Vec3(0, 0, 1));
        const float t = std::min(speedRot * world().time.deltaTime, 1.f);
        body1->transform().SetRotation(glm::slerp(body1->transform().rotation(), mTmpRot, t));
    } else {
        mTmpRot = glm::angleAxis(-slope, Vec3(0, 0, 1));
        body1->transform().SetLocalRotation(mTmpRot);
    }
}

void DuelThrower::TouchUp(const Vec3& point) {
    mFingerHeld = false;
    if (stateTouch != TouchState::TouchMove || !mIsHaveArrow || !mIsCanShot) return;
    if (glm::length(mFingerVector) >= 0.2f) {
        mIsSetSpearType = false;
        mIsCanShot = false;
    }
    PlayAnimShot();
    mIsHaveArrow = false;
    stateTouch = TouchState::TouchUp;
    mLastPos = {point.x, point.y, 0};
    ShowDragMarkers(false);
    HideProjectileMotion();
}

void DuelThrower::PlayAnimShot() {
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->Play(txtAnimShoot);
}

void DuelThrower::ShootSpear() {
    Launch();
}

void DuelThrower::Launch() {
    PlaySound(Random::Range(0, 2) == 1 ? SoundType::SpearAttack1 : SoundType::SpearAttack2);
    mIsCanShot = true;
    if (!mArrow || !mArrowControl || mArrowControl->isReleaseBow) return;
    mRigArrow = mArrow->GetComponent<Rigidbody2D>();
    mArrow->transform().SetLocalEulerAngles({0, 0, 0});
    mArrow->transform().SetLocalPosition({0, 0, 0});
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool))
        mArrow->transform().SetParent(&pool->root().transform());
    if (mRigArrow) {
        mRigArrow->SetBodyType(BodyType::Dynamic);
        mRigArrow->SetVelocity({0, 0});
        mRigArrow->SetVelocity({mVelocity.x, mVelocity.y});
    }
    mArrowControl->isReleaseBow = true;
}

void DuelThrower::SetCanShoot() {
    CreateSpear();
}

void DuelThrower::DrawProjectileMotion() {
    if (mVelocity.x == 0) return;
    ShowPreviewDots(lineObjectList, [this](float space) { return CalculatePoint(space); });
}

void DuelThrower::HideProjectileMotion() {
    HidePreviewDots(lineObjectList);
}

// Points every `space` units along the throw's direction, left for a throw to the left.
Vec3 DuelThrower::CalculatePoint(float space) const {
    const float vx = mVelocity.x, vy = mVelocity.y;
    const float g = glm::length(Physics2D::gravity);
    const float t = space / std::fabs(vx);
    const float x0 = posInitArrow ? posInitArrow->position().x : transform().position().x;
    return {x0 + vx * t, transform().position().y + vy * t - 0.5f * g * t * t, 0};
}

void DuelThrower::Dead() {
    HideProjectileMotion();
    CancelInvoke();
    Reset();
    Show(rightArm, true);
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->SetEnabled(false);
    PlaySound(SoundType::dead);
    CharacterBase::Dead();
    if (rig) rig->SetBodyType(BodyType::Dynamic);
    for (auto* h : {&hingeRightArm, &hingeRightHand, &hingeLeftArm, &hingeHead, &hingeLeftHand,
                    &hingeLeftLeg, &hingeRightLeg, &hingeLeftLegBot, &hingeRightLegBot})
        if (*h) (*h)->SetEnabled(true);
    if (InGameTwoPlayer* display = Display()) display->SetHealth(0, playerNum);
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) tm->AddScore(3 - playerNum);
    for (Item* item : lstItem)
        if (item) item->Release();
    for (ArrowControl* a : lstArrow)
        if (a) a->Reset();
    lstArrow.clear();
    // Only a spear still in the hand goes back; one already in flight flies on.
    if (mArrowControl && !mArrowControl->isReleaseBow) mArrowControl->Reset();
    state = CHAR_STATE::DEAD;
    typeCollision = TYPE_COLLISION::NULL_;
    mIsHaveArrow = false;
    ShowDragMarkers(false);
}

void DuelThrower::Freeze(bool isSubState) {
    PlaySound(SoundType::Freeze);
    CharacterBase::Freeze(isSubState);
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (!tm || skinIndex < 0 || size_t(skinIndex) >= tm->arrSkinFreeze.size()) {
        Log::Info("Null exception");
        return;
    }
    ApplySkin(tm->arrSkinFreeze[size_t(skinIndex)].arrSprite, "Null exception");
}

void DuelThrower::AddHealth() {
    mNumBeHit = 0;
    // The apple heals: full life again, shown on the match's bar.
    lifeCur = life = GameConfig::health;
    for (ArrowControl* a : lstArrow)
        if (a) a->Reset();
    lstArrow.clear();
    if (health) health->SetCurrentPercent(1);
    if (InGameTwoPlayer* display = Display()) display->SetHealth(lifeCur, playerNum);
    Show(effectRecovery, true);
}

void DuelThrower::AddItem(ItemType type) {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    if (!pool) return;
    const Vec3 p = transform().position();
    if (type == ItemType::Apple) {
        if (GameObject* o = pool->Spawn(GameConfig::TextApple))
            if (Item* apple = o->GetComponent<Item>()) {
                apple->Init({p.x, p.y + 1.2f, p.z});
                lstItem.push_back(apple);
            }
        return;
    }
    if (!IsHelmet(type)) return;
    GameObject* o = pool->Spawn(EnumName(type));
    Item* item = o ? o->GetComponent<Item>() : nullptr;
    if (!item) return;
    item->SetOwner(this);
    item->Init({p.x, p.y + 1.5f, p.z});
    if (positionArmor) {
        o->transform().SetPosition(positionArmor->transform().position());
        o->transform().SetRotation(positionArmor->transform().rotation());
    }
    if (head) o->transform().SetParent(&head->transform());
    lstItem.push_back(item);
    if (InGameTwoPlayer* display = Display()) display->ShowRewardItem(playerNum, type);
}

void DuelThrower::SetArrowType(TYPE_ARROW type) {
    mSpearType = type;
    // Player 1 keeps quiet about the plain spear; player 2 announces every kind.
    if (type == TYPE_ARROW::Default && !FacesLeft()) return;
    if (InGameTwoPlayer* display = Display()) display->ShowRewardArrowType(playerNum, type);
}

void DuelThrower::SetSkin() {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (tm && skinIndex >= 0 && size_t(skinIndex) < tm->arrSkin.size())
        ApplySkin(tm->arrSkin[size_t(skinIndex)].arrSprite, "Null exception");
}

void DuelThrower::ShowDuelHealth(int value) {
    if (InGameTwoPlayer* display = Display()) display->SetHealth(value, playerNum);
}
