/*
 * Samples a quadratic curve and places a marker object at each sample. GetBezier is pure
 * arithmetic and needs no component, while DrawPoint supplies it with the control objects'
 * positions.
 */
#include "hits/Bezier.h"

#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/World.h"

void Bezier::OnEnable() {
    if (mDrawn) return;
    mDrawn = true;
    DrawPoint();
}

std::vector<Vec3> Bezier::GetBezier(const Vec3& fromPos, const Vec3& midPos, const Vec3& toPos) {
    std::vector<Vec3> points;
    // Stepped in single precision: the eleventh sum lands just above 1, so t = 1 never comes.
    for (float t = 0; t < 1; t += 0.1f) {
        const float u = 1 - t;
        // Blends each pair of neighbouring points, then blends the two results. From (0, 0) by (1,
        // 2) to (2, 0), t = 0.5 gives (0.5, 1) and (1.5, 1), then (1, 1).
        points.push_back(u * (u * fromPos + t * midPos) + t * (u * midPos + t * toPos));
    }
    return points;
}

void Bezier::DrawPoint() {
    arrMarker.clear();
    if (controlPoints.size() < 3 || !markerTemplate) return;
    // A null anywhere in the list, even past the third, leaves the curve undrawn.
    for (GameObject* p : controlPoints)
        if (!p) return;
    const std::vector<Vec3> points = GetBezier(controlPoints[0]->transform().position(),
                                               controlPoints[1]->transform().position(),
                                               controlPoints[2]->transform().position());
    // Without a sprite on the template the dots are still made, but bare.
    const SpriteRenderer* look = markerTemplate->GetComponent<SpriteRenderer>();
    for (const Vec3& p : points) {
        GameObject& dot = world().CreateObject(markerTemplate->name);
        dot.tag = markerTemplate->tag;
        dot.layer = markerTemplate->layer;
        if (look) {
            auto& r = dot.AddComponent<SpriteRenderer>();
            r.sprite = look->sprite;
            r.color = look->color;
            r.flipX = look->flipX;
            r.sortingOrder = look->sortingOrder;
        }
        dot.transform().SetPosition(p);
        dot.transform().SetRotation(transform().rotation());
        arrMarker.push_back(&dot);
    }
}
