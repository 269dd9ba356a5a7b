/*
 * Holds what the ragdoll figures share: resetting the body, timed effects, looks, hit reactions
 * and death. Two effect slots run side by side, state with mTimeEffect and subState with
 * mTimeSubEffect, and TickEffects counts both down. When one runs out fatally it calls the virtual
 * Dead, where the derived class adds its own steps around the base version. That makes the bodies
 * dynamic, while PayForKill, called by the derived class, rewards the kill and sets the DEAD
 * state.
 */
#include "characters/CharacterBase.h"

#include "config/GameConfig.h"
#include "config/Mode.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "world/HealthBar.h"
#include "world/HitFeedback.h"
#include "world/LandControl.h"
#include "world/SlowMotion.h"
#include "world/TextDamage.h"

using P = RagdollPart;

CharacterBase::CharacterBase() {
    DefineOperation("AddForceToFall", [this] { AddForceToFall(); });
}

void CharacterBase::AddForce(Rigidbody2D* rig, const Vec3& force) {
    if (rig) rig->AddForce({force.x, force.y});
}

void CharacterBase::GetOrgValue() {
    ragdoll.SaveRestPose();
}

void CharacterBase::Reset() {
    // Bodies turn static first so physics can't move them while the pose is restored. Torn joints
    // are rebuilt last, when the parts are back in place.
    ragdoll.SetBodyTypes({P::Body, P::Head, P::LeftArm, P::RightArm, P::LeftHand, P::RightHand,
                          P::LeftLeg, P::LeftLegBot, P::RightLeg, P::RightLegBot},
                         BodyType::Static);
    ragdoll.RestoreRestPose({P::Head, P::Body, P::LeftHand, P::LeftArm, P::RightArm, P::RightHand,
                             P::LeftLeg, P::LeftLegBot, P::RightLeg, P::RightLegBot});
    // Only joints the engine tore off are rebuilt; switched-off ones stay as they are.
    ragdoll.RebuildTornHinges({P::Head, P::RightArm, P::LeftArm, P::LeftHand, P::RightHand,
                               P::LeftLeg, P::RightLeg, P::LeftLegBot, P::RightLegBot});
}

// Fire and poison kill when their time is up, however much life is left. With 0.01 s remaining, a
// 0.02 s frame leaves -0.01 and the figure dies; exactly 0 lasts one more frame. True comes back
// only from the call that kills, so the cry sounds once.
bool CharacterBase::EffectRunsOut(float timer, GameObject* effect) {
    if (timer >= 0 || !IsAlive()) return false;
    if (effect) effect->SetActive(true);
    mTimeEffect = 0;
    Dead();
    return true;
}

bool CharacterBase::TickEffects(float dt, const EffectCries& cries) {
    // If the main slot's thaw kills the figure, && skips the second slot.
    return TickEffect(state, mTimeEffect, dt, cries.poisoned, cries.shatterCrash, true) &&
           TickEffect(subState, mTimeSubEffect, dt, cries.poisonedSub, cries.shatterCrash, false);
}

// Slot and timer are references, so one routine serves both effects. It returns false only when a
// thaw finds no life left.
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
            // Set before Dead, because Dead can end with the state at DEAD and a later write would
            // bring the figure back to life.
            slot = CHAR_STATE::IDLE;
            if (lifeCur <= 0) {
                Dead();
                // After Dead, since a derived Dead switches the joints on; off again, they let the
                // frozen body fall to pieces.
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
    // The headshot is read now, before typeCollision is cleared below.
    const Kill kill{kind, mIsBoss, typeCollision == TYPE_COLLISION::HEAD, this};
    if (Run* run = Run::Current()) run->OnKill(kill);
    if (kill.headshot || mIsBoss) {
        const Rigidbody2D* head = ragdoll.body(P::Head);
        // Slow motion centres on the head for a headshot, otherwise on the figure itself.
        SlowMotion::Start(
            world(), kill.headshot && head ? head->transform().position() : transform().position());
    }
    if (ObjectPool* texts = world().FindPool(GameConfig::TextPoolText))
        if (GameObject* o = texts->Spawn(GameConfig::TextKill))
            if (auto* text = o->GetComponent<TextDamage>()) {
                const Vec3 above = transform().position() + Vec3(0, 1, 0);
                if (kill.headshot)
                    text->InitHeadline(above, kill.PayText());
                else
                    text->Init(above, kill.PayText());
            }
    // Cleared so that this hit can't make a later kill count as a headshot. The DEAD state is what
    // stops a second payment.
    typeCollision = TYPE_COLLISION::NULL_;
    state = CHAR_STATE::DEAD;
}

void CharacterBase::DisableAllHinge() {
    ragdoll.SwitchHinges({P::Head, P::LeftArm, P::LeftHand, P::RightArm, P::RightHand, P::LeftLeg,
                          P::LeftLegBot, P::RightLeg, P::RightLegBot},
                         false);
}

void CharacterBase::DeadAnimation() {
    ragdoll.SetBodyTypes({P::Body, P::Head, P::LeftArm, P::RightArm, P::LeftHand, P::RightHand,
                          P::LeftLeg, P::LeftLegBot, P::RightLeg, P::RightLegBot},
                         BodyType::Dynamic);
}

bool CharacterBase::ApplySkin(const std::vector<const Sprite*>& sprites) {
    // A look has a place for every part, or none of it changes; a part the look has no
    // picture for, or one the prefab lacks (its file damaged), keeps what it shows.
    if (!GAME_ASSERT(sprites.size() == kRagdollParts)) return false;
    // The index doubles as the RagdollPart value, so a look must list its sprites in that enum's
    // order.
    for (size_t index = 0; index < kRagdollParts; ++index) {
        GameObject* part = sprites[index] ? ragdoll.part(RagdollPart(index)) : nullptr;
        if (SpriteRenderer* r = part ? part->GetComponent<SpriteRenderer>() : nullptr)
            r->sprite = sprites[index];
    }
    return true;
}

void CharacterBase::SetdefaultSkin() {
    ApplySkin(arraySpriteCharDefault);
}

void CharacterBase::Freeze(bool isSubState) {
    // The running effect moves to the second slot with a fresh timer before state is overwritten.
    // A burning figure thus freezes in the main slot and goes on burning in the other.
    if (isSubState) {
        subState = state;
        mTimeSubEffect = GameConfig::timeEffect;
    }
    mTimeEffect = GameConfig::timeFreeze;
    state = CHAR_STATE::FREEZE;
    ApplySkin(arraySpriteChar);
}

void CharacterBase::Fire(bool isSubState) {
    mAttackEffect = true;
    // Using the second slot leaves the main effect untouched, so a frozen figure can burn without
    // thawing. A slot holds one effect, and a new one replaces it and restarts its timer.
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
    // Cleared first, so a failed spawn leaves no tile instead of the last life's.
    carried.land = nullptr;
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool))
        if (GameObject* tile = pool->Spawn(GameConfig::TextLand)) {
            carried.land = tile->GetComponent<LandControl>();
            if (carried.land) carried.land->Init(at, true);
        }
}

void CharacterBase::ShowHealth(float percent) {
    // In single player a body's bar shows what is left; in the duel the throwers' lives are
    // counted on the duel's display.
    if (!Mode::IsDuel(world())) {
        if (health) health->SetCurrentPercent(percent);
    } else if (mCharType == CHAR_TYPE::PLAYER) {
        ShowDuelHealth(lifeCur);
    }
}

void CharacterBase::Hold(ArrowControl& projectile, TYPE_COLLISION part) {
    typeCollision = part;
    carried.TakeProjectile(projectile);
}

void CharacterBase::Struck(TYPE_COLLISION part) {
    typeCollision = part;
    // The cast needs TYPE_COLLISION and RagdollPart to number the body parts alike.
    Rigidbody2D* struck = ragdoll.body(RagdollPart(part));
    HitFeedback::Hit(world(), struck ? &struck->gameObject() : nullptr);
}

// The bar gets a fraction: 1 life of 4 gives 0.25, where integer division would give 0. With life
// 0 a single player bar is left alone unless the wound is fatal, but the duel still updates, as it
// shows lifeCur and not the fraction.
void CharacterBase::ShowWound(bool fatal) {
    if (fatal)
        ShowHealth(0);
    else if (life != 0 || Mode::IsDuel(world()))
        ShowHealth(life != 0 ? float(lifeCur) / life : 0);
}

void CharacterBase::Push(TYPE_COLLISION part, const Vec3& force) {
    AddForce(ragdoll.body(RagdollPart(part)), force);
}

void CharacterBase::Shake() {
    SlowMotion::Shake(world());
}

Vec3 CharacterBase::RandomVelocity() {
    float x = Random::Range(1.f, GameConfig::forceExplosion.x);
    float y = Random::Range(1.f, GameConfig::forceExplosion.y);
    // One sign serves both axes, so 3 and 5 become (3, 5) or (-3, -5), never a mix.
    float sign = Random::Range(0, 2) == 0 ? -1.f : 1.f;
    return {x * sign, y * sign, 0};
}

void CharacterBase::Explostion(bool isDie) {
    if (effectExplosion) effectExplosion->SetActive(state != CHAR_STATE::FREEZE);
    // A player with 3 lives left drops to 2 and survives; with 1 left it drops to 0 and dies.
    // Other figures die at once.
    if (mCharType == CHAR_TYPE::PLAYER && !isDie) {
        --lifeCur;  // on top of the point the hit took
        if (lifeCur > 0) return;
    }
    // Dead comes before the kicks because static bodies ignore forces. The joints go last, so the
    // parts fly apart.
    Dead();
    // The torso's body comes last once more: it takes two kicks.
    for (RagdollPart p : {P::Body, P::Head, P::LeftHand, P::RightHand, P::LeftLeg, P::RightLeg,
                          P::RightLegBot, P::LeftLegBot, P::RightArm, P::LeftArm, P::Body})
        AddForce(ragdoll.body(p), RandomVelocity());
    DisableAllHinge();
}

void CharacterBase::AddForceToFall() {
    if (Rigidbody2D* root = ragdoll.root())
        root->AddImpulse(
            {GameConfig::forceExplosion.x * -0.1f, GameConfig::forceExplosion.y * -0.3f});
}

// Leaves state alone, so a derived Dead can still ask IsAlive afterwards and pay only for the
// first death.
void CharacterBase::Dead() {
    DeadAnimation();
    if (health) health->gameObject().SetActive(false);
    if (Run* run = Run::Current(); run && mIsBoss) run->OnBossDown(transform().position());
}
