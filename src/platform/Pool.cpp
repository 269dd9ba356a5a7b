/*
 * Hands out prefab instances and takes them back for reuse. Each prefab name gets a slot with a
 * free list; Spawn takes from that list or has Build run the registered builder, and Despawn
 * returns the object to the slot whose index it carries. The inPool flag and the free list must
 * change together, since Spawn asserts that what it takes is flagged. A prefab must be registered
 * before its first Spawn, or Spawn logs an error and returns null.
 */
#include "platform/Pool.h"

#include <utility>

#include "platform/Assert.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {
struct PrefabList {
    std::vector<std::pair<std::string, Prefabs::Builder>> prefabs;
};
std::vector<std::pair<std::string, Prefabs::Builder>>& PrefabRegistry() {
    return EngineContext::Current().kept.Get<PrefabList>().prefabs;
}
}  // namespace

void Prefabs::Register(std::string name, Builder builder) {
    for (auto& [n, b] : PrefabRegistry())
        if (n == name) {
            // Slots look the builder up by name for each build, so a replacement serves later
            // builds while existing instances stay as they were.
            b = std::move(builder);
            return;
        }
    PrefabRegistry().emplace_back(std::move(name), std::move(builder));
}

const Prefabs::Builder* Prefabs::Find(std::string_view name) {
    // The pointer reaches into the registry's vector; registering another name may move it.
    for (auto& [n, b] : PrefabRegistry())
        if (n == name) return &b;
    return nullptr;
}

void ObjectPool::OnCreate() {
    world().pools_.push_back(Ref<ObjectPool>(this));
}

ObjectPool::Slot* ObjectPool::FindSlot(std::string_view prefab) {
    for (auto& s : slots_)
        if (s.prefab == prefab) return &s;
    return nullptr;
}

const ObjectPool::Slot* ObjectPool::FindSlot(std::string_view prefab) const {
    for (auto& s : slots_)
        if (s.prefab == prefab) return &s;
    return nullptr;
}

GameObject* ObjectPool::Build(Slot& slot, int slotIndex) {
    const Prefabs::Builder* builder = Prefabs::Find(slot.prefab);
    GAME_ASSERT(builder);  // a slot is only made for a registered prefab, and none is dropped
    GameObject& o = world().CreateObject(slot.prefab, &root().transform());
    o.SetActive(false);
    o.pool = this;
    o.prefabSlot = slotIndex;
    (*builder)(o);
    ++slot.instances;
    return &o;
}

GameObject* ObjectPool::Spawn(std::string_view prefab) {
    Slot* slot = FindSlot(prefab);
    if (!slot) {
        if (!Prefabs::Find(prefab)) {
            Log::Error("Pool '" + root().name + "': no prefab named '" + std::string(prefab) + "'");
            return nullptr;
        }
        slots_.push_back({std::string(prefab), {}, 0});
        slot = &slots_.back();
        slot->free.reserve(16);
    }
    // Objects carry this index rather than a pointer, because slots_ moves its elements when it
    // grows. Slots are never removed, so the index stays right.
    int index = int(slot - slots_.data());
    GameObject* o = nullptr;
    while (!slot->free.empty() && !o) {
        o = slot->free.back();
        slot->free.pop_back();
        GAME_ASSERT(o->inPool);  // the free list holds only what was despawned into it
        o->inPool = false;
        // An object may have been destroyed while it waited; it leaves the count and the next one
        // is tried.
        if (!o->Exists()) {
            --slot->instances;
            o = nullptr;
        }
    }
    if (!o) o = Build(*slot, index);
    // What the pool hands out is its own, of the prefab asked for.
    GAME_ASSERT(o->pool == this && o->prefabSlot == index);
    o->SetActive(true);
    return o;
}

GameObject* ObjectPool::Spawn(std::string_view prefab, const Vec3& position, const Quat& rotation) {
    GameObject* o = Spawn(prefab);
    if (o) {
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
    }
    return o;
}

// The object and its components start a new life when spawned again. The parts below it
// keep theirs: the prefab's own links between its parts hold from one life to the next.
void ObjectPool::EndLifeOf(GameObject& object) {
    object.EndLife();
    for (const auto& c : object.components()) c->EndLife();
}

void ObjectPool::Despawn(GameObject& object) {
    if (object.pool != this || !object.Exists()) return;
    // A second return would list the object twice and hand it to two users.
    if (object.inPool) return;
    object.SetActive(false);
    EndLifeOf(object);
    if (object.transform().parent() != &root().transform())
        object.transform().SetParent(&root().transform(), false);
    object.inPool = true;
    slots_[object.prefabSlot].free.push_back(&object);
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
    return object.pool == this && object.Exists() && !object.inPool;
}

void ObjectPool::Prewarm(std::string_view prefab, int count) {
    std::vector<GameObject*> spawned;
    spawned.reserve(count);
    // All are taken before any goes back, otherwise the same object would be reused each round.
    // With 3 already free, a count of 8 builds 5.
    for (int i = 0; i < count; ++i)
        if (GameObject* o = Spawn(prefab)) spawned.push_back(o);
    for (GameObject* o : spawned) Despawn(*o);
}

int ObjectPool::SpawnedCount(std::string_view prefab) const {
    const Slot* slot = FindSlot(prefab);
    // With 5 built and 2 free, 3 are out. A destroyed object still in the free list is counted on
    // both sides and cancels out.
    return slot ? slot->instances - int(slot->free.size()) : 0;
}

int ObjectPool::InstanceCount(std::string_view prefab) const {
    const Slot* slot = FindSlot(prefab);
    return slot ? slot->instances : 0;
}
