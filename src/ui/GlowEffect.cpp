/*
 * Computes alpha, angle and size directly from the world time each frame, so nothing accumulates
 * and images with the same speed factor stay in phase.
 */
#include "ui/GlowEffect.h"

#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

void GlowEffect::OnCreate() {
    if (!m_image) m_image = GetComponent<UIImage>();
    m_orgScale = transform().localScale();
    if (m_image) m_glowCol = m_image->color;
}

void GlowEffect::OnUpdate() {
    const float t = float(world().time.time);
    const float w = std::numbers::pi_v<float> * t * m_speedFactor;
    if (m_colorAlpha && m_image) {
        // Swings between 0.2 and 1; at a speed factor of 1 a full breath takes 2 seconds.
        m_glowCol.a = 0.6f + 0.4f * std::sin(w);
        m_image->color = m_glowCol;
    }
    if (m_rotation && m_image) m_image->transform().SetEulerAngles({0, 0, -45 * t * m_speedFactor});
    // Scales from the size recorded at creation, between 0.8 and 1 times it.
    if (m_scale) transform().SetLocalScale(m_orgScale * (0.9f + 0.1f * std::sin(w)));
}
