#include "twoplayer/DuelComputer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/SpearTwoPlayer.h"
#include "twoplayer/TwoPlayerManager.h"
#include "world/StarControl.h"
#include "world/TrapControl.h"

namespace {
// From the release of the throw to the spear leaving the hand (the throwing clip's event).
constexpr float kWindUp = 0.15f;

bool Shown(const Component* c) {
    return c && c->gameObject().activeInHierarchy();
}
}  // namespace

bool DuelComputer::ReadyToThrow() const {
    return player->IsAlive() && player->state != CHAR_STATE::FREEZE &&
           player->stateTouch == TouchState::TouchUp && player->mIsHaveArrow && player->mIsCanShot;
}

// From the press until the spear has left the hand.
bool DuelComputer::SpearLeaving() const {
    if (player->stateTouch == TouchState::TouchMove) return true;
    const ArrowControl* spear = player->SpearInHand();
    return !player->mIsCanShot && spear && !spear->isReleaseBow;
}

void DuelComputer::OnUpdate() {
    if (!player || !player->isComputer) return;
    // Paused, the reaction clock stands still too; once the match is over nobody throws.
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance(); tm && !tm->Playing()) return;
    // Nobody throws while the match opens with the halves named.
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance(); tm && tm->InIntro()) return;
    if (skill.follow && player->IsAlive() && SpearLeaving()) SetThrow();
    if (!ReadyToThrow()) {
        mWaiting = false;
        return;
    }
    if (!mWaiting) {
        mWaiting = true;
        mReaction = Random::Range(skill.reactionMin, skill.reactionMax);
    }
    mReaction -= world().time.deltaTime;
    if (mReaction > 0) return;
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    const bool targetUp = tm && tm->player1 && tm->player1->IsAlive();
    Vec3 bonus;
    if (!targetUp && !BonusTarget(bonus)) return;  // nothing worth a spear yet
    mWaiting = false;
    Press();
}

// A box or a star that is up, if any; a star is led by
// where it will be when the spear gets there.
bool DuelComputer::BonusTarget(Vec3& at) {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (!tm) return false;
    if (tm->mStar && Shown(tm->mStar) && tm->gameState == GAME_STATE::PLAYING) {
        const Vec3 from = ReleasePoint();
        at = tm->mStar->transform().position();
        for (int i = 0; i < 3; ++i) {
            const Vec2 v = ThrowerBase::LobVelocity(from, at, skill.lob);
            // The flight, and what is left of the hold and the wind-up before the release.
            const float t = (std::fabs(v.x) > 1e-3f ? std::fabs((at.x - from.x) / v.x) : 0.f) +
                            std::max(0.f, player->mTimeHoldSpear - player->mTimeHold) + kWindUp;
            at = tm->mStar->transform().position() + Vec3(-tm->mStar->speed * t, 0, 0);
        }
        return true;
    }
    for (TrapControl* trap : tm->arrTrap)
        if (Shown(trap)) {
            at = trap->transform().position();
            return true;
        }
    return false;
}

DuelAim DuelComputer::ChooseTarget() {
    // A box or a star pays while the spear is plain: it brings a special kind or an item.
    Vec3 bonus;
    const bool plain = player->mSpearType == TYPE_ARROW::Default;
    if (plain && Random::Value() < skill.bonus && BonusTarget(bonus)) return DuelAim::Bonus;
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    DuelThrower* target = tm ? tm->player1 : nullptr;
    if (!target || !target->IsAlive()) return DuelAim::Bonus;
    const float roll = Random::Value() * (skill.head + skill.body + skill.legs);
    return roll < skill.head                ? DuelAim::Head
           : roll < skill.head + skill.body ? DuelAim::Body
                                            : DuelAim::Legs;
}

// Where the chosen aim is now; false when there is nothing there to hit.
bool DuelComputer::TargetPoint(Vec3& at) {
    if (mAim == DuelAim::Bonus) return BonusTarget(at);
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    DuelThrower* target = tm ? tm->player1 : nullptr;
    if (!target || !target->IsAlive()) return false;
    // A part's middle, in its own space: the head's pivot is its neck.
    GameObject* part = mAim == DuelAim::Head   ? target->ragdoll.part(RagdollPart::Head)
                       : mAim == DuelAim::Body ? target->ragdoll.part(RagdollPart::Body)
                                               : target->ragdoll.part(RagdollPart::LeftLeg);
    const Vec3 middle = mAim == DuelAim::Head   ? Vec3(0, 0.26f, 0)
                        : mAim == DuelAim::Legs ? Vec3(0, -0.1f, 0)
                                                : Vec3(0);
    at = part ? part->transform().TransformPoint(middle) : target->transform().position();
    return true;
}

// Where the spear will be when the upper body has turned to the aim that TouchDownAI set.
Vec3 DuelComputer::ReleasePoint() const {
    if (!player->posInitArrow || !player->body1) return player->transform().position();
    const Transform& torso = player->body1->transform();
    const Vec3 arm = player->posInitArrow->position() - torso.position();
    const Quat turn = player->mTmpRot * glm::inverse(torso.rotation());
    Vec3 p = torso.position() + turn * arm;
    p.z = 0;
    return p;
}

void DuelComputer::Press() {
    player->TouchDownAI();
    // A special kind goes on the spear only after half a second of hold: wait for it.
    if (player->mSpearType != TYPE_ARROW::Default)
        player->mTimeHoldSpear = std::max(player->mTimeHoldSpear, GameConfig::timeHold);
    mAim = ChooseTarget();
    mAngleError = Random::Range(-skill.spread, skill.spread);
    mSpeedError = 1 + Random::Range(-skill.speedSpread, skill.speedSpread);
    SetThrow();
    ++mThrows;
}

// The launch velocity for the aim, spoilt by this throw's errors.
void DuelComputer::SetThrow() {
    Vec3 target;
    if (!TargetPoint(target)) return;  // the spear keeps the velocity it had
    const Vec2 v = ThrowerBase::LobVelocity(ReleasePoint(), target, skill.lob);
    const float angle = AngleOf(v) + mAngleError;
    const float speed = std::min(glm::length(v) * mSpeedError, skill.maxSpeed);
    player->SetVelocity(Vec2(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)) * speed);
}
