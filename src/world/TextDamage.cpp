#include "world/TextDamage.h"

#include <algorithm>

#include "config/Field.h"
#include "platform/AssetJson.h"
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
    Show(position, damage, {1, 1, 1, 1}, 1);
}

void TextDamage::Float(const Vec3& at) {
    if (textMesh)
        Init(at, textMesh->text);
    else
        transform().SetPosition(at);
}

void TextDamage::InitHeadline(const Vec3& position, const std::string& text) {
    static const AssetJson look =
        AssetJson::Load("config/feel.json").value("headline", AssetJson::object());
    static const float scale = std::clamp(look.value("scale", 1.4f), 1.f, 4.f);
    static const Color color = Color::FromHex(look.value("color", "#ffd23f").c_str());
    // Kept on the screen whole: an enemy at the edge still shows the whole message.
    if (!textMesh) textMesh = GetComponent<TextMesh>();
    Vec3 at = position;
    if (textMesh) {
        const float size = mSize > 0 ? mSize : textMesh->characterSize;
        const float half = 0.3f * size * scale * float(text.size());
        const float edge = std::max(Field::screenSzie().x - half, 0.f);
        at.x = std::clamp(at.x, -edge, edge);
    }
    Show(at, text, color, scale);
}

void TextDamage::Show(const Vec3& position, const std::string& text, const Color& color,
                      float scale) {
    mIsFadeOut = true;
    mColorText = color;
    mColorFadeOut = {color.r, color.g, color.b, 0};
    if (!textMesh) textMesh = GetComponent<TextMesh>();
    if (textMesh) {
        if (mSize <= 0) mSize = textMesh->characterSize;
        textMesh->characterSize = mSize * scale;
        textMesh->color = mColorText;
        textMesh->text = text;
    }
    transform().SetPosition(position);
    gameObject().SetActive(true);
}

void TextDamage::OnUpdate() {
    if (!mIsFadeOut) return;
    // 1.5% of the remaining way each frame: the lifetime follows the frame rate.
    mColorText = Color::Lerp(mColorText, mColorFadeOut, 0.015f);
    if (textMesh) textMesh->color = mColorText;
    if (mColorText.a <= 0.5f) {
        mIsFadeOut = false;
        gameObject().SetActive(false);
        // Back to the pool it came from: kill texts come from the text pool, a crate's
        // count from the main one, in either kind of match.
        if (ObjectPool* pool = gameObject().pool) pool->Despawn(gameObject());
    }
}
