/*
 * Turns a life fraction into the fill's horizontal scale: 1.3 is stored as 1.3 but drawn as 1.
 */
#include "world/HealthBar.h"

#include "platform/Math.h"
#include "platform/Transform.h"

void HealthBar::SetCurrentPercent(float currentPercent) {
    m_CurrentPercent = currentPercent;
    if (!percentHealth) return;
    Vec3 s = percentHealth->localScale();
    s.x = Clamp01(currentPercent);
    percentHealth->SetLocalScale(s);
}
