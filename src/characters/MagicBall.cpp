/*
 * Flies a magic ball from its launch point towards the player along a sampled curve and settles
 * what it touches. Init must run for each throw: it lays the path and clears the flags and timers
 * left by an earlier one, and OnUpdate then eases the ball along the path while the game is
 * playing. A body part or a projectile ends the flight through OnTriggerEnter, the projectile by
 * way of a short burst. The ways out meet in PutOut, which returns the ball to its pool.
 */
#include "characters/MagicBall.h"

#include <algorithm>

#include "characters/Bezier.h"
#include "characters/CharacterBase.h"
#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "hits/ArrowControl.h"
#include "hits/CharacterCollider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "world/SlowMotion.h"

namespace {
constexpr float kReached = 0.5f;  // close enough to a path point to head for the next
constexpr float kBurstTime = 0.2f;

// Without a run this answers IDLE, so the ball neither moves nor is put out by a loss.
GAME_STATE State() {
    Run* run = Run::Current();
    return run ? run->gameState : GAME_STATE::IDLE;
}
}  // namespace

MagicBall::MagicBall() {
    DefineOperation("DeActive", [this] { DeActive(); });
}

// For example, from (8, 2) to (-2, 1) with k = 3 and m = 2, x is 8 - 10 * 0.3 = 5 and y is 2 * 2 =
// 4.
Vec3 MagicBall::ControlPoint(const Vec3& fromPos, const Vec3& toPos, int k, int m) {
    // The height scales about the world's origin, not about the path's ends.
    return {fromPos.x + (toPos.x - fromPos.x) * float(k) * 0.1f,
            std::max(fromPos.y, toPos.y) * float(m), 0};
}

std::vector<Vec3> MagicBall::GetBezier(const Vec3& fromPos, const Vec3& toPos) {
    const int k = Random::Range(2, 7);
    const int m = Random::Range(1, 4);
    std::vector<Vec3> points =
        Bezier::GetBezier(fromPos, ControlPoint(fromPos, toPos, k, m), toPos);
    // The exact end is appended, so the list is never empty and the last target is the aimed-at
    // place wherever the sampling stopped.
    points.push_back(toPos);
    return points;
}

void MagicBall::Init(const Vec3& position) {
    transform().SetPosition(position);
    Run* run = Run::Current();
    const Vec3 player = run && run->spear ? run->spear->transform().position() : position;
    mOrgPos = {position.x, player.y, position.z};
    mTargetPos = player + Vec3(4, 0, 0);
    lstPoint = GetBezier(transform().position(), player);
    // A DeActive still pending from an earlier burst would otherwise put out the new throw in
    // mid-flight.
    CancelInvoke();
    mIsMove = true;
    mIndexCur = 0;
    if (subCollider) subCollider->SetActive(false);
    mIsSubCollider = false;
}

void MagicBall::OnUpdate() {
    if (State() == GAME_STATE::LOSE) {
        PutOut();
        return;
    }
    FollowPath();
}

void MagicBall::FollowPath() {
    if (!mIsMove || State() != GAME_STATE::PLAYING || lstPoint.empty()) return;
    const Vec3 target = lstPoint[size_t(mIndexCur)];
    // A share of the remaining gap, so the ball slows as it nears each point: at speed 5 and a
    // 0.02 s frame it covers a tenth, and a gap of 2 takes 14 frames to fall below kReached. The
    // clamp keeps a long frame from overshooting.
    const float t = std::clamp(mSpeed * world().time.deltaTime, 0.f, 1.f);
    const Vec3 at = transform().position();
    transform().SetPosition(at + (target - at) * t);
    if (glm::length(transform().position() - target) < kReached) {
        if (mIndexCur + 1 < int(lstPoint.size()))
            ++mIndexCur;
        else
            mIsMove = false;  // hangs at the end until shot down or reused
    }
}

void MagicBall::OnTriggerEnter(GameObject& other) {
    if (other.layer == GameConfig::LayerBody) {
        mCharCollider = other.GetComponent<CharacterCollider>();
        if (mCharCollider && mCharCollider->character && !mIsSubCollider) {
            Combatant* character = mCharCollider->character;
            // Must come before the explosion, so that the character is frozen first. It also puts
            // the ball out; the later PutOut then finds it no longer spawned and does not despawn
            // it twice.
            if (type == TYPE_ARROW::Freeze) SubCollider(character);
            character->Explostion(true);  // whoever it is, it goes to pieces
            if (particleExplosion) {
                // The flash stays behind when the ball goes out.
                particleExplosion->transform().SetParent(transform().parent());
                particleExplosion->transform().SetPosition(transform().position());
                // Off and on again, so that a flash left active by an earlier strike is activated
                // anew.
                particleExplosion->SetActive(false);
                particleExplosion->SetActive(true);
            }
            PutOut();
            PlaySound(SoundType::Explosion);
            SlowMotion::Shake(world());
            Log::Info("Explosion character");
        }
    }
    // The active check keeps a ball that the branch above has just put out from bursting as well.
    if (other.CompareTag(GameConfig::TEXT_TAG_ARROW) && gameObject().activeInHierarchy()) {
        if (subCollider) subCollider->SetActive(true);
        if (ObjectPool* pool = world().FindPool(GameConfig::TextPool))
            pool->Spawn(GameConfig::TextEffExplosion, transform().position(), Quat(1, 0, 0, 0));
        PlaySound(SoundType::Explosion);
        SlowMotion::Shake(world());
        if (ArrowControl* projectile = other.GetComponent<ArrowControl>())
            projectile->Reset();  // out, and back to its pool
        else
            other.SetActive(false);
        // The ball stands still for the burst, which lasts kBurstTime unless a body part reaches
        // the area first; SubCollider then puts the ball out and cancels the timer.
        mIsMove = false;
        Invoke("DeActive", kBurstTime);
    }
}

void MagicBall::SubCollider(Combatant* character) {
    mIsSubCollider = true;
    PutOut();  // and with it the burst area
    if (!character) return;
    // Passing false puts the freeze or poison in the character's main effect slot, not the second
    // one. Kinds without a case have no effect here.
    switch (type) {
        case TYPE_ARROW::Freeze:
            character->Freeze(false);
            break;
        case TYPE_ARROW::Explosion:
            character->Explostion(true);
            break;
        case TYPE_ARROW::Posion:
            character->Poison(false);
            break;
        default:
            break;
    }
}

void MagicBall::DeActive() {
    PutOut();
}

// May be called repeatedly: the pool is asked first whether the ball is still out. A ball without
// a pool is just switched off.
void MagicBall::PutOut() {
    CancelInvoke();
    // Back to the pool it came from, so the next throw reuses it.
    if (gameObject().pool && gameObject().pool->IsSpawned(gameObject()))
        gameObject().pool->Despawn(gameObject());
    gameObject().SetActive(false);
}
