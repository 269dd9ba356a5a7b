/*
 * Places a ground tile, slides it and retires it. HideLand and Move just raise flags; OnUpdate
 * acts on them frame by frame, and Init calls off a pending hide.
 */
#include "world/LandControl.h"

#include "config/GameConfig.h"
#include "config/Run.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/World.h"

void LandControl::OnEnable() {
    if (!spriteRender) spriteRender = GetComponent<SpriteRenderer>();
}

void LandControl::Init(const Vec3& position, bool activeSprite) {
    mIsHide = false;
    transform().SetPosition(position);
    gameObject().SetActive(true);
    if (!spriteRender) spriteRender = GetComponent<SpriteRenderer>();
    if (spriteRender) spriteRender->SetEnabled(activeSprite);
}

void LandControl::OnUpdate() {
    if (mIsHide) {
        mTime += world().time.deltaTime;
        if (mTime > 1.0f) {
            mIsHide = false;
            // Cleared so that the next hide of this reused tile waits its full second.
            mTime = 0;
            gameObject().SetActive(false);
            if (ObjectPool* pool = world().FindPool(GameConfig::TextPool))
                pool->Despawn(gameObject());
        }
    }
    Run* run = Run::Current();
    // Sliding needs a current run that is being played, while the hide countdown above goes on in
    // other states too.
    if (mIsMove && run && run->gameState == GAME_STATE::PLAYING)
        transform().Translate(Vec3(-1, 0, 0) * world().time.deltaTime * speed);
}
