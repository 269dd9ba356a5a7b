// Tweens: a value of an object animated over game time with an easing curve, optionally
// after a delay, snapped to whole units, and ending in a completion action.
//
//   Tweens::Move(label.transform(), {0, 0, 0}, 1).SetEase(Ease::OutElastic)
//       .SetSnapping(true).OnComplete([&] { ... });
//
// Tweens advance in the world's late step (after per-frame hooks, physics and delayed calls),
// by the world's fixed step. A tween reads its start value when its delay is over (or at
// once without delay). The last step lands exactly on the end value and then runs the
// completion action, in the same step. Tweens of a destroyed object are dropped silently;
// tweens of an inactive object keep running (a panel fading out still arrives). Starting a
// tween does not stop others on the same value: both run, and the later one started writes
// last each step.
#pragma once

#include <functional>
#include <memory>

#include "platform/Math.h"

class GameObject;
class Transform;
class UIImage;
class UIText;
class CanvasGroup;
class World;

enum class Ease { Linear, OutQuad, OutBack, InOutBack, OutElastic };

// The easing curve at t in [0, 1]: 0 at 0 and 1 at 1 (out-back and in-out-back overshoot
// with 1.70158, out-elastic swings past 1 and settles).
float Evaluate(Ease ease, float t);

struct TweenState;

// A handle to a started tween; cheap to copy, safe to keep after the tween ended.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    Tween& SetEase(Ease ease);  // out-quad when not set
    Tween& SetDelay(float seconds);
    Tween& SetSnapping(bool snap);  // round every written value to whole units
    Tween& OnComplete(std::function<void()> action);
    // Stops it where it is; its completion action does not run.
    void Kill();
    bool active() const;  // started and neither finished nor killed

  private:
    std::shared_ptr<TweenState> state_;
};

namespace Tweens {
// World position, one of its axes, local scale.
Tween Move(Transform& target, const Vec3& to, float duration);
Tween MoveX(Transform& target, float to, float duration);
Tween MoveY(Transform& target, float to, float duration);
Tween Scale(Transform& target, const Vec3& to, float duration);
// The alpha of an image, a text or a group.
Tween Fade(UIImage& target, float alpha, float duration);
Tween Fade(UIText& target, float alpha, float duration);
Tween Fade(CanvasGroup& target, float alpha, float duration);
// Stops every tween whose target is this object or one of its components (no completions).
void Kill(GameObject& object);
// Tweens still running in the world (for tests and tools).
int ActiveCount(World& world);
}  // namespace Tweens
