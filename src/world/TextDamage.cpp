/*
 * Shows a short message and fades it out. Init sets text, colour and place and arms the fade;
 * OnUpdate then lowers the alpha until it reaches one half, hides the object and returns it to a
 * pool.
 */
#include "world/TextDamage.h"

#include "config/Duel.h"
#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/World.h"

void TextDamage::OnEnable() {
    if (!textMesh) textMesh = GetComponent<TextMesh>();
    // The flag limits this to the first time a mesh is found, so a later change of the order
    // survives reuse.
    if (textMesh && !mOrderSet) {
        textMesh->sortingOrder = 10;
        mOrderSet = true;
    }
}

void TextDamage::Init(const Vec3& position, const std::string& damage) {
    mIsFadeOut = true;
    mColorFadeOut = {1, 1, 1, 0};
    mColorText = {1, 1, 1, 1};
    if (!textMesh) textMesh = GetComponent<TextMesh>();
    if (textMesh) {
        textMesh->color = mColorText;
        textMesh->text = damage;
    }
    transform().SetPosition(position);
    gameObject().SetActive(true);
}

void TextDamage::OnUpdate() {
    if (!mIsFadeOut) return;
    // 1.5% of the remaining way each frame: the lifetime follows the frame rate.
    mColorText = Color::Lerp(mColorText, mColorFadeOut, 0.015f);
    if (textMesh) textMesh->color = mColorText;
    // Each frame keeps 0.985 of the alpha, so it takes 46 frames to get here.
    if (mColorText.a <= 0.5f) {
        mIsFadeOut = false;
        gameObject().SetActive(false);
        // The duel and the normal run keep these texts in different pools.
        const char* poolName = Duel::Current() ? GameConfig::TextPool : GameConfig::TextPoolText;
        if (ObjectPool* pool = world().FindPool(poolName)) pool->Despawn(gameObject());
    }
}
