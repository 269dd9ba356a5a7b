// The dotted arc shown while a thrower aims: one dot every `step` units along the throw.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

// `pointAt(distance)` is where the throw is after travelling that far along x.
template <class PointAt>
void ShowPreviewDots(const std::vector<GameObject*>& dots, float step, PointAt pointAt) {
    float space = step;
    for (GameObject* dot : dots) {
        dot->transform().SetPosition(pointAt(space));
        if (!dot->activeSelf()) dot->SetActive(true);
        space += step;
    }
}

// The step that spreads the dots from `fromX` to the field's edge the throw goes towards,
// never closer together than spacePoint: on a wide screen the arc still reaches the far side.
inline float PreviewDotStep(size_t dots, float fromX, float towardsX, float halfWidth) {
    const float edge = towardsX >= 0 ? halfWidth : -halfWidth;
    if (dots == 0) return GameConfig::spacePoint;
    return std::max(GameConfig::spacePoint, std::fabs(edge - fromX) / float(dots));
}

inline void HidePreviewDots(const std::vector<GameObject*>& dots) {
    for (GameObject* dot : dots) dot->SetActive(false);
}
