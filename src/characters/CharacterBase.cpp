#include "characters/CharacterBase.h"

#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "player/ArrowControl.h"
#include "world/HealthBar.h"
#include "world/HitFeedback.h"
#include "world/LandControl.h"
#include "world/SlowMotion.h"
#include "world/TextDamage.h"

namespace {
void SetStatic(Rigidbody2D* rig, BodyType type) {
    if (rig) rig->SetBodyType(type);
}

void RestorePose(GameObject* part, const Quat& rot, const Vec3& pos) {
    if (!part) return;
    part->transform().SetLocalRotation(rot);
    part->transform().SetLocalPosition(pos);
}

void SavePose(GameObject* part, Quat& rot, Vec3& pos) {
    if (!part) return;
    rot = part->transform().localRotation();
    pos = part->transform().localPosition();
}
}  // namespace

CharacterBase::CharacterBase() {
    DefineOperation("AddForceToFall", [this] { AddForceToFall(); });
}

void CharacterBase::AddForce(Rigidbody2D* rig, const Vec3& force) {
    if (rig) rig->AddForce({force.x, force.y});
}

void CharacterBase::GetOrgValue() {
    auto bodyOf = [](GameObject* part) {
        return part ? part->GetComponent<Rigidbody2D>() : nullptr;
    };
    rigBody = bodyOf(body);
    rigHead = bodyOf(head);
    rigRightArm = bodyOf(rightArm);
    rigLeftArm = bodyOf(leftArm);
    rigLeftHand = bodyOf(leftHand);
    rigRightHand = bodyOf(rightHand);
    rigLeftLeg = bodyOf(leftLeg);
    rigLeftLegBot = bodyOf(leftLegBot);
    rigRightLeg = bodyOf(rightLeg);
    rigRightLegBot = bodyOf(rightLegBot);
    auto savePos = [](GameObject* p, Vec3& pos) {
        if (p) pos = p->transform().localPosition();
    };
    auto saveRot = [](GameObject* p, Quat& rot) {
        if (p) rot = p->transform().localRotation();
    };
    savePos(leftArm, mPosLeftArm), savePos(leftHand, mPosLeftHand);
    savePos(rightArm, mPosRightArm), savePos(rightHand, mPosRightHand);
    savePos(body, mPosBody), savePos(leftLeg, mPosLeftLeg), savePos(leftLegBot, mPosLeftLegBot);
    savePos(rightLeg, mPosRightLeg), savePos(rightLegBot, mPosRightLegBot), savePos(head, mPosHead);
    saveRot(leftArm, mRotLeftArm), saveRot(leftHand, mRotLeftHand);
    saveRot(rightArm, mRotRightArm), saveRot(rightHand, mRotRightHand);
    saveRot(body, mRotBody), saveRot(leftLeg, mRotLeftLeg), saveRot(leftLegBot, mRotLeftBotLeg);
    saveRot(rightLeg, mRotRightLeg), saveRot(rightLegBot, mRotRightBotLeg), saveRot(head, mRotHead);
}

void CharacterBase::GetOrgData() {
    SavePose(head, mRotHead, mPosHead);
    SavePose(body, mRotBody, mPosBody);
    SavePose(leftArm, mRotLeftArm, mPosLeftArm);
    SavePose(leftHand, mRotLeftHand, mPosLeftHand);
    SavePose(rightHand, mRotRightHand, mPosRightHand);
    SavePose(rightArm, mRotRightArm, mPosRightArm);
    SavePose(rightLeg, mRotRightLeg, mPosRightLeg);
    SavePose(rightLegBot, mRotRightBotLeg, mPosRightLegBot);
    SavePose(leftLeg, mRotLeftLeg, mPosLeftLeg);
    SavePose(leftLegBot, mRotLeftBotLeg, mPosLeftLegBot);
    auto anchorOf = [](const Ref<HingeJoint2D>& h, Vec2& a) {
        if (h) a = h->anchor;
    };
    anchorOf(hingeHead, anchorHead), anchorOf(hingeLeftArm, anchorLeftArm);
    anchorOf(hingeLeftHand, anchorLeftHand), anchorOf(hingeRightArm, anchorRightArm);
    anchorOf(hingeRightHand, anchorRightHand), anchorOf(hingeLeftLeg, anchorLeftLeg);
    anchorOf(hingeLeftLegBot, anchorLeftLegBot), anchorOf(hingeRightLeg, anchorRightLeg);
    anchorOf(hingeRightLegBot, anchorRightLegBot);
}

void CharacterBase::Reset() {
    for (Rigidbody2D* r : {rigBody, rigHead, rigLeftArm, rigRightArm, rigLeftHand, rigRightHand,
                           rigLeftLeg, rigLeftLegBot, rigRightLeg, rigRightLegBot, rig})
        SetStatic(r, BodyType::Static);
    RestorePose(head, mRotHead, mPosHead);
    RestorePose(body, mRotBody, mPosBody);
    RestorePose(leftHand, mRotLeftHand, mPosLeftHand);
    RestorePose(leftArm, mRotLeftArm, mPosLeftArm);
    RestorePose(rightArm, mRotRightArm, mPosRightArm);
    RestorePose(rightHand, mRotRightHand, mPosRightHand);
    RestorePose(leftLeg, mRotLeftLeg, mPosLeftLeg);
    RestorePose(leftLegBot, mRotLeftBotLeg, mPosLeftLegBot);
    RestorePose(rightLeg, mRotRightLeg, mPosRightLeg);
    RestorePose(rightLegBot, mRotRightBotLeg, mPosRightLegBot);
    // Only joints the engine tore off are rebuilt; switched-off ones stay as they are.
    if (!hingeHead) ResetHinge(hingeHead, head, rig, {0, 45}, anchorHead, true);
    if (!hingeRightArm) ResetHinge(hingeRightArm, rightArm, rig, {0, 360}, anchorRightArm, false);
    if (!hingeLeftArm) ResetHinge(hingeLeftArm, leftArm, rig, {0, 360}, anchorLeftArm, false);
    if (!hingeLeftHand)
        ResetHinge(hingeLeftHand, leftHand, rigLeftArm, {45, -45}, anchorLeftHand, true);
    if (!hingeRightHand)
        ResetHinge(hingeRightHand, rightHand, rigRightArm, {45, -45}, anchorRightHand, true);
    if (!hingeLeftLeg) ResetHinge(hingeLeftLeg, leftLeg, rig, {360, 0}, anchorLeftLeg, false);
    if (!hingeRightLeg) ResetHinge(hingeRightLeg, rightLeg, rig, {360, 0}, anchorRightLeg, false);
    if (!hingeLeftLegBot)
        ResetHinge(hingeLeftLegBot, leftLegBot, rigLeftLeg, {-70, -110}, anchorLeftLegBot, true);
    if (!hingeRightLegBot)
        ResetHinge(hingeRightLegBot, rightLegBot, rigRightLeg, {-70, -110}, anchorRightLegBot,
                   true);
}

void CharacterBase::ResetHinge(Ref<HingeJoint2D>& hinge, GameObject* parent,
                               Rigidbody2D* rigConnect, Vec2 angle, Vec2 anchor, bool useLimit) {
    if (!parent) return;
    auto& joint = parent->AddComponent<HingeJoint2D>();
    joint.connectedBody = rigConnect;
    joint.anchor = anchor;
    joint.autoConfigureConnectedAnchor = true;
    joint.breakForce = float(GameConfig::HingeForceBreak);
    joint.useLimits = useLimit;
    if (useLimit) {
        joint.lowerAngle = angle.x;
        joint.upperAngle = angle.y;
    }
    joint.Refresh();
    hinge = &joint;
}

bool CharacterBase::EffectRunsOut(float timer, GameObject* effect) {
    if (timer >= 0 || !IsAlive()) return false;
    if (effect) effect->SetActive(true);
    mTimeEffect = 0;
    Dead();
    return true;
}

bool CharacterBase::TickEffects(float dt, const EffectCries& cries) {
    return TickEffect(state, mTimeEffect, dt, cries.poisoned, cries.shatterCrash, true) &&
           TickEffect(subState, mTimeSubEffect, dt, cries.poisonedSub, cries.shatterCrash, false);
}

bool CharacterBase::TickEffect(CHAR_STATE& slot, float& timer, float dt, SoundType poisoned,
                               bool shatterCrash, bool isMain) {
    switch (slot) {
        case CHAR_STATE::POSION:
            timer -= dt;
            if (EffectRunsOut(timer, effectPosion)) PlaySound(poisoned);
            break;
        case CHAR_STATE::FIRE:
            timer -= dt;
            if (EffectRunsOut(timer, effectFire)) PlaySound(SoundType::Scream_Fire);
            break;
        case CHAR_STATE::FREEZE:
            if (isMain) WhileFrozen();
            timer -= dt;
            if (timer >= 0) break;
            slot = CHAR_STATE::IDLE;
            if (lifeCur <= 0) {
                Dead();
                DisableAllHinge();
                if (shatterCrash) PlaySound(SoundType::IceCrash);
                return false;
            }
            SetdefaultSkin();
            if (isMain) Thawed();
            break;
        default:
            break;
    }
    return true;
}

void CharacterBase::PayForKill(PropertyType kind) {
    const Kill kill{kind, mIsBoss, typeCollision == TYPE_COLLISION::HEAD, this};
    if (Run* run = Run::Current()) run->OnKill(kill);
    if (kill.headshot || mIsBoss)
        SlowMotion::Start(world(), kill.headshot && rigHead ? rigHead->transform().position()
                                                            : transform().position());
    if (ObjectPool* texts = world().FindPool(GameConfig::TextPoolText))
        if (GameObject* o = texts->Spawn(GameConfig::TextKill))
            if (auto* text = o->GetComponent<TextDamage>()) {
                const Vec3 above = transform().position() + Vec3(0, 1, 0);
                if (kill.headshot)
                    text->InitHeadline(above, kill.PayText());
                else
                    text->Init(above, kill.PayText());
            }
    typeCollision = TYPE_COLLISION::NULL_;
    state = CHAR_STATE::DEAD;
}

void CharacterBase::DisableAllHinge() {
    for (auto* h : {&hingeHead, &hingeLeftArm, &hingeLeftHand, &hingeRightArm, &hingeRightHand,
                    &hingeLeftLeg, &hingeLeftLegBot, &hingeRightLeg, &hingeRightLegBot})
        if (*h) (*h)->SetEnabled(false);
}

void CharacterBase::DeadAnimation() {
    for (Rigidbody2D* r : {rigBody, rigHead, rigLeftArm, rigRightArm, rigLeftHand, rigRightHand,
                           rigLeftLeg, rigLeftLegBot, rigRightLeg, rigRightLegBot, rig})
        SetStatic(r, BodyType::Dynamic);
}

bool CharacterBase::ApplySkin(const std::vector<const Sprite*>& sprites, const char* message) {
    const std::pair<GameObject*, BodyIndex> parts[] = {
        {head, BodyIndex::Head},           {leftArm, BodyIndex::LeftArm},
        {leftHand, BodyIndex::LeftHand},   {rightArm, BodyIndex::RightArm},
        {rightHand, BodyIndex::RightHand}, {body, BodyIndex::Body},
        {leftLeg, BodyIndex::LefLeg},      {leftLegBot, BodyIndex::LeftLegBot},
        {rightLeg, BodyIndex::RightLeg},   {rightLegBot, BodyIndex::RightLegBot},
        {leftFoot, BodyIndex::FootLeft},   {rightFoot, BodyIndex::FootRight}};
    for (auto [part, index] : parts) {
        SpriteRenderer* r = part ? part->GetComponent<SpriteRenderer>() : nullptr;
        if (!r || size_t(index) >= sprites.size()) {
            Log::Info(message);
            return false;
        }
        r->sprite = sprites[size_t(index)];
    }
    return true;
}

void CharacterBase::SetdefaultSkin() {
    ApplySkin(arraySpriteCharDefault, "Null exception SetdefaultSkin");
}

void CharacterBase::Freeze(bool isSubState) {
    if (isSubState) {
        subState = state;
        mTimeSubEffect = GameConfig::timeEffect;
    }
    mTimeEffect = GameConfig::timeFreeze;
    state = CHAR_STATE::FREEZE;
    ApplySkin(arraySpriteChar, "Null exception Freeze");
}

void CharacterBase::PlayAnimation(const std::string&) {}

void CharacterBase::Fire(bool isSubState) {
    mAttackEffect = true;
    if (isSubState) {
        subState = CHAR_STATE::FIRE;
        mTimeSubEffect = GameConfig::timeEffect;
    } else {
        state = CHAR_STATE::FIRE;
        mTimeEffect = GameConfig::timeEffect;
    }
}

void CharacterBase::Posion(bool isSubState) {
    mAttackEffect = true;
    if (isSubState) {
        subState = CHAR_STATE::POSION;
        mTimeSubEffect = GameConfig::timeEffect;
    } else {
        state = CHAR_STATE::POSION;
        mTimeEffect = GameConfig::timeEffect;
    }
}

void CharacterBase::StandOnNewTile(const Vec3& at) {
    carried.land = nullptr;
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool))
        if (GameObject* tile = pool->Spawn(GameConfig::TextLand)) {
            carried.land = tile->GetComponent<LandControl>();
            if (carried.land) carried.land->Init(at, true);
        }
}

void CharacterBase::ShowHealth(float percent) {
    if (Run::Current()) {
        if (health) health->SetCurrentPercent(percent);
    } else if (mCharType == CHAR_TYPE::PLAYER) {
        ShowDuelHealth(lifeCur);
    }
}

void CharacterBase::SetCollisionHead(const Vec3& velocity, ArrowControl* arrow) {
    typeCollision = TYPE_COLLISION::HEAD;
    HitFeedback::Hit(world(), rigHead ? &rigHead->gameObject() : nullptr);
    ShowHealth(0);
    if (IsAlive()) Dead();
    AddForce(rigHead, velocity * 20.f);
    CheckTypeArrow(arrow);
}

void CharacterBase::HitLimb(TYPE_COLLISION type, Rigidbody2D* target, const Vec3& velocity,
                            ArrowControl* arrow) {
    typeCollision = type;
    HitFeedback::Hit(world(), target ? &target->gameObject() : nullptr);
    CheckTypeArrow(arrow);
    if (life != 0 || !Run::Current()) ShowHealth(life != 0 ? float(lifeCur) / life : 0);
    if (lifeCur > 0) {
        if (!IsAlive()) AddForce(target, velocity * 20.f);
        return;
    }
    if (IsAlive()) {
        const bool freezing =
            arrow->mType == TYPE_ARROW::Freeze || arrow->mSubType == TYPE_ARROW::Freeze;
        if (!freezing) Dead();
        if (!IsAlive()) AddForce(target, velocity * 20.f);
        return;
    }
    AddForce(target, velocity * 20.f);
}

void CharacterBase::SetCollisionBody(const Vec3& v, ArrowControl* a) {
    HitLimb(TYPE_COLLISION::BODY, rigBody, v, a);
}
void CharacterBase::SetCollisionHandLeft(const Vec3& v, ArrowControl* a) {
    HitLimb(TYPE_COLLISION::LEFT_HAND, rigLeftHand, v, a);
}
void CharacterBase::SetCollisionHandRight(const Vec3& v, ArrowControl* a) {
    HitLimb(TYPE_COLLISION::RIGHT_HAND, rigRightHand, v, a);
}
void CharacterBase::SetCollisionLegLeft(const Vec3& v, ArrowControl* a) {
    HitLimb(TYPE_COLLISION::LEFT_LEG, rigLeftLeg, v, a);
}
void CharacterBase::SetCollisionLegRight(const Vec3& v, ArrowControl* a) {
    HitLimb(TYPE_COLLISION::RIGHT_LEG, rigRightLeg, v, a);
}

CharacterBase::PartHit CharacterBase::HitFor(TYPE_COLLISION type) {
    switch (type) {
        case TYPE_COLLISION::HEAD:
            return &CharacterBase::SetCollisionHead;
        case TYPE_COLLISION::LEFT_HAND:
            return &CharacterBase::SetCollisionHandLeft;
        case TYPE_COLLISION::RIGHT_HAND:
            return &CharacterBase::SetCollisionHandRight;
        case TYPE_COLLISION::BODY:
            return &CharacterBase::SetCollisionBody;
        case TYPE_COLLISION::RIGHT_LEG:
            return &CharacterBase::SetCollisionLegRight;
        case TYPE_COLLISION::LEFT_LEG:
            return &CharacterBase::SetCollisionLegLeft;
        default:
            return nullptr;
    }
}

void CharacterBase::CheckTypeArrow(ArrowControl* arrow) {
    // "Frozen" means frozen before this projectile: a freezing spear that takes the last life
    // freezes the character, and only a later hit shatters it.
    const bool frozen = IsFrozen();
    --lifeCur;
    switch (arrow->mType) {
        case TYPE_ARROW::Default:
            if (lifeCur <= 0 && frozen) Shatter();  // a frozen body shatters
            break;
        case TYPE_ARROW::Freeze:
            if (lifeCur <= 0 && frozen) {
                PlaySound(SoundType::IceCrash);
                DisableAllHinge();
                Explostion(false);
            }
            if (IsAlive()) {
                PlaySound(SoundType::Freeze);
                Freeze(false);
            }
            break;
        case TYPE_ARROW::Fire:
            if (IsAlive()) {
                PlaySound(SoundType::Fire);
                state = CHAR_STATE::FIRE;
                mAttackEffect = true;
                mTimeEffect = GameConfig::timeEffect;
            }
            break;
        case TYPE_ARROW::Explosion:
            if (IsAlive()) {
                DisableAllHinge();
                Explostion(false);
                PlaySound(SoundType::Explosion);
                SlowMotion::Shake(world());
            }
            break;
        case TYPE_ARROW::Posion:
            if (IsAlive()) {
                PlaySound(SoundType::Poision);
                state = CHAR_STATE::POSION;
                mAttackEffect = true;
                mTimeEffect = GameConfig::timeEffect;
            }
            break;
        case TYPE_ARROW::Null:
            break;
    }
    if (!IsAlive()) return;
    switch (arrow->mSubType) {
        case TYPE_ARROW::Default:
            if (lifeCur <= 0 && frozen) Shatter();
            break;
        case TYPE_ARROW::Freeze:
            if (lifeCur <= 0 && frozen) {
                Explostion(false);
                PlaySound(SoundType::IceCrash);
                DisableAllHinge();
                if (!IsAlive()) return;
            }
            PlaySound(SoundType::Freeze);
            Freeze(true);
            break;
        case TYPE_ARROW::Fire:
            PlaySound(SoundType::Fire);
            Fire(true);
            break;
        case TYPE_ARROW::Explosion:
            PlaySound(SoundType::Explosion);
            SlowMotion::Shake(world());
            Shatter();
            break;
        case TYPE_ARROW::Posion:
            PlaySound(SoundType::Poision);
            Posion(true);
            break;
        case TYPE_ARROW::Null:
            break;
    }
}

void CharacterBase::Shatter() {
    Explostion(false);
    DisableAllHinge();
}

Vec3 CharacterBase::RandomVelocity() {
    float x = Random::Range(1.f, GameConfig::forceExplosion.x);
    float y = Random::Range(1.f, GameConfig::forceExplosion.y);
    float sign = Random::Range(0, 2) == 0 ? -1.f : 1.f;
    return {x * sign, y * sign, 0};
}

void CharacterBase::Explostion(bool isDie) {
    if (effectExplosion) effectExplosion->SetActive(state != CHAR_STATE::FREEZE);
    if (mCharType == CHAR_TYPE::PLAYER && !isDie) {
        --lifeCur;  // on top of the point the hit took
        if (lifeCur > 0) return;
    }
    Dead();
    for (Rigidbody2D* r : {rigBody, rigHead, rigLeftHand, rigRightHand, rigLeftLeg, rigRightLeg,
                           rigRightLegBot, rigLeftLegBot, rigRightArm, rigLeftArm, rig})
        AddForce(r, RandomVelocity());
    DisableAllHinge();
}

void CharacterBase::AddForceToFall() {
    if (rig)
        rig->AddImpulse(
            {GameConfig::forceExplosion.x * -0.1f, GameConfig::forceExplosion.y * -0.3f});
}

void CharacterBase::Dead() {
    DeadAnimation();
    if (health) health->gameObject().SetActive(false);
    if (Run* run = Run::Current(); run && mIsBoss) run->OnBossDown(transform().position());
}
