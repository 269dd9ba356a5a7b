// A short floating message where something happened ("+1", "Headshot +2"): it fades for
// about three quarters of a second, then goes back to its pool.
#pragma once

#include <string>

#include "hits/FloatingWords.h"
#include "platform/Graphics.h"

class TextDamage : public FloatingWords {
  public:
    TextMesh* textMesh = nullptr;

    void OnEnable() override;
    void OnUpdate() override;
    void Init(const Vec3& position, const std::string& damage);
    // The words it has, fading like the others (without a text mesh it is only placed).
    void Float(const Vec3& at) override;
    // The same, larger and in its own colour (assets/config/feel.json), to be read at a
    // glance ("Headshot +2").
    void InitHeadline(const Vec3& position, const std::string& text);

  private:
    void Show(const Vec3& position, const std::string& text, const Color& color, float scale);

    Color mColorText{};
    float mSize = 0;  // the message's own line height, before any headline made it larger
    Color mColorFadeOut{1, 1, 1, 0};
    bool mIsFadeOut = false;
    bool mOrderSet = false;
};
