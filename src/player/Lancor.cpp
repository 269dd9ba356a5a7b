#include "player/Lancor.h"

#include <algorithm>

#include "config/Art.h"
#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "world/HealthBar.h"
#include "world/LandControl.h"
#include "world/TextDamage.h"

using P = RagdollPart;

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

ObjectPool* MainPool(World& world) {
    return world.FindPool(GameConfig::TextPool);
}

Vec3 PointerWorld() {
    Camera* cam = Camera::main();
    Vec3 p = cam ? cam->ScreenToWorldPoint(Input::mousePosition()) : Vec3(0);
    p.z = 0;
    return p;
}
}  // namespace

Lancor::Lancor() {
    mCharType = CHAR_TYPE::PLAYER;
    DefineOperation("ShootSpear", [this] { ShootSpear(); });
    DefineOperation("SetCanShoot", [this] { SetCanShoot(); });
}

void Lancor::OnCreate() {
    GetOrgValue();
}

void Lancor::GetOrgValue() {
    GatherAimParts();
    if (posInitArrow) {
        mRotInitSpear = posInitArrow->localRotation();
        Vec3 p = posInitArrow->localPosition();
        mPosInitSpear = {p.x, p.y};
    }
    CharacterBase::GetOrgValue();
}

void Lancor::Init() {
    // A thrower that has not died since it last got its tile still stands on it; a dead one's
    // tile is on its way back to the pool.
    LandControl* standing =
        carried.land && !carried.land->isHiding() ? carried.land.get() : nullptr;
    Show(particleBlood, false);
    Reset();  // every part held still again, in its standing pose
    StandReady();
    ObjectPool* pool = MainPool(world());
    // Set up again while standing (the shop's equip, a run left from the pause), the thrower
    // gives back the tile it stands on before it takes a new one.
    if (pool && standing) pool->Despawn(standing->gameObject());
    if (pool)
        if (GameObject* o = pool->Spawn(GameConfig::TextLand)) {
            carried.land = o->GetComponent<LandControl>();
            Vec3 p = transform().position();
            if (carried.land) carried.land->Init({p.x - 0.25f, p.y - 0.85f, 0}, true);
        }
    SetSkin();
    gameObject().SetActive(true);
    CreateSpear();
    if (Run* run = Run::Current()) lineRender = run->line;
    if (lineRender) lineRender->width = 0.02f;
    SetArrowType(TYPE_ARROW(Prefs::GetInt(GameConfig::TextBowUse)));
    Show(effectFire, false);
    Show(effectPosion, false);
    if (health) {
        health->gameObject().SetActive(true);
        health->SetCurrentPercent(1);
    }
    ResetTouch();
}

void Lancor::ReInitAnimationDefault() {
    if (posInitArrow) {
        posInitArrow->SetLocalPosition({mPosInitSpear.x, mPosInitSpear.y, 0});
        posInitArrow->SetLocalRotation(mRotInitSpear);
    }
    // The thrower's feet are animated too: they stand as built again.
    ragdoll.RestoreRestPose({P::Head, P::Body, P::RightArm, P::LeftArm, P::RightHand, P::LeftHand,
                             P::RightLeg, P::RightLegBot, P::LeftLeg, P::LeftLegBot, P::LeftFoot,
                             P::RightFoot});
    subState = state = CHAR_STATE::IDLE;
    // CharacterBase::Reset has already rebuilt every hinge the engine tore off, with the
    // same parts, bodies, limits and anchors; nothing is left missing here.
}

void Lancor::AddItem(ItemType type) {
    ObjectPool* pool = MainPool(world());
    if (!pool) return;
    if (type == ItemType::Apple) {
        AddApple(*pool);
        return;
    }
    if (!IsHelmet(type)) return;
    carried.TakeOffHelmet();  // one helmet at a time: the one worn comes off first
    if (Item* item = PutOnHelmet(*pool, type))
        if (item->spriteRender) item->spriteRender->flipX = false;
}

bool Lancor::HasShield() const {
    const std::vector<Item*> held = carried.Items();
    return std::any_of(held.begin(), held.end(), [](const Item* item) {
        return item->type == ItemType::Shield && item->gameObject().activeInHierarchy();
    });
}

void Lancor::AddShield() {
    ObjectPool* pool = MainPool(world());
    if (!pool || HasShield() || !IsAlive()) return;
    GameObject* o = pool->Spawn(EnumName(ItemType::Shield));
    Item* shield = o ? o->GetComponent<Item>() : nullptr;
    if (!shield) return;
    GameObject* torso = ragdoll.part(P::Body);
    Transform& holder = torso ? torso->transform() : transform();
    shield->Init(holder.TransformPoint({shieldOffset.x, shieldOffset.y, 0}));
    o->transform().SetParent(&holder);
    if (shield->spriteRender) {
        shield->spriteRender->flipX = false;
        // Over the torso, under the throwing arm.
        if (auto* drawn = torso ? torso->GetComponent<SpriteRenderer>() : nullptr)
            shield->spriteRender->sortingOrder = drawn->sortingOrder + 2;
    }
    carried.Wear(*shield);
}

void Lancor::SetSkin() {
    const Art& art = Art::Of(world());
    const int i = Prefs::GetInt(GameConfig::TextSkinUse);
    if (i >= 0 && size_t(i) < art.arrSkin.size()) {
        const Skin& skin = art.arrSkin[i];
        ApplySkin(skin.arrSprite);
        if (shawls) {
            // Shown again when a skin with a shawl follows one without.
            shawls->gameObject().SetActive(skin.shawl != nullptr);
            if (skin.shawl) shawls->sprite = skin.shawl;
        }
        const int equipped = Prefs::GetInt(GameConfig::TextArmorUse);
        AddItem(equipped < int(skin.helmetType) ? skin.helmetType : ItemType(equipped));
    }
}

void Lancor::Freeze(bool isSubState) {
    PlaySound(SoundType::Freeze);
    state = CHAR_STATE::FREEZE;
    mTimeEffect = GameConfig::timeFreezePlayer;
    if (isSubState) {
        mTimeSubEffect = GameConfig::timeEffect;
        subState = CHAR_STATE::FREEZE;
    }
    const Art& art = Art::Of(world());
    const int i = Prefs::GetInt(GameConfig::TextSkinUse);
    // A saved look the tables lack (or a field without the looks) keeps the last one, as
    // SetSkin does.
    if (i < 0 || size_t(i) >= art.arrSkinFreeze.size()) return;
    const Skin& frozen = art.arrSkinFreeze[i];
    if (!ApplySkin(frozen.arrSprite)) return;
    if (shawls && frozen.shawl) shawls->sprite = frozen.shawl;
}

void Lancor::CheckFall() {
    // The torso carries the ragdoll's root body: where it is, the character is.
    const GameObject* torso = ragdoll.part(P::Body);
    const Transform& falling = torso ? torso->transform() : transform();
    if (falling.position().y >= -Field::screenSzie().y) return;
    Reset();
    Run* run = Run::Current();
    if (run && run->OnThrowerFell()) {
        PlaySound(SoundType::GameOver);
        gameObject().SetActive(false);
    }
}

void Lancor::Aim() {
    Run* run = Run::Current();
    if (!run) return;
    const GAME_STATE s = run->gameState;
    if (s != GAME_STATE::PLAYING && s != GAME_STATE::IDLE && s != GAME_STATE::TUTORIAL) {
        // A finger lifted while play is held lets the aim go: the tap on the button that goes
        // on with the game must not throw it.
        if (mIsCanUp && !Input::GetMouseButton()) LetGoOfAim();
        return;
    }
    if (stateTouch == TouchState::TouchUp) {
        TouchDown();
        TouchUp();
    } else if (stateTouch == TouchState::TouchMove) {
        TouchMove();
        TouchUp();
    }
}

void Lancor::CreateSpear() {
    ArrowControl* spear = TakeSpearInHand(GameConfig::TextSpear);
    if (!spear) return;
    spear->Init(&gameObject(), mCharType, TYPE_ARROW::Default, nullptr);
    mIsHaveArrow = true;
}

void Lancor::LetGoOfAim() {
    mIsCanUp = false;
    ResetTouch();
    HideProjectileMotion();
}

bool Lancor::InCancelCircle(const Vec3& finger) const {
    return glm::length(Vec2(finger) - Vec2(mStartPos)) <= cancelRadius;
}

void Lancor::CancelThrow() {
    LetGoOfAim();
    // A special kind already on the held spear goes back to its pack: a plain one is taken
    // instead, and the next hold puts on whatever kind is chosen by then.
    if (ArrowControl* spear = SpearInHand(); mIsSetSpearType && spear) {
        spear->Reset();
        mIsHaveArrow = mIsSetSpearType = false;
        CreateSpear();
    }
}

void Lancor::ResetTouch() {
    stateTouch = TouchState::TouchUp;
    ShowDragMarkers(false);
}

std::array<GameObject*, 2> Lancor::DragMarkers() const {
    Run* run = Run::Current();
    if (!run) return {};
    return {run->arrPosOfLine[0], run->arrPosOfLine[1]};
}

void Lancor::TouchDown() {
    if (!Input::GetMouseButtonDown() || !mIsHaveArrow || Input::IsPointerOverUI()) return;
    BeginDrag(PointerWorld());
    mIsCanUp = true;
}

void Lancor::TouchMove() {
    if (!Input::GetMouseButton() || !mIsCanShot || Input::IsPointerOverUI()) return;
    HoldForSpecialSpear();
    mTouchPos = PointerWorld();
    mFingerVector = mStartPos - mTouchPos;
    FollowFinger(1);
    // Back inside the circle round the press the release throws nothing: no dots either.
    if (InCancelCircle(mTouchPos)) {
        HideProjectileMotion();
        return;
    }
    if (glm::length(mFingerVector) <= 0.2f) return;
    // A turn about z by the slope of the drag: the thrower always faces right.
    if (mFingerVector != mPrevFingerVector)
        mTmpRot = glm::angleAxis(DragSlope(mFingerVector), Vec3(0, 0, 1));
    // The arm keeps turning to the aim while the finger rests, and the arc and the throw
    // are taken from where the arm points once it has turned: what the dots show is thrown.
    EaseUpperBody(speedRot);
    if (mArrow) mAngle = mArrow->transform().eulerAngles();
    mVelocity = QuatFromEuler(mAngle) * Vec3(DragSpeed(), 0, 0);
    DrawProjectileMotion();
    mPrevFingerVector = mFingerVector;
}

void Lancor::TouchUp() {
    if (!Input::GetMouseButtonUp() || !mIsCanUp) return;
    if (InCancelCircle(PointerWorld())) {
        CancelThrow();
        return;
    }
    if (mIsCanShot) PlayAnimShot();
    mIsCanShot = mIsHaveArrow = mIsSetSpearType = mIsCanUp = false;
    stateTouch = TouchState::TouchUp;
    ShowDragMarkers(false);
    HideProjectileMotion();
}

void Lancor::ShootSpear() {
    PlayThrowSound();
    ArrowControl* spear = SpearInHand();
    if (!spear) return;
    LaunchSpear(*spear);
    if (Run* run = Run::Current()) run->OnSpearThrown(spear->GetSubType());
}

void Lancor::SetCanShoot() {
    mIsCanShot = true;
    CreateSpear();
}

void Lancor::Dead() {
    HideProjectileMotion();
    ResetTouch();
    CancelInvoke();
    Collapse();
    if (carried.land) carried.land->HideLand();
    DropCarried();
    if (ArrowControl* spear = SpearInHand(); mIsHaveArrow && spear) spear->Reset();
    if (typeCollision == TYPE_COLLISION::HEAD) {
        Show(particleBlood, true);
        if (ObjectPool* texts = world().FindPool(GameConfig::TextPoolText))
            if (GameObject* t = texts->Spawn(GameConfig::TextKill))
                if (auto* damage = t->GetComponent<TextDamage>())
                    damage->Init(transform().position(), "Headshot");
    }
    state = CHAR_STATE::DEAD;
    typeCollision = TYPE_COLLISION::NULL_;
    mIsHaveArrow = false;
    if (Run* run = Run::Current()) run->CheckLevelGoals();
}
