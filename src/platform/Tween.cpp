/*
 * Animates positions, scales and alphas over game time. The functions in Tweens go through Start,
 * which fills a TweenState, reads the start value and hands the state to the world's TweenSystem,
 * made on first use. LateStep then moves the unfinished states on: Advance waits out the delay,
 * eases between from and to, and writes the result to the target. The handle and the system share
 * the state, so Kill just sets finished and the next LateStep takes the tween off the list.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

struct TweenState {
    enum class Property {
        Position,
        PositionX,
        PositionY,
        Scale,
        ImageAlpha,
        TextAlpha,
        GroupAlpha
    };

    Property property;
    Ref<GameObject> object;    // the target, or the object of the image, text or group faded
    Ref<Component> component;  // fades only
    // Single values (one axis, an alpha) live in x.
    Vec3 from{}, to{};
    Ease ease = Ease::OutQuad;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // summed in double so long waits do not drift
    // True once from holds the start value; SetDelay clears it again so the value is read after
    // the wait.
    bool started = false;
    bool snapping = false;
    bool finished = false;
    std::function<void()> onComplete;
};

namespace {

using Property = TweenState::Property;

// Step sums drift by a hair; a tween due within this is due now.
constexpr double kEpsilon = 1e-6;

bool IsFade(Property p) {
    return p == Property::ImageAlpha || p == Property::TextAlpha || p == Property::GroupAlpha;
}

bool TargetExists(const TweenState& s) {
    // Moves and scales have no component, so a missing one ends fades alone.
    return s.object && (!IsFade(s.property) || s.component);
}

Color& ColorOf(TweenState& s) {
    if (s.property == Property::ImageAlpha) return static_cast<UIImage*>(s.component.get())->color;
    return static_cast<UIText*>(s.component.get())->color;
}

Vec3 Read(TweenState& s) {
    Transform& t = s.object->transform();
    switch (s.property) {
        case Property::Position:
            return t.position();
        case Property::PositionX:
            return {t.position().x, 0, 0};
        case Property::PositionY:
            // The y value travels in x, where Write looks for it.
            return {t.position().y, 0, 0};
        case Property::Scale:
            return t.localScale();
        case Property::ImageAlpha:
        case Property::TextAlpha:
            return {ColorOf(s).a, 0, 0};
        case Property::GroupAlpha:
            return {static_cast<CanvasGroup*>(s.component.get())->alpha, 0, 0};
    }
    return {};
}

void Write(TweenState& s, Vec3 v) {
    // Rounding covers scales and alphas too: a snapped alpha of 0.4 is written as 0.
    if (s.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    Transform& t = s.object->transform();
    // The other axes are read afresh at each write, so a MoveX and a MoveY can run on one object
    // together.
    Vec3 p = t.position();
    switch (s.property) {
        case Property::Position:
            t.SetPosition(v);
            break;
        case Property::PositionX:
            t.SetPosition({v.x, p.y, p.z});
            break;
        case Property::PositionY:
            t.SetPosition({p.x, v.x, p.z});
            break;
        case Property::Scale:
            t.SetLocalScale(v);
            break;
        case Property::ImageAlpha:
        case Property::TextAlpha:
            ColorOf(s).a = v.x;
            break;
        case Property::GroupAlpha:
            static_cast<CanvasGroup*>(s.component.get())->alpha = v.x;
            break;
    }
}

// Moves a tween on by one step; true when it has just written its end value.
bool Advance(TweenState& s, float dt) {
    s.elapsed += dt;
    if (s.elapsed < s.delay - kEpsilon) return false;
    if (!s.started) {
        s.from = Read(s);
        s.started = true;
    }
    double run = s.elapsed - s.delay;
    // A duration of zero or less is done at once, which also keeps the division below from
    // dividing by zero.
    bool done = s.duration <= 0 || run >= s.duration - kEpsilon;
    float t = done ? 1.f : Clamp01(float(run / s.duration));
    // Halfway from 10 to 20 with OutQuad the curve gives 0.75, so 17.5 is written. The last write
    // takes to itself, without the rounding errors of the sum.
    Write(s, done ? s.to : s.from + (s.to - s.from) * Evaluate(s.ease, t));
    return done;
}

bool Running(const TweenState& s) {
    return !s.finished && TargetExists(s);
}

// The tweens of one world, stepped after physics and delayed calls.
class TweenSystem final : public WorldSystem {
  public:
    static TweenSystem* Find(const World& world) {
        // Looks without creating: null until Of has made a system for this world, and again after
        // OnWorldDestroyed.
        const Held* held = world.kept.Find<Held>();
        return held ? held->system : nullptr;
    }
    static TweenSystem& Of(World& world) {
        if (TweenSystem* s = Find(world)) return *s;
        // The system owns itself and is deleted in OnWorldDestroyed.
        auto* s = new TweenSystem;
        world.kept.Get<Held>().system = s;
        world.AddSystem(s);
        return *s;
    }

    void Add(std::shared_ptr<TweenState> state) { tweens_.push_back(std::move(state)); }
    const std::vector<std::shared_ptr<TweenState>>& tweens() const { return tweens_; }

    void LateStep(World& world) override {
        // Tweens started by completion actions wait for the next step.
        size_t n = tweens_.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<TweenState> s = tweens_[i];  // the list may grow below
            if (s->finished) continue;
            if (!TargetExists(*s))
                s->finished = true;  // dropped silently with its object
            else if (Advance(*s, world.time.deltaTime))
                Complete(*s);
        }
        // Finished tweens stay in place until the loop is over, so the indices above keep pointing
        // at the right ones.
        std::erase_if(tweens_, [](const auto& s) { return s->finished; });
    }

    void OnWorldDestroyed(World& world) override {
        // Handles may outlive the world; the flag makes active() answer false for them without
        // looking at the target.
        for (auto& s : tweens_) s->finished = true;
        world.RemoveSystem(this);
        world.kept.Get<Held>().system = nullptr;
        delete this;
    }

  private:
    // The world's tweens, kept by the world.
    struct Held {
        TweenSystem* system = nullptr;
    };

    static void Complete(TweenState& s) {
        // Marked before the action runs, so the handle already reads as inactive inside it. The
        // action is moved out first and can therefore be replaced through the handle while it
        // runs.
        s.finished = true;
        auto action = std::move(s.onComplete);
        if (action) action();
    }

    std::vector<std::shared_ptr<TweenState>> tweens_;
};

Tween Start(Property property, GameObject& object, Component* component, const Vec3& to,
            float duration) {
    auto s = std::make_shared<TweenState>();
    s->property = property;
    s->object = &object;
    s->component = component;
    s->to = to;
    s->duration = duration;
    // A target destroyed earlier this step has nothing to read; the next step drops it.
    s->started = TargetExists(*s);
    if (s->started) s->from = Read(*s);
    TweenSystem::Of(object.world()).Add(s);
    return Tween(s);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // c3 = c1 + 1 makes OutBack start at 0: with u = -1 the sum is 1 - c3 + c1. The two halves of
    // InOutBack meet at 0.5 in the same way.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * std::numbers::pi_v<float> / 3;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (t < 0.5f) return u * u * ((c2 + 1) * u - c2) / 2;
            u -= 2;
            return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
        }
        case Ease::OutElastic:
            // The formula ends at about 1.0005 instead of 1, so both ends are returned as they
            // are.
            if (t == 0 || t == 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    return t;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A wait of zero or less is ignored and leaves an earlier delay as it was.
    if (state_ && seconds > 0) {
        state_->delay = seconds;
        state_->started = false;  // the start value is read when the wait is over
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snap) {
    if (state_) state_->snapping = snap;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (state_) state_->onComplete = std::move(action);
    return *this;
}

void Tween::Kill() {
    if (state_) state_->finished = true;
}

bool Tween::active() const {
    return state_ && Running(*state_);
}

namespace Tweens {

Tween Move(Transform& target, const Vec3& to, float duration) {
    return Start(Property::Position, target.gameObject(), nullptr, to, duration);
}

Tween MoveX(Transform& target, float to, float duration) {
    return Start(Property::PositionX, target.gameObject(), nullptr, {to, 0, 0}, duration);
}

Tween MoveY(Transform& target, float to, float duration) {
    return Start(Property::PositionY, target.gameObject(), nullptr, {to, 0, 0}, duration);
}

Tween Scale(Transform& target, const Vec3& to, float duration) {
    return Start(Property::Scale, target.gameObject(), nullptr, to, duration);
}

Tween Fade(UIImage& target, float alpha, float duration) {
    return Start(Property::ImageAlpha, target.gameObject(), &target, {alpha, 0, 0}, duration);
}

Tween Fade(UIText& target, float alpha, float duration) {
    return Start(Property::TextAlpha, target.gameObject(), &target, {alpha, 0, 0}, duration);
}

Tween Fade(CanvasGroup& target, float alpha, float duration) {
    return Start(Property::GroupAlpha, target.gameObject(), &target, {alpha, 0, 0}, duration);
}

void Kill(GameObject& object) {
    // Find instead of Of: where the world has no tween system there is nothing to stop. Fades
    // carry their component's object, so the comparison covers them too.
    if (TweenSystem* system = TweenSystem::Find(object.world()))
        for (auto& s : system->tweens())
            if (s->object == &object) s->finished = true;
}

int ActiveCount(World& world) {
    TweenSystem* system = TweenSystem::Find(world);
    if (!system) return 0;
    // Tweens killed or orphaned since the last step are still in the list; Running leaves them
    // out.
    return int(std::count_if(system->tweens().begin(), system->tweens().end(),
                             [](const auto& s) { return Running(*s); }));
}

}  // namespace Tweens
