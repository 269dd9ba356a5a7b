// A thing in the scene: a name, tag and layer, a transform, an active flag and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class ObjectPool;
class World;

class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    // The layer decides what meets what in physics. Changes are counted, so that physics
    // looks for them only after one.
    class Layer {
      public:
        Layer(int value = 0) : value_(value) {}
        Layer(const Layer&) = default;
        Layer& operator=(const Layer& other) { return *this = other.value_; }
        Layer& operator=(int value) {
            if (value != value_) value_ = value, ++changes_;
            return *this;
        }
        operator int() const { return value_; }
        static uint64_t changes() { return changes_; }

      private:
        int value_;
        static inline uint64_t changes_ = 0;
    };

    std::string name;
    std::string tag;
    Layer layer;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        Component& base = c;
        base.ownUpdate_ = !KeepsEmptyHook<T>(&T::OnUpdate);
        base.ownStart_ = base.ownUpdate_ || !KeepsEmptyHook<T>(&T::OnStart);
        Attach(std::move(owned));
        return c;
    }
    // Each kind's answer is kept until a component comes or goes: the interface asks every
    // node for its parts every step.
    template <class T>
    T* GetComponent() const {
        const std::type_info* kind = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.kind == kind) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->Exists()) {
                found = t;
                break;
            }
        lookups_.push_back({kind, found});
        return found;
    }
    // This object first, then its children depth first; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first child (direct or deeper) with this name, or null.
    GameObject* FindChild(std::string_view childName) const;

    // Set by the pool the object was spawned from.
    ObjectPool* pool = nullptr;
    int prefabSlot = -1;
    bool inPool = false;  // waiting in its pool's free list

  private:
    friend class Transform;
    friend class World;
    // Whether the kind inherits Component's own empty hook: no class between overrides it.
    template <class T, class Hook>
    static constexpr bool KeepsEmptyHook(Hook) {
        return std::is_same_v<Hook, void (Component::*)()>;
    }
    struct Lookup {
        const std::type_info* kind;
        void* found;  // a T*, or null
    };
    void Attach(std::unique_ptr<Component> component);
    void ForgetLookups() const { lookups_.clear(); }
    void HierarchyActivityMayHaveChanged(bool wasActive);
    // Keeps activeInHierarchy_ (of this object and those below it) as its own switch, its
    // parents' and its destruction make it, before any hook hears of a change.
    void RefreshActivity();
    void PropagateActivity(bool nowActive);

    World* world_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
