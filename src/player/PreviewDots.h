// The dotted arc shown while a thrower aims: one dot every spacePoint units along the throw.
#pragma once

#include <vector>

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

// `pointAt(distance)` is where the throw is after travelling that far along x.
template <class PointAt>
void ShowPreviewDots(const std::vector<GameObject*>& dots, PointAt pointAt) {
    float space = GameConfig::spacePoint;
    for (GameObject* dot : dots) {
        dot->transform().SetPosition(pointAt(space));
        if (!dot->activeSelf()) dot->SetActive(true);
        space += GameConfig::spacePoint;
    }
}

inline void HidePreviewDots(const std::vector<GameObject*>& dots) {
    for (GameObject* dot : dots) dot->SetActive(false);
}
