#include "characters/BowControl.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "config/Run.h"
#include "hits/ArrowControl.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace {
// How far from its archer a released arrow must be before it can hit anything: the archer
// reaches about a unit from its middle (feet 0.75 below, a helmet's top 0.9 above), and the
// arrow leaves the string from behind the archer's shoulder.
constexpr float kArmDistance = 1.0f;
// An aimed arrow leaves faster sideways than the arc asks for, so it flies flatter and
// lands a little beyond the player if nothing stops it.
constexpr float kAimedSpeedX = 1.31f;
// The drawing hand holds the arrow this far behind its pivot.
constexpr float kHandBehindArrow = 0.7f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Degrees in (-180, 180].
float Signed(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// The roll (z Euler angle) of the rotation that looks along `forward` with `up` as the up
// hint, as a signed angle. Without a usable direction there is no roll.
float LookRoll(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f || glm::length(glm::cross(up, forward)) < 1e-6f) return 0;
    const Quat look = glm::quatLookAtLH(glm::normalize(forward), up);
    return Signed(EulerFromQuat(look).z);
}

void SetColliders(GameObject& o, bool on) {
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<Collider2D*>(c.get())) collider->SetEnabled(on);
}
}  // namespace

BowControl::BowControl() {
    DefineOperation(OpSetDelayShoot, [this] { SetDelayShoot(); });
}

void BowControl::Init(CHAR_TYPE charType) {
    mPercentTarget = 0;
    if (rig) rig->SetBodyType(BodyType::Static);
    mCharType = charType;
    mTypeArrow = TYPE_ARROW::Default;

    bowStringPosition = {{-0.44f, 0.40f, 0}, {-0.44f, -0.06f, 0}, {-0.43f, -0.45f, 0}};
    if (bowStringLinerenderer) {
        bowStringLinerenderer->SetPositionCount(3);
        bowStringLinerenderer->width = 0.02f;
        bowStringLinerenderer->sortingOrder = 10;
        for (int i = 0; i < 3; ++i)
            bowStringLinerenderer->SetPosition(i, transform().TransformPoint(bowStringPosition[i]));
    }
    arrowStartX = GameConfig::arrowStartX;
    stringPullout = stringRestPosition;
    mAngleZAI = float(Random::Range(-60, 60));
    mAIAngle = transform().eulerAngles();
    gameObject().SetActive(true);
}

void BowControl::OnUpdate() {
    ArmReleasedArrow();
    DrawBowString();  // the string is in the bow's own space: it follows the bow
    if (transform().position().y < -Field::screenSzie().y) gameObject().SetActive(false);
    if (!character || character->state == CHAR_STATE::FREEZE || !character->IsAlive()) return;
    Run* run = Run::Current();
    if (!run) return;
    const GAME_STATE s = run->gameState;
    if (s != GAME_STATE::PLAYING && s != GAME_STATE::TUTORIAL && s != GAME_STATE::IDLE) return;
    AIShoot();
}

void BowControl::AIShoot() {
    if (!mHaveArrow) {
        TouchDownAI();
        return;
    }
    LauchArrowAI();
    mTime += world().time.deltaTime;
    // With a delay of a second or less the timer runs out again while the bow is still
    // reloading. The arrow already let go is not shot a second time: the timer keeps
    // running and the release comes as soon as the next arrow is on the string.
    if (mTime > timeAIShot && !arrowShot) {
        mTime = 0;
        TouchUpAI();
    }
}

Vec3 BowControl::TargetPosition() const {
    Run* run = Run::Current();
    // With no thrower to aim at, the arc has nowhere to go: it comes out as no velocity.
    return run && run->spear ? run->spear->transform().position() : transform().position();
}

void BowControl::TouchDownAI() {
    mShootTarget = false;
    CreateArrow();
    DrawBowString();
    mHaveArrow = true;
    mAngleZAI = float(Random::Range(-70, 20));  // where a miss goes
    length = std::clamp(float(Random::Range(10, 30)) * 0.1f, 0.f, 0.5f);
    const int r = Random::Range(0, 100);
    if (mPercentTarget >= float(r)) {
        mShootTarget = true;
        const Vec2 v = GetParableInitialVelocity(transform().position(), TargetPosition(), 0);
        // The roll of a look along a direction in the drawing plane is always 0: an aimed
        // arrow is drawn with the bow level.
        mAngleZAI = LookRoll({v.x, v.y, 0}, {0, 1, 0});
    }
}

void BowControl::LauchArrowAI() {
    if (ArrowControl* arrow = arrowControl.get(); arrow && !arrowShot) {
        mLengthAIStep = Lerp(mLengthAIStep, length, 0.1f);
        const float a = Lerp(mAngleAIStep, mAngleZAI, 0.1f);
        mAngleAIStep = std::clamp(a, -60.f, 60.f);
        const float head = std::clamp(a, -20.f, 20.f);
        const float arm = std::clamp(1.4f * a, -80.f, 80.f);
        // The arm carries the bow, so it is posed first and the bow's own angle set after.
        if (character) {
            character->RotationLeftHand({0, 0, arm});
            character->RotationHead({0, 0, head});
        }
        transform().SetEulerAngles({0, 0, mAngleAIStep});
        stringPullout = {mLengthAIStep - 0.44f, -0.06f, 0};
        mArrowPosition = arrow->transform().localPosition();
        mArrowPosition.x = mLengthAIStep - arrowStartX;
        arrow->transform().SetLocalPosition(mArrowPosition);
        const float theta = arrow->transform().eulerAngles().z * kDegToRad;
        const Vec3 hand = arrow->transform().position() -
                          kHandBehindArrow * Vec3(std::cos(theta), std::sin(theta), 0);
        if (character) character->RotationRightHand(arrow->transform().rotation(), hand);
        DrawBowString();
    }
    arrowPrepared = true;
}

void BowControl::TouchUpAI() {
    ShootAI(mShootTarget);
    mShootTarget = false;
}

void BowControl::LetGo(ArrowControl& control) {
    arrowShot = true;
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool))
        control.transform().SetParent(&pool->root().transform());
    else
        control.transform().SetParent(nullptr);
    if (control.rig) control.rig->SetBodyType(BodyType::Dynamic);
    control.isReleaseBow = true;
    mUnarmed = &control;
}

void BowControl::ShootAI(bool isShootTarget) {
    // Only the arrow on the string can be let go; one already flying is left alone.
    ArrowControl* control = arrowShot ? nullptr : arrowControl.get();
    if (isShootTarget) {
        const Vec2 v = GetParableInitialVelocity(transform().position(), TargetPosition(), 0);
        if (control) {
            LetGo(*control);
            if (control->rig) control->rig->SetVelocity({kAimedSpeedX * v.x, v.y});
        }
    } else {
        if (++mNumberShot > 1) {
            mNumberShot = 0;
            mPercentTarget += 5;
        }
        const float f = Random::Range(0.5f, 2.f) * 20;
        if (control) {
            const Vec3 d = control->transform().rotation() * Vec3(f, 0, 0);
            LetGo(*control);
            if (control->rig) control->rig->AddImpulse({d.x, d.y});
        }
    }
    stringPullout = stringRestPosition;
    arrowPrepared = false;
    DrawBowString();
    Invoke(OpSetDelayShoot, ReloadDelay);
}

void BowControl::SetDelayShoot() {
    mLengthAIStep = 0;
    mHaveArrow = false;
}

void BowControl::SetPercentTarget(float percent, float time) {
    timeAIShot = time;
    mPercentTarget = percent;
}

Vec2 BowControl::GetParableInitialVelocity(const Vec3& origin, const Vec3& target, float offsetY) {
    const float g = std::max(glm::length(Physics2D::gravity), 0.1f);
    const float dx = target.x - origin.x;
    const float dy = target.y - origin.y;
    const float h = std::max(std::fabs(dy + offsetY), 0.1f);
    float vy, t;
    if (dy > 1) {  // clearly above: the arc peaks at the target's height
        vy = std::sqrt(2 * g * h);
        t = vy / g;
    } else if (dy < -1) {  // clearly below: launched level, it falls onto the target
        vy = 0;
        t = std::sqrt(2 * h / g);
    } else {  // about level: an arc back to the launch height, a quarter as high as long
        const float a = std::fabs(dx) / 4;
        vy = std::sqrt(2 * g * a);
        t = 2 * vy / g;
    }
    const float vx = std::fabs(dx) / t;
    if ((vy == 0 && vx == 0) || std::isnan(vx) || std::isnan(vy)) return {0, 0};
    return {dx > 0 ? vx : -vx, vy};
}

void BowControl::CreateArrow() {
    arrowControl = nullptr;
    stringReleaseSoundPlayed = false;
    arrowSwooshSoundPlayed = false;
    if (ArrowControl* previous = mUnarmed.get()) {  // long gone by now
        SetColliders(previous->gameObject(), true);
        mUnarmed = nullptr;
    }
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    GameObject* o = pool ? pool->Spawn(GameConfig::TextArrow) : nullptr;
    if (!o) return;
    o->transform().SetParent(&transform());
    o->transform().SetLocalEulerAngles({0, 0, 180});
    o->transform().SetLocalPosition({0, 0, 0});
    ArrowControl* arrow = o->GetComponent<ArrowControl>();
    if (arrow) {
        arrow->Init(&gameObject(), mCharType, mTypeArrow, nullptr);
        if (arrow->rig) arrow->rig->SetBodyType(BodyType::Static);
    }
    // The arrow on the string lies across its own archer; it must not strike it on the way
    // out, so its hit box sleeps until the arrow is clear.
    SetColliders(*o, false);
    arrowShot = false;
    arrowPrepared = false;
    o->SetActive(true);
    arrowControl = arrow;
}

void BowControl::ArmReleasedArrow() {
    ArrowControl* a = mUnarmed.get();
    if (!a) return;
    const Vec3 home = character ? character->transform().position() : transform().position();
    if (!a->gameObject().activeInHierarchy() ||
        glm::length(a->transform().position() - home) > kArmDistance) {
        SetColliders(a->gameObject(), true);
        mUnarmed = nullptr;
    }
}

void BowControl::DrawBowString() {
    if (!bowStringLinerenderer || bowStringPosition.size() < 3) return;
    if (bowStringLinerenderer->positionCount() != 3) bowStringLinerenderer->SetPositionCount(3);
    const Transform& t = transform();
    bowStringLinerenderer->SetPosition(0, t.TransformPoint(bowStringPosition[0]));
    bowStringLinerenderer->SetPosition(1, t.TransformPoint(stringPullout));
    bowStringLinerenderer->SetPosition(2, t.TransformPoint(bowStringPosition[2]));
}

void BowControl::ReleaseBow() {
    stringPullout = stringRestPosition;
    mTime = 0;
    DrawBowString();
    if (rig) rig->SetBodyType(BodyType::Dynamic);
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    Transform* loose = pool ? &pool->root().transform() : nullptr;
    transform().SetParent(loose);
    ArrowControl* nocked = arrowShot ? nullptr : arrowControl.get();
    arrowShot = true;
    if (nocked) {
        nocked->transform().SetParent(loose);
        if (nocked->rig) nocked->rig->SetBodyType(BodyType::Dynamic);
        mUnarmed = nocked;
    }
    mHaveArrow = false;
    arrowControl = nullptr;
}
