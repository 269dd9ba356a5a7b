#include "player/Lancor.h"

#include <algorithm>
#include <cmath>

#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "platform/Animation.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/ArrowControl.h"
#include "player/PreviewDots.h"
#include "world/HealthBar.h"
#include "world/Item.h"
#include "world/LandControl.h"
#include "world/TextDamage.h"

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

bool IsHelmet(ItemType t) {
    return int(t) >= 2 && int(t) <= 7;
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
    if (ObjectPool* pool = MainPool(world())) {
        lineObjectList.clear();
        for (int i = 0; i < GameConfig::NumberObjectLine; ++i)
            if (GameObject* p = pool->Spawn(GameConfig::TextPoint)) lineObjectList.push_back(p);
    }
    HideProjectileMotion();
    if (posInitArrow) {
        mRotInitSpear = posInitArrow->localRotation();
        Vec3 p = posInitArrow->localPosition();
        mPosInitSpear = {p.x, p.y};
    }
    if (body) mAnimator = body->GetComponent<Animator>();
    if (leftLeg) mAnimatorLeftLeg = leftLeg->GetComponent<Animator>();
    if (rightLeg) mAnimatorRightLeg = rightLeg->GetComponent<Animator>();
    CharacterBase::GetOrgValue();
    // The feet's pose is the thrower's own to keep.
    if (leftFoot)
        mPosLeftFoot = leftFoot->transform().localPosition(),
        mRotLeftFoot = leftFoot->transform().localRotation();
    if (rightFoot)
        mPosRightFoot = rightFoot->transform().localPosition(),
        mRotRightFoot = rightFoot->transform().localRotation();
    GetOrgData();  // hinge anchors for rebuilding torn joints
}

void Lancor::Init(CHAR_TYPE type) {
    // A thrower that has not died since it last got its tile still stands on it; a dead one's
    // tile has gone back to the pool and may already carry someone else.
    const bool standing = mOnOwnLand && land && land->gameObject().activeSelf();
    Show(particleBlood, false);
    for (Rigidbody2D* r : {rig, rigBody, rigHead, rigLeftHand, rigRightHand, rigRightLeg,
                           rigLeftLeg, rigLeftLegBot, rigRightLegBot, rigRightArm, rigLeftArm})
        if (r) r->SetBodyType(BodyType::Static);
    Reset();
    for (auto* h : {&hingeLeftArm, &hingeHead, &hingeLeftHand, &hingeLeftLeg, &hingeRightLeg,
                    &hingeLeftLegBot, &hingeRightLegBot})
        if (*h) (*h)->SetEnabled(false);
    if (hingeRightHand) hingeRightHand->SetEnabled(true);
    ObjectPool* pool = MainPool(world());
    // Set up again while standing (the shop's equip, a run left from the pause), the thrower
    // gives back the tile it stands on before it takes a new one.
    if (pool && standing) pool->Despawn(land->gameObject());
    if (pool)
        if (GameObject* o = pool->Spawn(GameConfig::TextLand)) {
            land = o->GetComponent<LandControl>();
            Vec3 p = transform().position();
            if (land) land->Init({p.x - 0.25f, p.y - 0.85f, 0}, true);
            mOnOwnLand = land != nullptr;
        }
    mIsCanShot = true;
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->SetEnabled(true);
    mCharType = type;
    if (type == CHAR_TYPE::PLAYER)
        SetSkin();
    else
        SetdefaultSkin();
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

void Lancor::Reset() {
    CharacterBase::Reset();
    ReInitAnimationDefault();
    ResetListArrowItem();
}

void Lancor::ReInitAnimationDefault() {
    if (posInitArrow) {
        posInitArrow->SetLocalPosition({mPosInitSpear.x, mPosInitSpear.y, 0});
        posInitArrow->SetLocalRotation(mRotInitSpear);
    }
    auto restore = [](GameObject* p, const Vec3& pos, const Quat& rot) {
        if (!p) return;
        p->transform().SetLocalPosition(pos);
        p->transform().SetLocalRotation(rot);
    };
    restore(head, mPosHead, mRotHead), restore(body, mPosBody, mRotBody);
    restore(rightArm, mPosRightArm, mRotRightArm), restore(leftArm, mPosLeftArm, mRotLeftArm);
    restore(rightHand, mPosRightHand, mRotRightHand), restore(leftHand, mPosLeftHand, mRotLeftHand);
    restore(rightLeg, mPosRightLeg, mRotRightLeg),
        restore(rightLegBot, mPosRightLegBot, mRotRightBotLeg);
    restore(leftLeg, mPosLeftLeg, mRotLeftLeg), restore(leftLegBot, mPosLeftLegBot, mRotLeftBotLeg);
    restore(leftFoot, mPosLeftFoot, mRotLeftFoot), restore(rightFoot, mPosRightFoot, mRotRightFoot);
    subState = state = CHAR_STATE::IDLE;
    // CharacterBase::Reset has already rebuilt every hinge the engine tore off, with the
    // same parts, bodies, limits and anchors; nothing is left missing here.
}

void Lancor::ResetListArrowItem() {
    for (ArrowControl* a : lstArrow)
        if (a) a->Reset();
    for (Item* item : lstItem)
        if (item && item->gameObject().activeSelf()) item->Reset();
    lstArrow.clear();
    lstItem.clear();
}

void Lancor::AddHealth() {
    mNumBeHit = 0;
    lifeCur = life = GameConfig::health;
    for (ArrowControl* a : lstArrow)
        if (a) a->Reset();
    lstArrow.clear();
    if (health) health->SetCurrentPercent(1);
    Show(effectRecovery, true);
}

void Lancor::AddItem(ItemType type) {
    ObjectPool* pool = MainPool(world());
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
    for (auto it = lstItem.begin(); it != lstItem.end(); ++it)
        if (*it && IsHelmet((*it)->type)) {
            (*it)->Reset();
            lstItem.erase(it);
            break;
        }
    GameObject* o = pool->Spawn(EnumName(type));
    Item* item = o ? o->GetComponent<Item>() : nullptr;
    if (!item) return;
    item->SetOwner(this);
    if (mCharType == CHAR_TYPE::ENEMY) {
        item->Init({p.x, p.y + 0.65f, p.z});
        if (item->spriteRender) item->spriteRender->flipX = true;
    } else {
        item->Init({p.x, p.y + 1.5f, p.z});
        if (positionArmor) {
            o->transform().SetPosition(positionArmor->transform().position());
            o->transform().SetRotation(positionArmor->transform().rotation());
        }
        if (item->spriteRender) item->spriteRender->flipX = false;
    }
    if (head) o->transform().SetParent(&head->transform());
    lstItem.push_back(item);
}

bool Lancor::HasShield() const {
    return std::any_of(lstItem.begin(), lstItem.end(), [](const Item* item) {
        return item && item->type == ItemType::Shield && item->gameObject().activeInHierarchy();
    });
}

void Lancor::AddShield() {
    ObjectPool* pool = MainPool(world());
    if (!pool || HasShield() || !IsAlive()) return;
    GameObject* o = pool->Spawn(EnumName(ItemType::Shield));
    Item* shield = o ? o->GetComponent<Item>() : nullptr;
    if (!shield) return;
    Transform& holder = body ? body->transform() : transform();
    shield->SetOwner(this);
    shield->Init(holder.TransformPoint({shieldOffset.x, shieldOffset.y, 0}));
    o->transform().SetParent(&holder);
    if (shield->spriteRender) {
        shield->spriteRender->flipX = false;
        // Over the torso, under the throwing arm.
        if (auto* torso = body ? body->GetComponent<SpriteRenderer>() : nullptr)
            shield->spriteRender->sortingOrder = torso->sortingOrder + 2;
    }
    lstItem.push_back(shield);
}

void Lancor::SetSkin() {
    Run* run = Run::Current();
    const int i = Prefs::GetInt(GameConfig::TextSkinUse);
    if (run && i >= 0 && size_t(i) < run->arrSkin.size()) {
        const Skin& skin = run->arrSkin[i];
        const auto& s = skin.arrSprite;
        auto apply = [&](GameObject* part, size_t index) {
            SpriteRenderer* r = part ? part->GetComponent<SpriteRenderer>() : nullptr;
            if (r && index < s.size() && s[index]) r->sprite = s[index];
        };
        apply(head, 0), apply(leftArm, 1), apply(leftHand, 2), apply(leftHand1, 3);
        apply(rightArm, 5), apply(rightHand, 6), apply(rightHand1, 7), apply(body, 9);
        apply(rightLeg, 10), apply(rightLegBot, 11), apply(rightFoot, 12), apply(leftLeg, 13);
        apply(leftLegBot, 14), apply(leftFoot, 15);
        if (helmet && s.size() > 16) helmet->sprite = s[16];
        if (shawls) {
            // Shown again when a skin with a shawl follows one without.
            shawls->gameObject().SetActive(s.size() > 17);
            if (s.size() > 17) shawls->sprite = s[17];
        }
        const int equipped = Prefs::GetInt(GameConfig::TextArmorUse);
        AddItem(equipped < int(skin.helmetType) ? skin.helmetType : ItemType(equipped));
    }
}

void Lancor::Freeze(bool isSubState) {
    PlaySound(SoundType::Freeze);
    state = CHAR_STATE::FREEZE;
    mTimeEffect =
        mCharType == CHAR_TYPE::PLAYER ? GameConfig::timeFreezePlayer : GameConfig::timeFreeze;
    if (isSubState) {
        mTimeSubEffect = GameConfig::timeEffect;
        subState = CHAR_STATE::FREEZE;
    }
    Run* run = Run::Current();
    const int i = Prefs::GetInt(GameConfig::TextSkinUse);
    if (!run || i < 0 || size_t(i) >= run->arrSkinFreeze.size()) {
        Log::Info("Null exception");
        return;
    }
    const auto& s = run->arrSkinFreeze[i].arrSprite;
    const std::pair<GameObject*, size_t> parts[] = {
        {head, 0},       {leftArm, 1}, {leftHand, 2},   {rightArm, 3},
        {rightHand, 4},  {body, 5},    {rightLeg, 9},   {rightLegBot, 10},
        {rightFoot, 11}, {leftLeg, 6}, {leftLegBot, 7}, {leftFoot, 8}};
    for (auto [part, index] : parts) {
        SpriteRenderer* r = part ? part->GetComponent<SpriteRenderer>() : nullptr;
        if (!r || index >= s.size() || !s[index]) {
            Log::Info("Null exception");
            return;
        }
        r->sprite = s[index];
    }
    if (shawls && s.size() > 12 && s[12]) shawls->sprite = s[12];
}

void Lancor::TickEffect(CHAR_STATE& slot, float& timer, bool isSub) {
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
                SetSkin();
            }
            break;
        default:
            break;
    }
}

void Lancor::CheckFall() {
    // The torso carries the ragdoll's root body: where it is, the character is.
    const Transform& falling = body ? body->transform() : transform();
    if (falling.position().y >= -RunView::screenSzie.y) return;
    Reset();
    if (mCharType == CHAR_TYPE::ENEMY) {
        if (ObjectPool* pool = MainPool(world())) pool->Despawn(gameObject());
        return;
    }
    Run* run = Run::Current();
    if (run && run->OnThrowerFell()) {
        PlaySound(SoundType::GameOver);
        gameObject().SetActive(false);
    }
}

void Lancor::OnUpdate() {
    TickEffect(state, mTimeEffect, false);
    TickEffect(subState, mTimeSubEffect, true);
    if (mIsHaveArrow) mTimeHold += world().time.deltaTime;
    CheckFall();
    if (!gameObject().activeInHierarchy()) return;
    HandleTouch();
}

void Lancor::HandleTouch() {
    if (state == CHAR_STATE::DEAD || state == CHAR_STATE::FREEZE) return;
    Run* run = Run::Current();
    if (!run) return;
    const GAME_STATE s = run->gameState;
    if (s != GAME_STATE::PLAYING && s != GAME_STATE::IDLE && s != GAME_STATE::TUTORIAL) return;
    if (stateTouch == TouchState::TouchUp) {
        TouchDown();
        TouchUp();
    } else if (stateTouch == TouchState::TouchMove) {
        TouchMove();
        TouchUp();
    }
}

void Lancor::CreateSpear() {
    if (mIsHaveArrow || !posInitArrow) return;
    ObjectPool* pool = MainPool(world());
    GameObject* o = pool ? pool->Spawn(GameConfig::TextSpear) : nullptr;
    if (!o) return;
    o->transform().SetParent(posInitArrow, false);
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalEulerAngles({0, 0, 0});
    mArrow = o;
    mArrowControl = o->GetComponent<ArrowControl>();
    mRigArrow = o->GetComponent<Rigidbody2D>();
    if (mRigArrow) mRigArrow->SetBodyType(BodyType::Static);
    if (mArrowControl) mArrowControl->Init(&gameObject(), mCharType, TYPE_ARROW::Default, nullptr);
    mIsHaveArrow = true;
}

void Lancor::ResetTouch() {
    stateTouch = TouchState::TouchUp;
    if (Run* run = Run::Current())
        for (GameObject* m : run->arrPosOfLine) Show(m, false);
    if (lineRender) lineRender->SetEnabled(false);
}

void Lancor::TouchDown() {
    if (!Input::GetMouseButtonDown() || !mIsHaveArrow || Input::IsPointerOverUI()) return;
    mStartPos = mTouchPos = PointerWorld();
    stateTouch = TouchState::TouchMove;
    if (lineRender) {
        lineRender->SetPositionCount(2);
        lineRender->SetPosition(0, mTouchPos);
        lineRender->SetPosition(1, mTouchPos);
        lineRender->SetEnabled(true);
    }
    if (Run* run = Run::Current()) {
        if (run->arrPosOfLine[0]) run->arrPosOfLine[0]->transform().SetPosition(mStartPos);
        if (run->arrPosOfLine[1]) run->arrPosOfLine[1]->transform().SetPosition(mTouchPos);
        for (GameObject* m : run->arrPosOfLine) Show(m, true);
    }
    mIsCanUp = true;
    DrawProjectileMotion();
}

void Lancor::TouchMove() {
    if (!Input::GetMouseButton() || !mIsCanShot || Input::IsPointerOverUI()) return;
    if (mTimeHold >= GameConfig::timeHold && !mIsSetSpearType && mArrowControl) {
        mArrowControl->SetSubType(mSpearType);
        mIsSetSpearType = true;
    }
    mTouchPos = PointerWorld();
    mFingerVector = mStartPos - mTouchPos;
    if (lineRender) lineRender->SetPosition(1, mTouchPos);
    if (Run* run = Run::Current(); run && run->arrPosOfLine[1])
        run->arrPosOfLine[1]->transform().SetPosition(mTouchPos);
    if (glm::length(mFingerVector) <= 0.2f) return;
    if (mFingerVector != mPrevFingerVector) {
        // A turn about z by the slope of the drag: the thrower always faces right.
        const float slope = mFingerVector.x != 0 ? std::atan(mFingerVector.y / mFingerVector.x)
                                                 : (mFingerVector.y > 0 ? 1.5707964f : -1.5707964f);
        mTmpRot = glm::angleAxis(slope, Vec3(0, 0, 1));
    }
    // The arm keeps turning to the aim while the finger rests, and the arc and the throw
    // are taken from where the arm points once it has turned: what the dots show is thrown.
    if (body1) {
        const float t = std::min(speedRot * world().time.deltaTime, 1.f);
        body1->transform().SetRotation(glm::slerp(body1->transform().rotation(), mTmpRot, t));
    }
    const float d = glm::length(Vec2(mStartPos) - Vec2(mTouchPos));
    if (mArrow) mAngle = mArrow->transform().eulerAngles();
    const float speed = 5 * std::min(d, 5.f);
    mVelocity = QuatFromEuler(mAngle) * Vec3(speed, 0, 0);
    DrawProjectileMotion();
    mPrevFingerVector = mFingerVector;
}

void Lancor::TouchUp() {
    if (!Input::GetMouseButtonUp() || !mIsCanUp) return;
    PlayAnimShot();
    mIsCanShot = mIsHaveArrow = mIsSetSpearType = mIsCanUp = false;
    stateTouch = TouchState::TouchUp;
    if (Run* run = Run::Current())
        for (GameObject* m : run->arrPosOfLine) Show(m, false);
    if (lineRender) lineRender->SetEnabled(false);
    HideProjectileMotion();
}

void Lancor::PlayAnimShot() {
    if (!mIsCanShot) return;
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->Play(txtAnimShoot);
}

void Lancor::ShootSpear() {
    PlaySound(Random::Range(0, 2) == 1 ? SoundType::SpearAttack1 : SoundType::SpearAttack2);
    if (!mArrow || !mArrowControl) return;
    mRigArrow = mArrow->GetComponent<Rigidbody2D>();
    mArrow->transform().SetLocalEulerAngles({0, 0, 0});
    mArrow->transform().SetLocalPosition({0, 0, 0});
    if (ObjectPool* pool = MainPool(world()))
        mArrow->transform().SetParent(&pool->root().transform());
    if (mRigArrow) {
        mRigArrow->SetBodyType(BodyType::Dynamic);
        mRigArrow->SetVelocity({0, 0});
        mRigArrow->SetAngularVelocity(0);
        mRigArrow->SetVelocity({mVelocity.x, mVelocity.y});
    }
    mArrowControl->isReleaseBow = true;
    if (Run* run = Run::Current()) run->OnSpearThrown(mArrowControl->GetSubType());
}

void Lancor::SetCanShoot() {
    mIsCanShot = true;
    CreateSpear();
}

void Lancor::SetArrowType(TYPE_ARROW type) {
    mSpearType = type;
}

void Lancor::DrawProjectileMotion() {
    if (mVelocity.x == 0) return;
    ShowPreviewDots(lineObjectList, [this](float space) { return CalculatePoint(space); });
}

void Lancor::HideProjectileMotion() {
    HidePreviewDots(lineObjectList);
}

Vec3 Lancor::CalculatePoint(float space) const {
    const float vx = mVelocity.x, vy = mVelocity.y;
    const float g = glm::length(Physics2D::gravity);
    const float t = space / vx;
    const float x = (posInitArrow ? posInitArrow->position().x : transform().position().x) + vx * t;
    const float y = transform().position().y + vy * t - 0.5f * g * t * t;
    return {x, y, 0};
}

void Lancor::Dead() {
    HideProjectileMotion();
    ResetTouch();
    CancelInvoke();
    Show(rightArm, true);
    for (Animator* a : {mAnimator, mAnimatorLeftLeg, mAnimatorRightLeg})
        if (a) a->SetEnabled(false);
    PlaySound(SoundType::dead);
    CharacterBase::Dead();
    if (rig) rig->SetBodyType(BodyType::Dynamic);
    for (auto* h : {&hingeRightArm, &hingeRightHand, &hingeLeftArm, &hingeHead, &hingeLeftHand,
                    &hingeLeftLeg, &hingeRightLeg, &hingeLeftLegBot, &hingeRightLegBot})
        if (*h) (*h)->SetEnabled(true);
    if (land) land->HideLand();
    mOnOwnLand = false;  // the tile goes back to the pool a second later
    for (Item* item : lstItem)
        if (item) item->Release();
    for (ArrowControl* a : lstArrow)
        if (a) a->Reset();
    lstArrow.clear();
    if (mIsHaveArrow && mArrowControl) mArrowControl->Reset();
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
