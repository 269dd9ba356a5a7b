/*
 * Prepares a duel spear for its throw, turns it along its flight, takes it off the field and
 * changes its picture once it has stopped.
 */
#include "twoplayer/SpearTwoPlayer.h"

#include <cmath>

#include "config/Art.h"
#include "hits/Combatant.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "twoplayer/TwoPlayerManager.h"

void SpearTwoPlayer::Init(GameObject* bowObject, CHAR_TYPE charType, TYPE_ARROW type,
                          Combatant* ownerCharacter) {
    bow = bowObject;  // its own thrower, spared while the spear leaves the hand
    mFlight = 0;
    if (trail) {
        trail->SetEnabled(true);
        trail->Clear();
    }
    SetType(type);
    mIsRotation = true;
    // Cleared because OnStopMove prefers the sub type, and one left from an earlier throw would
    // choose the wrong picture.
    mSubType = TYPE_ARROW::Default;
    if (rig) rig->SetSimulated(true);
    mCharType = charType;
    if (spriteRender)
        if (const Sprite* s = SpearSprite(0)) spriteRender->sprite = s;
    owner = ownerCharacter;
}

void SpearTwoPlayer::SetType(TYPE_ARROW type) {
    mType = type;
}

void SpearTwoPlayer::OnUpdate() {
    // Time counts only after the release. With steps of 0.1 s the fourth one reaches 0.4, passes
    // 0.35 and makes the thrower a target.
    if (isReleaseBow && bow && (mFlight += world().time.deltaTime) > kOwnThrowerGrace)
        bow = nullptr;
    if (rig && mIsRotation) {
        const Vec2 v = rig->velocity();
        // A spear at rest keeps its last angle; atan2(0, 0) would turn it to 0 degrees.
        if (v.x != 0 || v.y != 0) {
            const float a = std::atan2(v.y, v.x) * 57.29578f;
            // The angle alone can point left: velocity (-3, 3) gives 135 degrees. A half turn
            // about y on top would mirror a player-2 spear.
            const float y = mPlayerNum == 1 ? transform().eulerAngles().y : 0.f;
            transform().SetEulerAngles({0, y, a});
        }
    }
    if (isCollision) return;
    const Vec3 p = transform().position();
    if (p.y < -TwoPlayerManager::screenSzie().y || p.x > TwoPlayerManager::screenSzie().x) Reset();
}

void SpearTwoPlayer::OnStopMove() {
    const TYPE_ARROW kind = mSubType != TYPE_ARROW::Default ? mSubType : mType;
    if (spriteRender)
        if (const Sprite* s = Art::Pick(Art::Of(world()).arrSpriteSpearCol, size_t(kind) + 1))
            spriteRender->sprite = s;
}
