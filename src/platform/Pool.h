// Named object pools. Prefabs are registered by name with the code that builds them; a pool
// spawns an instance (reusing a returned one when it can) under its root object and takes
// it back when the game is done with it. In steady play nothing is allocated.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;

class Prefabs {
  public:
    using Builder = std::function<void(GameObject&)>;
    static void Register(std::string name, Builder builder);
    static const Builder* Find(std::string_view name);
};

// Lives on the pool's root object; the pool is found by that object's name.
class ObjectPool : public Component {
  public:
    void OnCreate() override;

    GameObject& root() { return gameObject(); }
    // An active instance of the prefab, placed at the given world pose; null (and an error
    // in the log) when no prefab has that name.
    GameObject* Spawn(std::string_view prefab);
    GameObject* Spawn(std::string_view prefab, const Vec3& position, const Quat& rotation);
    // Deactivates the object and keeps it for the next Spawn of its prefab. Objects that did
    // not come from this pool are left alone.
    void Despawn(GameObject& object);
    bool IsSpawned(const GameObject& object) const;
    // Builds instances ahead of play so spawning later allocates nothing.
    void Prewarm(std::string_view prefab, int count);
    int SpawnedCount(std::string_view prefab) const;
    int InstanceCount(std::string_view prefab) const;

  private:
    struct Slot {
        std::string prefab;
        std::vector<GameObject*> free;
        int instances = 0;
    };
    Slot* FindSlot(std::string_view prefab);
    const Slot* FindSlot(std::string_view prefab) const;
    GameObject* Build(Slot& slot, int slotIndex);
    void EndLifeOf(GameObject& object);

    std::vector<Slot> slots_;
};
