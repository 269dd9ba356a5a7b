// A decoration that pulses an interface image: its alpha breathes, it turns steadily and its
// size swells, each by its own switch, at a speed set per image.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class UIImage;

class GlowEffect : public Component {
  public:
    UIImage* m_image = nullptr;  // the image of the same object when not set
    bool m_rotation = false;
    bool m_scale = false;
    float m_speedFactor = 1;
    bool m_colorAlpha = false;
    Vec3 m_orgScale{1, 1, 1};
    Color m_glowCol{};

    void OnCreate() override;
    void OnUpdate() override;
};
