#include "twoplayer/DuelThrower.h"

#include "config/Art.h"
#include "config/GameConfig.h"
#include "config/Sound.h"
#include "hits/Item.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "twoplayer/InGameTwoPlayer.h"
#include "twoplayer/SpearTwoPlayer.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/UIManagerTwoPlayer.h"

using P = RagdollPart;

namespace {
// A drag shorter than this takes no aim.
constexpr float kAimDeadZone = 0.2f;

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Null while no UI manager exists or no panel is set, so callers test the result before use.
InGameTwoPlayer* Display() {
    UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance();
    return ui ? ui->inGamePanel : nullptr;
}
}  // namespace

DuelThrower::DuelThrower() {
    mCharType = CHAR_TYPE::PLAYER;
}

void DuelThrower::OnCreate() {
    GetOrgValue();
}

void DuelThrower::OnUpdate() {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (tm && tm->Paused()) return;
    ThrowerBase::OnUpdate();
}

bool DuelThrower::MatchPlayed() {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    return !tm || tm->Playing();
}

bool DuelThrower::ThrowsAllowed() {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    return !tm || (tm->Playing() && !tm->InIntro());
}

void DuelThrower::GetOrgValue() {
    CharacterBase::GetOrgValue();
    GatherAimParts();
    mOrgPos = transform().position();
    mOrgRot = transform().rotation();
}

// Used for the first round, a replay and the return after a fall, so it has to undo whatever the
// previous round left on the thrower.
void DuelThrower::Init(int number) {
    Reset();  // every part held still again, in its standing pose
    StandReady();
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
    if (tm) lineRender = number == 1 ? tm->linePlayer1 : tm->linePlayer2;
    const float k = float(Random::Range(0, 5));
    // The height is drawn as a whole number from 0 to 4 and added to mOrgPos, not to the current
    // position, so repeated set-ups don't climb. With a draw of 3 the thrower stands 3 above its
    // origin and the stand's centre is 0.8 below that, at 2.2.
    transform().SetPosition(mOrgPos + Vec3(0, k, 0));
    const Vec3 p = transform().position();
    if (landTwoPlayer)
        landTwoPlayer->transform().SetPosition(
            {p.x + (number == 1 ? -0.25f : 0.25f), p.y - 0.8f, 0});
    if (InGameTwoPlayer* display = Display()) display->SetHealth(life, number);
}

// The base reset has already put every part back in its standing pose; the hand point and
// the feet keep theirs.
void DuelThrower::ReInitAnimationDefault() {
    subState = state = CHAR_STATE::IDLE;
}

void DuelThrower::CreateSpear() {
    ArrowControl* spear = TakeSpearInHand(GameConfig::TextSpearTwoPlayer);
    if (!spear) return;
    if (auto* duelSpear = dynamic_cast<SpearTwoPlayer*>(spear)) duelSpear->SetPlayerNum(playerNum);
    spear->Init(&gameObject(), CHAR_TYPE::PLAYER, TYPE_ARROW::Default, this);
    mIsHaveArrow = true;
}

void DuelThrower::Aim() {
    if (stateTouch == TouchState::TouchMove && MatchPlayed()) StepAim();
}

void DuelThrower::StepAim() {
    TouchMove();
}

void DuelThrower::CheckFall() {
    // The torso carries the ragdoll's root body: where it is, the thrower is.
    const GameObject* torso = ragdoll.part(P::Body);
    const Transform& falling = torso ? torso->transform() : transform();
    if (falling.position().y >= -TwoPlayerManager::screenSzie().y) return;
    Reset();
    Init(playerNum);
}

std::array<GameObject*, 2> DuelThrower::DragMarkers() const {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (!tm) return {};
    return playerNum == 1 ? tm->arrLinePlayer1 : tm->arrLinePlayer2;
}

void DuelThrower::TouchDown(const Vec3& point) {
    if (!MatchPlayed()) return;
    mFingerHeld = true;
    mFinger = {point.x, point.y, 0};
    if (stateTouch == TouchState::TouchDown) return;
    mLastPos = mFinger;
    BeginDrag(mFinger);
}

void DuelThrower::FingerAt(const Vec3& point) {
    mFinger = {point.x, point.y, 0};
}

void DuelThrower::TouchMove() {
    if (stateTouch != TouchState::TouchMove || !mIsCanShot || !mFingerHeld) return;
    mTouchPos = mFinger;
    HoldForSpecialSpear();
    mFingerVector = mStartPos - mTouchPos;
    if (mFingerVector != mPrevFingerVector && glm::length(mFingerVector) > kAimDeadZone) {
        const Quat hand = posInitArrow ? posInitArrow->rotation() : transform().rotation();
        mAngle = EulerFromQuat(hand);
        mVelocity = hand * Vec3(DragSpeed(), 0, 0);
        mVelocity.z = 0;
        DrawProjectileMotion();
        TurnUpperBody();
        mPrevFingerVector = mFingerVector;
    }
    FollowFinger(playerNum == 1 ? 0 : 1);
}

// The upper body turns by the slope of the drag: player 1 eases towards it, player 2 (whose
// local frame is mirrored) takes the mirrored angle at once.
void DuelThrower::TurnUpperBody() {
    if (!body1) return;
    const float slope = DragSlope(mFingerVector);
    if (!FacesLeft()) {
        mTmpRot = glm::angleAxis(slope, Vec3(0, 0, 1));
        EaseUpperBody(speedRot);
    } else {
        mTmpRot = glm::angleAxis(-slope, Vec3(0, 0, 1));
        body1->transform().SetLocalRotation(mTmpRot);
    }
}

void DuelThrower::TouchUp(const Vec3& point) {
    mFingerHeld = false;
    // A lift that cannot throw lets go of the aim: before the match is under way, with no
    // spear ready, or a tap, which has no aim of its own (it would fly the last one).
    const bool tap = glm::length(Vec2(point) - Vec2(mStartPos)) < kAimDeadZone;
    if (!ThrowsAllowed() || stateTouch != TouchState::TouchMove || !mIsHaveArrow || !mIsCanShot ||
        tap) {
        CancelAim();
        return;
    }
    if (glm::length(mFingerVector) >= kAimDeadZone) {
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

void DuelThrower::CancelAim() {
    if (stateTouch != TouchState::TouchMove) return;
    stateTouch = TouchState::TouchUp;
    ShowDragMarkers(false);
    HideProjectileMotion();
}

void DuelThrower::ShootSpear() {
    Launch();
}

void DuelThrower::Launch() {
    PlayThrowSound();
    mIsCanShot = true;
    ArrowControl* spear = SpearInHand();
    if (!spear || spear->isReleaseBow) return;
    LaunchSpear(*spear);
}

void DuelThrower::SetCanShoot() {
    CreateSpear();
}

void DuelThrower::Dead() {
    HideProjectileMotion();
    CancelInvoke();
    Reset();
    Collapse();
    ShowDuelHealth(0);
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) tm->AddScore(3 - playerNum);
    DropCarried();
    // Only a spear still in the hand goes back; one already in flight flies on.
    if (ArrowControl* spear = SpearInHand(); spear && !spear->isReleaseBow) spear->Reset();
    state = CHAR_STATE::DEAD;
    typeCollision = TYPE_COLLISION::NULL_;
    mIsHaveArrow = false;
    ShowDragMarkers(false);
}

void DuelThrower::Freeze(bool isSubState) {
    PlaySound(SoundType::Freeze);
    CharacterBase::Freeze(isSubState);
    const Art& art = Art::Of(world());
    if (art.arrSkinFreeze.empty()) return;  // a field of its own, without the duel's looks
    if (!GAME_ASSERT(skinIndex >= 0 && size_t(skinIndex) < art.arrSkinFreeze.size())) return;
    ApplySkin(art.arrSkinFreeze[size_t(skinIndex)].arrSprite);
}

// An apple returns before the notice, and a helmet is announced only once PutOnHelmet reports
// success.
void DuelThrower::AddItem(ItemType type) {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    if (!pool) return;
    if (type == ItemType::Apple) {
        AddApple(*pool);
        return;
    }
    if (!IsHelmet(type) || !PutOnHelmet(*pool, type)) return;
    if (InGameTwoPlayer* display = Display()) display->ShowRewardItem(playerNum, type);
}

void DuelThrower::SetArrowType(TYPE_ARROW type) {
    // Stored before any display check, so a missing display loses the notice but not the spear
    // kind.
    mSpearType = type;
    // Player 1 keeps quiet about the plain spear; player 2 announces every kind.
    if (type == TYPE_ARROW::Default && !FacesLeft()) return;
    if (InGameTwoPlayer* display = Display()) display->ShowRewardArrowType(playerNum, type);
}

void DuelThrower::SetSkin() {
    const Art& art = Art::Of(world());
    if (skinIndex >= 0 && size_t(skinIndex) < art.arrSkin.size())
        ApplySkin(art.arrSkin[size_t(skinIndex)].arrSprite);
}

void DuelThrower::ShowDuelHealth(int value) {
    if (InGameTwoPlayer* display = Display()) display->SetHealth(value, playerNum);
}
