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
#include <vector>

#include "platform/GameObject.h"
#include "platform/OneOfEach.h"
#include "platform/Time.h"

class ObjectPool;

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

    template <class T>
    T* FindFirstActive() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && t->Exists() && t->isActiveAndEnabled())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllActive() const {
        std::vector<T*> found;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && t->Exists() && t->isActiveAndEnabled())
                found.push_back(t);
        return found;
    }
    template <class T, class F>
    void ForEachActive(F&& f) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && t->Exists() && t->isActiveAndEnabled()) f(*t);
    }
    GameObject* FindObject(std::string_view name) const;
    size_t objectCount() const { return objects_.size(); }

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

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> stepping_;    // the same, without those that skip steps
    std::vector<Component*> pendingCreate_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<DelayedCall> delayed_;
    std::vector<WorldSystem*> systems_;
    std::vector<Component*> late_;
    std::vector<Ref<ObjectPool>> pools_;
    std::vector<GameObject*> persistent_;
    std::string sceneName_;
    std::string pendingScene_;
    bool building_ = false;
    bool destroyedSome_ = false;
};
