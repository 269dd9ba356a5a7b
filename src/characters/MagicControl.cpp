/*
 * Drives a magic caster through its stay at a station. Init and StandAt set it up; OnUpdate then
 * counts down to the attack animation, whose event calls ShootMagicBall, and runs the shield,
 * teleport and effect timers. A projectile entering the trigger starts a dodge, and TelePort swaps
 * stations through the run's free and used lists before calling StandAt again. Dead lets the body
 * and wand fall and frees the station; once the torso has left the screen, OnUpdate sends the
 * caster back to the pool.
 */
#include "characters/MagicControl.h"

#include <algorithm>

#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "hits/MagicBall.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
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
constexpr float kLandBelow = 1.0f;
constexpr float kTeleportDelay = 0.2f;
constexpr float kShieldTime = 0.5f;
constexpr int kMaxTeleportIndex = 2;  // three dodges at most
const Vec3 kBallFromWand{-0.5f, 1, 0};

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

bool IsPlaying() {
    Run* run = Run::Current();
    return run && run->gameState == GAME_STATE::PLAYING;
}

// Must agree with BallType: both treat whatever is neither Freeze nor Posion as the exploding
// ball, so the prefab spawned and the effect it carries match.
const char* BallName(TYPE_ARROW type) {
    switch (type) {
        case TYPE_ARROW::Freeze:
            return GameConfig::TextMagicBallFreeze;
        case TYPE_ARROW::Posion:
            return GameConfig::TextMagicBallPoision;
        default:
            return GameConfig::TextMagicBall;
    }
}

TYPE_ARROW BallType(TYPE_ARROW casterType) {
    switch (casterType) {
        case TYPE_ARROW::Freeze:
            return TYPE_ARROW::Freeze;
        case TYPE_ARROW::Posion:
            return TYPE_ARROW::Posion;
        default:
            return TYPE_ARROW::Explosion;
    }
}
}  // namespace

MagicControl::MagicControl() {
    DefineOperation("ShootMagicBall", [this] { ShootMagicBall(); });
    DefineOperation("ResetAnim", [this] { ResetAnim(); });
    DefineOperation("SetTeleport", [this] { SetTeleport(); });
    DefineOperation("ArmDodge", [this] { ArmDodge(); });
}

void MagicControl::OnCreate() {
    ragdoll.SaveRestPose();
    if (magicWand) {
        // Taken while the wand is still in the hand; Reset uses these values to put it back after
        // a death has dropped it.
        mRotMagicWand = magicWand->transform().localRotation();
        mPosMagicWand = magicWand->transform().localPosition();
    }
}

// ---- A new life at a station ----

void MagicControl::Init(GameObject* spawnPoint) {
    StandAt(spawnPoint);
    // A caster back from the pool watches for spears from the start; after a teleport it
    // stays blind until its next attack re-arms it, so it dodges once per attack cycle.
    ArmDodge();
}

// Shared by Init and TelePort, so what is set here is renewed at each teleport too: life, health
// bar, look and attack delay. The dodge count and the permission to dodge are left alone, and the
// sensor is not switched on. A null station leaves the caster where it is.
void MagicControl::StandAt(GameObject* spawnPoint) {
    Show(shield ? &shield->gameObject() : nullptr, false);
    mIsTeleport = mIsHaveShield = false;
    Show(effectFire, false);
    Show(effectPosion, false);
    Show(effectExplosion, false);
    ragdoll.SaveRestPose();
    animator = GetComponent<Animator>();
    mNumBeHit = 0;
    mMagicBall = nullptr;  // none thrown yet from here
    // Reset leaves the object inactive, which is why it is switched on again further down, once it
    // is placed and dressed.
    Reset();
    mPosition = spawnPoint;
    ragdoll.SetBodyTypes({P::Body}, BodyType::Static);
    if (magicWand)
        if (auto* wand = magicWand->GetComponent<Rigidbody2D>())
            wand->SetBodyType(BodyType::Static);
    subState = state = CHAR_STATE::IDLE;
    if (spawnPoint) transform().SetPosition(spawnPoint->transform().position());
    mTimeDelay = Random::Range(2.f, 4.f);
    SetdefaultSkin();
    const Vec3 at = transform().position();
    StandOnNewTile({at.x, at.y - kLandBelow, 0});
    if (health) {
        health->SetCurrentPercent(1);
        health->gameObject().SetActive(true);
    }
    gameObject().SetActive(true);
    lifeCur = life = GameConfig::HPEnemy;
}

void MagicControl::SetTypeRandom() {
    const int r = Random::Range(0, 10);
    // Of the draws 0 to 9, 7 to 9 give poison, 3 to 6 freezing and 0 to 2 the default.
    type = r > 6 ? TYPE_ARROW::Posion : r > 2 ? TYPE_ARROW::Freeze : TYPE_ARROW::Default;
}

// Call this after Init, since StandAt overwrites the life and attack delay set here. Passing false
// matters as well: it gives a pooled caster that was a boss its normal robes back.
void MagicControl::SetBoss(bool isBoss) {
    mIsBoss = isBoss;
    // The boss wears its own robes; the look stays through freezes and teleports.
    const auto& normal = isBoss ? skinBoss : skinNormal;
    const auto& frozen = isBoss ? skinBossFrozen : skinNormalFrozen;
    if (!normal.empty()) arraySpriteCharDefault = normal;
    if (!frozen.empty()) arraySpriteChar = frozen;
    // A frozen caster keeps its frozen look for now; the new default look is already stored for
    // later.
    if (state != CHAR_STATE::FREEZE) SetdefaultSkin();
    if (!isBoss) return;
    mIsTeleport = mIsHaveShield = false;
    mNumberTeleport = 0;
    mIsCanTeleport = true;  // a boss always may dodge
    // The stored number is the boss's life up to the cap: 7 gives seven lives if BossHealMax is at
    // least 7.
    lifeCur = life = std::min(GameConfig::BossHealMax, Prefs::GetInt(GameConfig::TextLevel));
    mTimeDelay = Random::Range(2.f, 3.f);
}

void MagicControl::SetTeleport() {
    mIsTeleport = mIsHaveShield = false;
    mNumberTeleport = 0;
    // The draw is 0 to 9, so a percentTeleport of 3 allows dodging on 0, 1 and 2; 0 would never
    // allow it and 10 always would.
    mIsCanTeleport = Random::Range(0, 10) < percentTeleport;
}

void MagicControl::ArmDodge() {
    // Back on watch: the sensor is on again, and a shield no longer timing out is put away.
    if (dodgeSensor) dodgeSensor->SetEnabled(true);
    if (!mIsHaveShield) Show(shield ? &shield->gameObject() : nullptr, false);
}

// ---- Every frame ----

bool MagicControl::IsOffScreen() const {
    // The root stays where it was put; a dead caster's torso is what falls away.
    const GameObject* torso = ragdoll.part(P::Body);
    const Vec3 p = torso ? torso->transform().position() : transform().position();
    // Only the bottom and right edges count; a caster above the top or past the left edge is still
    // on screen.
    return p.y < -Field::screenSzie().y || p.x > Field::screenSzie().x;
}

void MagicControl::GoBackToPool() {
    Reset();
    if (IsAlive()) {  // a live caster has no tile to stand on, nor a place in the field
        if (carried.land && !carried.land->isHiding()) carried.land->HideLand();
        if (Run* run = Run::Current()) run->OnEnemyGone(this);
    }
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) pool->Despawn(gameObject());
}

void MagicControl::OnUpdate() {
    // Comes before the playing and alive tests so that a dead caster, which skips the rest, still
    // goes home after falling out of view.
    if (IsOffScreen()) {
        GoBackToPool();
        return;
    }
    if (!IsPlaying() || !IsAlive()) return;
    const float dt = world().time.deltaTime;
    // The dodge runs in two stages: the shield goes up at once, the teleport follows after 0.2 s,
    // and TelePort restarts the shield timer, so the shield covers about another 0.5 s at the new
    // station.
    if (mIsTeleport) {
        mTimeTeleport += dt;
        if (mTimeTeleport >= kTeleportDelay) TelePort();
    }
    if (mIsHaveShield) {
        mTimeShield += dt;
        if (mTimeShield >= kShieldTime) {
            Show(shield ? &shield->gameObject() : nullptr, false);
            mTimeShield = 0;
        }
    }
    mTime += dt;
    if (mTime > mTimeDelay) {
        animator = GetComponent<Animator>();
        if (animator) {
            // Dead switches the animator off, so a caster reused from the pool may still have it
            // disabled here.
            animator->SetEnabled(true);
            animator->Play(GameConfig::TextAttack);
        }
        mTime = 0;
    }
    // Last, so that during a freeze WhileFrozen replaces an attack started in this same frame; the
    // attack timer has restarted by then, so that attack is lost. The result can be ignored
    // because nothing follows.
    TickEffects(dt, {SoundType::Scream_Posion, SoundType::Poision, true});
}

void MagicControl::WhileFrozen() {
    if (animator) animator->Play(GameConfig::TextAnimFreeze);
}

void MagicControl::Thawed() {
    if (animator) animator->Play(GameConfig::TextAnimIdle);
}

// ---- Attack ----

void MagicControl::ShootMagicBall() {
    // The animation event can still arrive after the caster has died.
    if (!IsAlive()) return;
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    if (!pool) return;
    GameObject* o = pool->Spawn(BallName(type));
    MagicBall* ball = o ? o->GetComponent<MagicBall>() : nullptr;
    if (!ball) return;
    mMagicBall = ball;
    ball->SetType(BallType(type));
    // A caster without a wand throws from its own position, with the same offset.
    const Vec3 wand = magicWand ? magicWand->transform().position() : transform().position();
    const Vec3 from = wand + kBallFromWand;
    Run* run = Run::Current();
    ball->Init(from, run && run->spear ? run->spear->transform().position() : from);
}

void MagicControl::ResetAnim() {
    if (animator) animator->Play(GameConfig::TextAnimIdle);
}

// ---- Dodging ----

void MagicControl::OnTriggerEnter(GameObject& other) {
    if (other.layer != GameConfig::LayerArrow || !IsAlive()) return;
    // Counts 0, 1 and 2 pass, which makes three dodges; SetTeleport or SetBoss starts the count
    // again.
    if (mNumberTeleport > kMaxTeleportIndex || !mIsCanTeleport) return;
    if (shield) {
        shield->SetOwner(this);
        shield->transform().SetParent(&transform());  // it may have been knocked off before
        shield->Init(transform().position());
        shield->gameObject().SetActive(true);
    }
    mIsTeleport = mIsHaveShield = true;
    mTimeShield = mTimeTeleport = 0;
    // With the sensor off, a second projectile cannot restart the timers of a dodge already under
    // way. ArmDodge turns it on again.
    if (dodgeSensor) dodgeSensor->SetEnabled(false);
}

void MagicControl::TelePort() {
    gameObject().SetActive(false);
    ++mNumberTeleport;
    Run* run = Run::Current();
    if (run) {
        auto& free = run->arrayPositionMagic;
        auto& used = run->arrPosMagicUse;
        // Drawn before the old station joins the free list at its end, so another one free
        // is always a different one.
        const int n = int(free.size());
        const int i = n > 0 ? Random::Range(0, n) : 0;
        // With A and B free and the caster at C, the draw is from two, the list becomes A, B, C,
        // and index 0 or 1 picks A or B. With none free, index 0 finds the caster's own station,
        // just returned, and it stays there. Without any station the size test skips the move.
        if (mPosition) {
            std::erase(used, mPosition);
            free.push_back(mPosition);
        }
        if (size_t(i) < free.size()) {
            mPosition = free[size_t(i)];
            free.erase(free.begin() + i);
            used.push_back(mPosition);
        }
    }
    // The old tile has to go before StandAt places a new one, while carried.land still refers to
    // it.
    if (carried.land) carried.land->HideLand();
    StandAt(mPosition);
    // StandAt has put the shield away and cleared both flags, so it is raised again here.
    if (shield) {
        shield->SetOwner(this);
        shield->transform().SetParent(&transform());
        shield->Init(transform().position());
        shield->gameObject().SetActive(true);
    }
    mIsTeleport = false;
    mIsHaveShield = true;
    mTimeShield = 0;
}

// ---- Pose and death ----

void MagicControl::Reset() {
    CharacterBase::Reset();
    if (magicWand && finger) {
        Transform& wand = magicWand->transform();
        // The parent is set first because the saved rotation and position are relative to it.
        wand.SetParent(&finger->transform());
        wand.SetLocalRotation(mRotMagicWand);
        wand.SetLocalPosition(mPosMagicWand);
        if (auto* r = magicWand->GetComponent<Rigidbody2D>()) r->SetBodyType(BodyType::Static);
    }
    carried.Clear();
    gameObject().SetActive(false);
}

void MagicControl::Dead() {
    ragdoll.SwitchHinges({P::Head, P::LeftArm, P::LeftHand, P::RightArm, P::RightHand, P::LeftLeg,
                          P::LeftLegBot, P::RightLeg, P::RightLegBot},
                         true);
    CharacterBase::Dead();
    ragdoll.SetBodyTypes({P::Body}, BodyType::Dynamic);
    if (carried.land) carried.land->HideLand();
    if (magicWand) {
        // Detached so that the wand falls as a body of its own instead of following the hand.
        magicWand->transform().SetParent(nullptr);
        if (auto* r = magicWand->GetComponent<Rigidbody2D>()) r->SetBodyType(BodyType::Dynamic);
    }
    PlaySound(SoundType::dead);
    // The parts are physics-driven from here on; a running animator would go on posing them.
    if (animator) animator->SetEnabled(false);
    Show(shield ? &shield->gameObject() : nullptr, false);
    if (!IsAlive()) return;  // once: a second death pays nothing
    PayForKill(PropertyType::NumberKillMagic);
    // Gives the station back for other casters; one that never had a station has nothing to
    // return.
    if (Run* run = Run::Current(); run && mPosition) run->RestoreMagicPos(mPosition);
}
