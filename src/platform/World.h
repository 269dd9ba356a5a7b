// The running scene: every object, the fixed-step frame, delayed calls and scene loading.
//
// One step: the early systems (interface presses and drags), first-frame hooks of new
// components, per-frame hooks in creation order, the physics systems (step, then queued
// trigger contacts), delayed calls and the late systems (tweens, animation), then deferred
// destruction and a pending scene load.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/ComponentList.h"
#include "platform/GameObject.h"
#include "platform/OneOfEach.h"
#include "platform/Time.h"

class ObjectPool;

// A name to find objects by again and again (a bot looks for its panels and buttons every
// step): the world reads the name once and then keeps its place in the index of names.
class ObjectName {
  public:
    explicit ObjectName(std::string name) : name_(std::move(name)) {}
    const std::string& str() const { return name_; }

  private:
    friend class World;
    std::string name_;
    uint64_t world_ = 0;  // the world whose index `named_` lies in
    const std::vector<GameObject*>* named_ = nullptr;
};

// A subsystem that joins the frame (interface events, physics, tweens, animation).
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    // Before any hook of the step, so every hook sees the same interface state.
    virtual void EarlyStep(World&) {}
    virtual void PhysicsStep(World&) {}
    virtual void LateStep(World&) {}
    // The world is going away; every object is already gone.
    virtual void OnWorldDestroyed(World&) {}
};

class World {
  public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game is running in (the most recently created one).
    static World& Current();
    static bool HasCurrent();

    Time time;
    // What the world has one of: its single managers, the services its objects plug in.
    OneOfEach kept;

    // Objects. Destruction is deferred to the end of the step, but a destroyed object reads
    // as gone through its Refs at once.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Keeps a root object (moved to the root if needed) across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    bool IsPersistent(const GameObject& object) const;

    // Components of a kind that are live (not destroyed, enabled, on an active object), in
    // creation order. Each kind asked for gets a list of its own, kept as objects come, go
    // and switch on and off.
    template <class T>
    T* FindFirstActive() const {
        T* found = nullptr;
        KindList<T>().ForEach(ComponentList::kNoLimit, [&found](Component* c) {
            if (!found) found = static_cast<T*>(c);
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAllActive() const {
        std::vector<T*> found;
        ForEachActive<T>([&found](T& t) { found.push_back(&t); });
        return found;
    }
    template <class T, class F>
    void ForEachActive(F&& f) const {
        KindList<T>().ForEach(ComponentList::kNoLimit,
                              [&f](Component* c) { f(*static_cast<T*>(c)); });
    }
    // The first active object of that name, in creation order. Names are read as objects
    // come and go: one renamed later is found by its new name once another comes or goes.
    GameObject* FindObject(std::string_view name) const;
    GameObject* FindObject(ObjectName& name) const;
    size_t objectCount() const { return objects_.size(); }
    // Counts components coming alive and going (made, destroyed, switched on or off, their
    // object shown or hidden): the same count, the same live components.
    uint64_t liveChanges() const { return liveChanges_; }
    // The same for the components of one kind, and those destroyed while switched off.
    template <class T>
    uint64_t LiveChangesOf() const {
        return KindList<T>().liveChanges();
    }
    // Counts objects made and freed.
    uint64_t objectChanges() const { return objectsChanged_; }

    // Scenes are built by code registered under a name.
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);
    // Loads at the end of the current step (at once when no scene is loaded yet).
    void LoadScene(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }

    // Pools register themselves by their object's name.
    ObjectPool* FindPool(std::string_view name) const;

    // Components that step after physics and delayed calls (animation, trails, particles)
    // join once; OnLateUpdate then runs for them, in join order, while they are active.
    void JoinLateStep(Component& component);

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // Advances the world by one fixed step.
    void Step();
    // Runs n steps.
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void StepSeconds(float seconds);

  private:
    friend class Component;
    friend class GameObject;
    friend class ObjectPool;

    struct DelayedCall {
        Ref<Component> target;
        int operation;
        double due;
    };

    // The lists every world has; kinds asked for take the bits after them.
    enum ListBit { kStarting, kStepping, kLate, kFirstKind };
    using IsKind = bool (*)(const Component&);
    static int NewKindId();
    template <class T>
    static int KindId() {
        static const int id = NewKindId();
        return id;
    }
    template <class T>
    ComponentList& KindList() const {
        static_assert(std::is_base_of_v<Component, T>);
        return KindList(KindId<T>(),
                        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    ComponentList& KindList(int kindId, IsKind is) const;
    ComponentList& List(ListBit bit) { return *lists_[bit]; }
    // After a component's liveness may have changed: it joins or leaves its lists.
    void Relist(Component& component);
    void NoteLiveChange(const Component& component);
    void Enlist(Component& component, uint64_t bits);
    void SettleLists();

    void IndexNames() const;
    static GameObject* FirstActiveNamed(const std::vector<GameObject*>& named,
                                        std::string_view name);

    void Register(Component& component);
    void RunCreateHooks(Component& component);
    void AddDelayedCall(Component& target, int operation, float delay);
    void CancelDelayedCalls(const Component& target, int operation);
    bool HasDelayedCall(const Component& target, int operation) const;
    void RunDelayedCalls();
    void MarkDestroyed(GameObject& object);
    void FlushDestroyed();
    void UnloadScene();
    void BuildScene(std::string_view name);

    const uint64_t serial_;  // no two worlds of a process share it
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t objectsChanged_ = 1;  // counts objects made and freed
    uint64_t liveChanges_ = 0;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    // Objects by name in creation order, as of objectsChanged_ == namesIndexed_. Names once
    // entered stay, so that an ObjectName may keep its entry.
    mutable std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>
        byName_;
    mutable uint64_t namesIndexed_ = 0;
    // By bit: starting, stepping, late, then one per kind asked for (held apart, so that a
    // kind added during a pass moves no list).
    // Finding the first of a kind reads the world, though its first search makes a list.
    mutable std::vector<std::unique_ptr<ComponentList>> lists_;
    mutable std::vector<std::pair<int, IsKind>> kinds_;  // bit and test of each kind's list
    mutable std::vector<int> kindBits_;                  // by kind id; 0: none yet
    uint64_t nextOrder_ = 1, nextLateOrder_ = 1;
    std::vector<Component*> pendingCreate_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<DelayedCall> delayed_;
    std::vector<WorldSystem*> systems_;
    std::vector<Ref<ObjectPool>> pools_;
    std::vector<GameObject*> persistent_;
    std::string sceneName_;
    std::string pendingScene_;
    bool building_ = false;
    bool destroyedSome_ = false;
};
