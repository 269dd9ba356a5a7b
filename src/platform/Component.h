// A piece of behaviour attached to a GameObject. The world calls its hooks:
//   OnCreate     once, when the object is first active (after the whole scene is built)
//   OnEnable     each time it becomes active and enabled;   OnDisable the reverse
//   OnStart      once, before its first OnUpdate (after every OnCreate of its scene)
//   OnUpdate     every fixed step while active and enabled
//   OnTriggerEnter  when a trigger contact with another object begins
//   OnAnimationEvent  when an animation clip reaches an event
//   OnDestroy    when its object is destroyed
// Operations can be given names, so that delayed calls and animation events can call them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Object.h"

class GameObject;
class Transform;
class World;

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    // A component on the same object (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    // After physics and delayed calls, for components that joined World::JoinLateStep.
    virtual void OnLateUpdate() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    // An event reaches every component of its target; those without the operation let it pass.
    virtual void OnAnimationEvent(std::string_view name) {
        if (HasOperation(name)) CallOperation(name);
    }
    virtual void OnDestroy() {}

    void DefineOperation(std::string name, std::function<void()> operation);
    // Runs the named operation now; false (and a warning) when there is none.
    bool CallOperation(std::string_view name);
    bool HasOperation(std::string_view name) const;
    // Runs the named operation after delaySeconds of game time.
    void Invoke(std::string_view name, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

  private:
    friend class ComponentList;
    friend class GameObject;
    friend class World;
    int FindOperation(std::string_view name) const;

    GameObject* gameObject_ = nullptr;
    uint64_t order_ = 0;      // creation
    uint64_t lateOrder_ = 0;  // joining the late step
    // The world's lists this component belongs to while live, and those that hold it now.
    uint64_t memberOf_ = 0, listedIn_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    // Whether its kind has an OnStart or OnUpdate of its own (GameObject::AddComponent reads
    // the kind): the step loop visits only those that do, a few hundred of the thousands of
    // parts (sprites, interface parts, bodies and shapes have neither).
    bool ownStart_ = true, ownUpdate_ = true;
    bool lateStep_ = false;
    bool live_ = false;  // not destroyed, enabled, and its object active in the hierarchy
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};
