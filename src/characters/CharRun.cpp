/*
 * Runs one runner's life, from a pooled body to a fresh enemy and back again. Init rebuilds the
 * figure and gives it a ground tile, and SetBoss may then dress it up. OnUpdate moves it left
 * until the player is within reach and then strikes once. Effects tick through the base class,
 * which calls back into WhileFrozen, Thawed and Dead. A body that drops below the screen goes back
 * to the pool, dead or alive, but only a live one is reported as gone.
 */
#include "characters/CharRun.h"

#include <algorithm>
#include <cmath>

#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "world/HealthBar.h"
#include "world/LandControl.h"
#include "world/TextDamage.h"

using P = RagdollPart;

namespace {
// The ground tile's centre relative to the runner, and a helmet's place over the head.
constexpr float kLandAhead = 0.4f;
constexpr float kLandBelow = 0.8f;
constexpr float kHelmetAboveHead = 0.235f;

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Without a current run the game counts as not playing, so the runner stands still.
bool IsPlaying() {
    Run* run = Run::Current();
    return run && run->gameState == GAME_STATE::PLAYING;
}
}  // namespace

void CharRun::OnCreate() {
    ragdoll.SaveRestPose();
}

// ---- A new life ----

void CharRun::Init() {
    if (health) {
        health->SetCurrentPercent(1);
        health->gameObject().SetActive(true);
    }
    Show(effectFire, false);
    Show(effectPosion, false);
    Show(effectExplosion, false);
    // The pose is saved before Reset, which puts the parts back to it. Reset also switches the
    // object off, so it has to be activated again further down.
    ragdoll.SaveRestPose();
    Reset();
    // The last life may have been a boss, which replaced both looks. An empty list leaves the
    // present look alone.
    if (!skinRunner.empty()) arraySpriteCharDefault = skinRunner;
    if (!skinRunnerFrozen.empty()) arraySpriteChar = skinRunnerFrozen;
    SetdefaultSkin();
    mIsRun = true;
    mIsAttack = false;
    mIsAnimFreeze = false;
    // Boss flag and life are overwritten here, so SetBoss has to be called after Init to have an
    // effect.
    mIsBoss = false;
    state = CHAR_STATE::IDLE;
    mCharType = CHAR_TYPE::ENEMY;
    subState = CHAR_STATE::IDLE;
    mNumBeHit = 0;
    if (animator) animator->SetEnabled(true);
    gameObject().SetActive(true);
    PlayAnimation(GameConfig::TextAnimRun);

    const Vec3 at = transform().position();
    // A runner at (5, 1) gets its tile centred at (5.4, 0.2).
    StandOnNewTile({at.x + kLandAhead, at.y - kLandBelow, 0});
    if (LandControl* land = carried.land.get()) {
        land->speed = speed;  // the tile carries the runner: they keep together
        land->Move();
    }
    lifeCur = life = GameConfig::HPEnemy;
}

void CharRun::SetBoss(bool isBoss) {
    mIsBoss = isBoss;
    if (!isBoss) return;
    Run* run = Run::Current();
    const int level = run ? run->level : 1;
    // Boss life follows the level, capped at BossHealMax but not below an ordinary enemy's.
    // Without a run the level counts as 1.
    lifeCur = life = std::max(GameConfig::HPEnemy, std::min(level, GameConfig::BossHealMax));
    if (!skinBoss.empty()) arraySpriteCharDefault = skinBoss;
    if (!skinBossFrozen.empty()) arraySpriteChar = skinBossFrozen;
    SetdefaultSkin();
    RandomShield();
    RandomItemArmorHead();
}

void CharRun::RandomShield() {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(EnumName(ItemType::Shield)) : nullptr;
    Item* shield = o ? o->GetComponent<Item>() : nullptr;
    if (!shield) return;
    if (shieldPos) o->transform().SetParent(&shieldPos->transform());
    shield->Init({0, 0, 0});
    // Zeroed after Init, so the shield sits exactly on shieldPos whatever position Init gave it.
    o->transform().SetLocalPosition({0, 0, 0});
    carried.Wear(*shield);
    PlayAnimation(GameConfig::TextAnimWalk);  // behind a shield it walks
}

void CharRun::AddItem(ItemType type) {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* head = ragdoll.part(P::Head);
    // Checked before the spawn, so no item is taken from the pool when there is no head to put it
    // on.
    if (!pool || !head) return;
    GameObject* o = pool->Spawn(EnumName(type));
    Item* item = o ? o->GetComponent<Item>() : nullptr;
    if (!item) return;
    o->transform().SetParent(&head->transform());
    // Over the middle of the head (the centre of its round hit shape).
    Vec3 centre = head->transform().position();
    if (auto* skull = head->GetComponent<CircleCollider2D>())
        centre = head->transform().TransformPoint({skull->offset.x, skull->offset.y, 0});
    item->Init({centre.x, centre.y + kHelmetAboveHead, 0});
    // The head's half turn already mirrors what hangs on it: the picture stays as painted.
    if (item->spriteRender) item->spriteRender->flipX = false;
    carried.Wear(*item);
}

void CharRun::RandomItemArmorHead() {
    // The upper bound is exclusive, so the + 1 lets ArmorHead6 be drawn too. This relies on the
    // helmets being consecutive in ItemType.
    AddItem(ItemType(Random::Range(int(ItemType::ArmorHead1), int(ItemType::ArmorHead6) + 1)));
}

void CharRun::PlayAnimation(const std::string& nameAnim) {
    if (animator) animator->Play(nameAnim);
}

// ---- Every frame ----

void CharRun::OnUpdate() {
    // The root never falls: the torso carries the ragdoll's root body.
    const GameObject* torso = ragdoll.part(P::Body);
    const Vec3 p = torso ? torso->transform().position() : transform().position();
    // Tested before the playing and dead checks, so fallen bodies are still collected after the
    // game has ended.
    if (p.y < -Field::screenSzie().y) {
        GoBackToPool();
        return;
    }
    if (!IsPlaying()) return;
    const float dt = world().time.deltaTime;
    if (state == CHAR_STATE::DEAD) return;
    // False means a thaw has just killed the runner, so it must not move or strike in this frame.
    if (!TickEffects(dt, {SoundType::Poision, SoundType::Poision, true})) return;

    if (mIsRun && !IsFrozen())
        transform().Translate(transform().rotation() * Vec3(-1, 0, 0) * dt * speed);

    Run* run = Run::Current();
    Combatant* player = run ? run->spear : nullptr;
    // mIsAttack stays set until the next Init, which limits the runner to one strike a life. Only
    // x counts: a player at -4 and a runner at -2.6 are 1.4 apart, within the reach of 1.5.
    if (player && !mIsAttack &&
        std::abs(player->transform().position().x - transform().position().x) <= kReach) {
        mIsRun = false;
        mIsAttack = true;
        PlayAnimation(GameConfig::TextAnimAttack);
        player->Die();  // whatever life it has left
        if (carried.land) carried.land->StopMove();
    }
}

// Called on each frame of a main freeze, so the flag also keeps StopMove from being repeated.
void CharRun::WhileFrozen() {
    // Only the first freeze of a life holds the tile still.
    if (mIsAnimFreeze) return;
    if (carried.land) carried.land->StopMove();
    mIsAnimFreeze = true;
}

// Reached when a main freeze ends with life left. It sets the tile moving again along with the
// runner.
void CharRun::Thawed() {
    PlayAnimation(GameConfig::TextAnimRun);
    if (carried.land) carried.land->Move();
}

void CharRun::GoBackToPool() {
    const bool alive = IsAlive();
    // The tile is hidden before Reset, which clears what the runner carries. A dead runner's tile
    // was already hidden in Dead.
    if (alive && carried.land && !carried.land->isHiding()) carried.land->HideLand();
    Reset();
    // A killed runner was already reported through PayForKill, so telling the run again would
    // count it twice.
    if (alive)
        if (Run* run = Run::Current()) run->OnEnemyGone(this);
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) pool->Despawn(gameObject());
}

// ---- Pose ----

void CharRun::Reset() {
    CharacterBase::Reset();
    carried.Clear();
    gameObject().SetActive(false);
}

// ---- Death ----

void CharRun::Dead() {
    // The animator stops first, or it would go on posing limbs that physics should now move.
    if (animator) animator->SetEnabled(false);
    if (LandControl* land = carried.land.get()) {
        land->StopMove();
        land->HideLand();
    }
    // A second death ends here and pays nothing. PayForKill comes last because it marks the runner
    // dead.
    if (!IsAlive()) return;
    // Joints are switched on before the base class makes the bodies dynamic, so the limbs fall as
    // one figure.
    ragdoll.SwitchHinges({P::Head, P::LeftArm, P::LeftHand, P::RightHand, P::RightArm, P::LeftLeg,
                          P::LeftLegBot, P::RightLeg, P::RightLegBot},
                         true);
    CharacterBase::Dead();
    carried.DropItems();
    PayForKill(PropertyType::NumberKillRunner);
}
