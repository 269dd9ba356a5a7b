// The base of every ragdoll character (the player's thrower, archers, runners, casters and
// the duel throwers). The hit model and the body live here.
#pragma once

#include <string>

#include "config/Enums.h"
#include "platform/Component.h"

class CharacterBase : public Component {
public:
    CHAR_STATE state = CHAR_STATE::IDLE;
    bool IsAlive() const { return state != CHAR_STATE::DEAD; }

    virtual void Reset() {}
    virtual void Dead() {}
    virtual void GetOrgData() {}
    virtual void GetOrgValue() {}
    virtual void Freeze(bool /*isSubState*/) {}
    virtual void PlayAnimation(const std::string& /*nameAnim*/) {}
    virtual void SetCanShoot() {}
    virtual void ShootSpear() {}
    virtual void AddHealth() {}
    virtual void AddItem(ItemType /*item*/) {}
    virtual void SetBoss(bool /*isBoss*/) {}
    virtual void SetArrowType(TYPE_ARROW /*type*/) {}
};
