/*
 * Links a component to its object and world, and keeps its table of named operations. Names are
 * resolved to indices in that table, and delayed calls are handed to the world by index, so an
 * operation's place must not change while a call is pending.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The world's lists are updated before the hook runs, and also when no hook is due.
    world().Relist(*this);
    // Before creation, or under an inactive object, only the flag changes.
    if (!created_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

void Component::DefineOperation(std::string name, std::function<void()> operation) {
    int i = FindOperation(name);
    // Redefining replaces the function in its slot, so a delayed call already holding this index
    // runs the new one.
    if (i >= 0)
        operations_[i].second = std::move(operation);
    else
        operations_.emplace_back(std::move(name), std::move(operation));
}

int Component::FindOperation(std::string_view name) const {
    for (size_t i = 0; i < operations_.size(); ++i)
        if (operations_[i].first == name) return int(i);
    return -1;
}

bool Component::HasOperation(std::string_view name) const {
    return FindOperation(name) >= 0;
}

bool Component::CallOperation(std::string_view name) {
    int i = FindOperation(name);
    if (i < 0) {
        Log::Warning("No operation '" + std::string(name) + "' on " + gameObject_->name);
        return false;
    }
    operations_[i].second();
    return true;
}

void Component::Invoke(std::string_view name, float delaySeconds) {
    int i = FindOperation(name);
    if (i < 0) {
        Log::Warning("Cannot invoke '" + std::string(name) + "' on " + gameObject_->name +
                     ": no such operation");
        return;
    }
    world().AddDelayedCall(*this, i, delaySeconds);
}

void Component::CancelInvoke() {
    // Operation indices start at 0, so -1 stands for all of this component's calls.
    world().CancelDelayedCalls(*this, -1);
}

void Component::CancelInvoke(std::string_view name) {
    int i = FindOperation(name);
    if (i >= 0) world().CancelDelayedCalls(*this, i);
}

bool Component::IsInvoking(std::string_view name) const {
    int i = FindOperation(name);
    return i >= 0 && world().HasDelayedCall(*this, i);
}
