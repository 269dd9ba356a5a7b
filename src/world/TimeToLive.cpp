/*
 * Counts up to a set time, then returns a pooled object and either calls back or switches the
 * object off.
 */
#include "world/TimeToLive.h"

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/World.h"

void TimeToLive::Init(std::function<void()> callback) {
    callBack = std::move(callback);
    mTime = 0;
    gameObject().SetActive(true);
}

void TimeToLive::OnUpdate() {
    mTime += world().time.deltaTime;
    if (mTime < time) return;
    // Restarted before the callback, so an object that stays active is timed again.
    mTime = 0;
    if (isChildPool)
        if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) pool->Despawn(gameObject());
    if (callBack)
        callBack();
    else
        gameObject().SetActive(false);
}
