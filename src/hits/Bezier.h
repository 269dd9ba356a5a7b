// A dotted quadratic curve through three control objects, laid out once when first enabled:
// one copy of the marker for each step along the curve (the end point itself is not marked).
// The magic ball plans its flight with the same curve.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;

class Bezier : public Component {
  public:
    std::vector<GameObject*> controlPoints;  // the first three are used
    GameObject* markerTemplate = nullptr;    // copied for each dot
    int curveCount = 0;
    int layerOrder = 0;
    int SEGMENT_COUNT = 10;
    std::vector<GameObject*> arrMarker;

    void OnEnable() override;

    // Points of the curve from t = 0 in steps of 0.1 while t < 1: ten points, never t = 1.
    static std::vector<Vec3> GetBezier(const Vec3& fromPos, const Vec3& midPos, const Vec3& toPos);
    void DrawPoint();

  private:
    bool mDrawn = false;
};
