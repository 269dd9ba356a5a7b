/*
 * Owns a scene's objects and moves them forward in fixed steps. Register gives a component its
 * order and list memberships, Relist turns those into list entries while the component is live,
 * and Step walks the lists to call the hooks. Destroying marks and queues; FlushDestroyed frees
 * memory later, so raw pointers taken during a step last until the flush. A requested scene change
 * is carried out after that flush. Scene builders are kept in the engine context and not in a
 * world.
 */
#include "platform/World.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/Assert.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/Pool.h"

namespace {
// The destructor clears this only while it still points at the dying world, so ending an older
// world leaves a newer one current.
World* gCurrent = nullptr;

struct SceneList {
    std::vector<std::pair<std::string, World::SceneBuilder>> scenes;
};
std::vector<std::pair<std::string, World::SceneBuilder>>& SceneRegistry() {
    return EngineContext::Current().kept.Get<SceneList>().scenes;
}

// The result points into the registry's vector: replacing a builder keeps it valid, but
// registering a new name may move the storage.
const World::SceneBuilder* FindScene(std::string_view name) {
    for (auto& [n, b] : SceneRegistry())
        if (n == name) return &b;
    return nullptr;
}

// Serials start at 1, so the 0 in a fresh ObjectName matches no world.
uint64_t NextWorldSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

World::World() : serial_(NextWorldSerial()) {
    gCurrent = this;
    // A list's index in lists_ equals its bit number. These fixed lists take 0 to 2, so the first
    // kind asked for gets 3, and 0 is free to mean "none yet" in kindBits_.
    for (int bit = 0; bit < kFirstKind; ++bit)
        lists_.push_back(std::make_unique<ComponentList>(bit));
    delayed_.reserve(256);
}

World::~World() {
    // Marking a parent marks its children, hence the check. Nothing is queued here: the flush
    // frees these objects by their flag, and OnDestroy runs just for what Destroy had queued
    // earlier.
    for (auto& o : objects_)
        if (!o->destroyed_) MarkDestroyed(*o);
    FlushDestroyed();
    auto systems = systems_;  // a system may remove itself
    for (WorldSystem* s : systems) s->OnWorldDestroyed(*this);
    if (gCurrent == this) gCurrent = nullptr;
}

World& World::Current() {
    GAME_ASSERT(gCurrent);
    return *gCurrent;
}
bool World::HasCurrent() {
    return gCurrent != nullptr;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // Makes the name index out of date, so the next search rebuilds it.
    ++objectsChanged_;
    GameObject& o = *objects_.back();
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

int World::NewKindId() {
    // Only numbers kinds of component, the same in every world: nothing of a run is in it.
    static int next = 0;
    return next++;
}

// Kind ids are shared by all worlds, while bits are handed out per world in order of first use. If
// the first kind asked for here has id 2, kindBits_ grows to {0, 0, 3}.
ComponentList& World::KindList(int kindId, IsKind is) const {
    if (size_t(kindId) < kindBits_.size() && kindBits_[size_t(kindId)] > 0)
        return *lists_[size_t(kindBits_[size_t(kindId)])];
    const int bit = int(lists_.size());
    GAME_ASSERT(bit < 64);  // one bit of a component's memberships per list
    lists_.push_back(std::make_unique<ComponentList>(bit));
    kinds_.emplace_back(bit, is);
    if (size_t(kindId) >= kindBits_.size()) kindBits_.resize(size_t(kindId) + 1, 0);
    kindBits_[size_t(kindId)] = bit;
    ComponentList& list = *lists_.back();
    // Catches up on components made before this kind was first asked for. Those not live get just
    // the membership bit, which Relist uses when they come alive.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->Exists() && is(*c)) {
                c->memberOf_ |= list.bit();
                if (c->live_) list.Add(*c, c->order_);
            }
    return list;
}

// Compares with the recorded live_ flag, so calling it without a real change does nothing. Coming
// alive adds entries at once; going only marks lists stale, and the entries leave when the lists
// settle.
void World::Relist(Component& c) {
    const bool live = c.Exists() && c.enabled_ && c.gameObject_->activeInHierarchy_;
    if (live == c.live_) return;
    c.live_ = live;
    ++liveChanges_;
    NoteLiveChange(c);
    if (live) {
        Enlist(c, c.memberOf_);
        return;
    }
    // Each round clears the lowest set bit: 1010 visits list 1, then 1000 visits list 3, then the
    // loop ends.
    for (uint64_t listed = c.listedIn_; listed; listed &= listed - 1)
        lists_[size_t(std::countr_zero(listed))]->MarkStale();
}

void World::NoteLiveChange(const Component& c) {
    for (uint64_t member = c.memberOf_; member; member &= member - 1)
        lists_[size_t(std::countr_zero(member))]->NoteLiveChange();
}

void World::Enlist(Component& c, uint64_t bits) {
    // Bits already in listedIn_ are skipped, so a component switched off and on before its lists
    // settle is not entered twice.
    for (uint64_t todo = bits & ~c.listedIn_; todo; todo &= todo - 1) {
        const int bit = std::countr_zero(todo);
        lists_[size_t(bit)]->Add(c, bit == kLate ? c.lateOrder_ : c.order_);
    }
}

void World::SettleLists() {
    for (auto& list : lists_) list->Settle();
}

// The component must be fully constructed, because the kind tests use dynamic_cast. Memberships
// are set before Relist so that one call enters it in every list it belongs to.
void World::Register(Component& c) {
    c.order_ = nextOrder_++;
    if (c.ownStart_) c.memberOf_ |= List(kStarting).bit();
    if (c.ownUpdate_) c.memberOf_ |= List(kStepping).bit();
    for (auto& [bit, is] : kinds_)
        if (is(c)) c.memberOf_ |= lists_[size_t(bit)]->bit();
    Relist(c);
    if (building_)
        pendingCreate_.push_back(&c);
    else if (c.gameObject().activeInHierarchy())
        RunCreateHooks(c);
}

void World::RunCreateHooks(Component& c) {
    // Set before the hook so BuildScene will not run it again. OnCreate may destroy or disable the
    // component or hide its object, so all of that is read afresh before OnEnable.
    c.created_ = true;
    c.OnCreate();
    if (c.Exists() && c.enabled_ && c.gameObject().activeInHierarchy()) c.OnEnable();
}

void World::Destroy(GameObject& object) {
    if (!GAME_ASSERT(&object.world() == this)) return;  // each world ends only its own
    if (object.destroyed_) return;
    // Read before marking, because MarkDestroyed refreshes the object's activity.
    bool wasActive = object.activeInHierarchy();
    MarkDestroyed(object);
    if (wasActive) {
        // Disable hooks run at once, so the object stops taking part in this step.
        std::vector<GameObject*> stack{&object};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            for (auto& c : o->components_)
                if (c->created_ && c->enabled_) c->OnDisable();
            // A child switched off by itself is skipped with its whole subtree, since nothing
            // below it was active.
            for (Transform* child : o->transform().children())
                if (child->gameObject().activeSelf_) stack.push_back(&child->gameObject());
        }
    }
    // Only the top object is queued; FlushDestroyed finds its descendants through the transforms.
    pendingDestroy_.push_back(&object);
    destroyedSome_ = true;
}

void World::Destroy(Component& component) {
    if (!component.Exists()) return;
    // A component whose OnCreate has not run gets no OnDisable either.
    bool wasActive = component.created_ && component.isActiveAndEnabled();
    component.MarkDestroyed();
    Relist(component);
    NoteLiveChange(component);  // one switched off goes too: nothing may keep it
    component.gameObject().ForgetLookups();
    if (wasActive) component.OnDisable();
    pendingComponentDestroy_.push_back(&component);
    destroyedSome_ = true;
}

void World::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    object.MarkDestroyed();
    for (auto& c : object.components_) c->MarkDestroyed();
    object.ForgetLookups();
    for (Transform* child : object.transform().children()) MarkDestroyed(child->gameObject());
    object.RefreshActivity();
}

void World::FlushDestroyed() {
    // OnDestroy hooks may destroy more, so this repeats until both queues stay empty. Queues are
    // moved to locals first, letting hooks add to the members during the walk. Components go
    // before objects: once erased from their owner, they cannot get a second OnDestroy when that
    // owner is queued too.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : components) {
            if (c->created_) c->OnDestroy();
            // No list may point at it once it is freed.
            SettleLists();
            GAME_ASSERT(c->listedIn_ == 0);
            std::erase(pendingCreate_, c);
            auto& owned = c->gameObject().components_;
            c->gameObject().ForgetLookups();
            const auto held =
                std::find_if(owned.begin(), owned.end(), [c](auto& p) { return p.get() == c; });
            GAME_ASSERT(held != owned.end());
            owned.erase(held);
        }
        auto roots = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* root : roots) {
            std::vector<GameObject*> all{root};
            // Walks by index because the vector grows meanwhile. Parents come before children: A
            // with children B and C, and D under B, gives A, B, C, D.
            for (size_t i = 0; i < all.size(); ++i)
                for (Transform* child : all[i]->transform().children())
                    all.push_back(&child->gameObject());
            for (GameObject* o : all)
                for (auto& c : o->components_)
                    if (c->created_) c->OnDestroy();
            // Besides leaving a surviving parent, this keeps a parent queued later in the same
            // pass from reaching this subtree again.
            if (root->transform().parent()) root->transform().SetParent(nullptr, false);
            std::erase(persistent_, root);
        }
    }
    // Lists and pendingCreate_ hold raw pointers, so both must let go before the erase below frees
    // the components.
    SettleLists();
    std::erase_if(pendingCreate_, [](Component* c) { return !c->Exists(); });
    if (std::erase_if(objects_, [](auto& o) { return o->destroyed_; }) > 0) ++objectsChanged_;
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (!GAME_ASSERT(&object.world() == this)) return;
    if (object.transform().parent()) object.transform().SetParent(nullptr);
    if (!IsPersistent(object)) persistent_.push_back(&object);
}

bool World::IsPersistent(const GameObject& object) const {
    // Persistence is looked up on the topmost object, so children of a kept root are kept with it.
    const Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    return std::find(persistent_.begin(), persistent_.end(), &root->gameObject()) !=
           persistent_.end();
}

void World::IndexNames() const {
    if (namesIndexed_ == objectsChanged_) return;
    namesIndexed_ = objectsChanged_;
    // Vectors are emptied but their entries stay, because an ObjectName may hold a pointer to one.
    for (auto& [n, found] : byName_) found.clear();
    for (auto& o : objects_) byName_[o->name].push_back(o.get());
}

GameObject* World::FirstActiveNamed(const std::vector<GameObject*>& named, std::string_view name) {
    // The index may lag behind a rename, and destroyed objects remain in it until the flush, so
    // name and state are checked again.
    for (GameObject* o : named)
        if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::FindObject(std::string_view name) const {
    IndexNames();
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : FirstActiveNamed(it->second, name);
}

GameObject* World::FindObject(ObjectName& name) const {
    IndexNames();
    // Compares serials and not addresses, since a new world could be given the address of an old
    // one. The kept pointer survives later insertions because unordered_map does not move its
    // elements when it rehashes.
    if (name.world_ != serial_) {
        name.world_ = serial_;
        name.named_ = &byName_[name.name_];  // an entry of its own while no object has the name
    }
    return FirstActiveNamed(*name.named_, name.name_);
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    for (auto& [n, b] : SceneRegistry())
        if (n == name) {
            b = std::move(builder);
            return;
        }
    SceneRegistry().emplace_back(std::move(name), std::move(builder));
}

bool World::HasScene(std::string_view name) {
    return FindScene(name) != nullptr;
}

void World::LoadScene(std::string_view name) {
    if (!FindScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' does not exist");
        return;
    }
    // BuildScene sets sceneName_ before it runs the builder, so a load asked for by the builder
    // waits. Of several requests in one step, the last wins.
    if (sceneName_.empty())
        BuildScene(name);
    else
        pendingScene_ = name;
}

void World::UnloadScene() {
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform().parent() && !IsPersistent(*o)) Destroy(*o);
    FlushDestroyed();
}

void World::BuildScene(std::string_view name) {
    const SceneBuilder* builder = FindScene(name);
    if (!GAME_ASSERT(builder)) return;  // LoadScene turned unknown names away
    sceneName_ = name;
    building_ = true;
    (*builder)(*this);
    building_ = false;
    // Every creation hook of the scene runs before any first-frame hook.
    auto created = std::move(pendingCreate_);
    pendingCreate_.clear();
    // Hooks may destroy, hide or already have created a later component, so each is checked when
    // its turn comes. With building_ off, components these hooks add to active objects are created
    // at once.
    for (Component* c : created)
        if (c->Exists() && !c->created_ && c->gameObject().activeInHierarchy()) RunCreateHooks(*c);
}

ObjectPool* World::FindPool(std::string_view name) const {
    for (auto& p : pools_)
        if (p && p->gameObject().name == name) return p.get();
    return nullptr;
}

void World::JoinLateStep(Component& component) {
    // Joining again would give a new lateOrder_ and change the component's place.
    if (component.lateStep_) return;
    component.lateStep_ = true;
    component.lateOrder_ = nextLateOrder_++;
    component.memberOf_ |= List(kLate).bit();
    if (component.live_) Enlist(component, List(kLate).bit());
}

void World::AddSystem(WorldSystem* system) {
    // Systems are not owned here; one must remove itself before it goes if the world outlives it.
    systems_.push_back(system);
}
void World::RemoveSystem(WorldSystem* system) {
    std::erase(systems_, system);
}

void World::AddDelayedCall(Component& target, int operation, float delay) {
    GAME_ASSERT(target.Exists());
    delayed_.push_back({Ref<Component>(&target), operation, time.time + delay});
}

void World::CancelDelayedCalls(const Component& target, int operation) {
    // Entries are emptied and not erased, so a running delayed call can cancel others without
    // shifting the indices RunDelayedCalls is using. A negative operation cancels all of the
    // target's calls.
    for (auto& d : delayed_)
        if (d.target.get() == &target && (operation < 0 || d.operation == operation))
            d.target = nullptr;
}

bool World::HasDelayedCall(const Component& target, int operation) const {
    for (auto& d : delayed_)
        if (d.target.get() == &target && d.operation == operation) return true;
    return false;
}

void World::RunDelayedCalls() {
    // Calls scheduled while these run wait for a later step, even with no delay.
    size_t n = delayed_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* target = delayed_[i].target.get();
        // The margin absorbs rounding in the summed time: a call due at 0.5 runs when the clock
        // reads 0.4999999 and does not slip a step. Calls whose target is gone are dropped.
        if (!target || delayed_[i].due > time.time + 1e-6) continue;
        int op = delayed_[i].operation;
        // Emptied before the call, so the operation can schedule itself again. The entry is not
        // touched afterwards, as new calls may move the vector.
        delayed_[i].target = nullptr;
        if (!GAME_ASSERT(size_t(op) < target->operations_.size())) continue;
        target->operations_[op].second();
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return !d.target; });
}

void World::Step() {
    GAME_ASSERT(OnMainThread());  // hooks touch ports and services that are not locked
    time.time += time.deltaTime;
    ++time.frameCount;
    // Indexed loops tolerate a system being added by another's step.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EarlyStep(*this);
    // Components made during this step's hooks wait for the next one.
    const uint64_t madeBefore = nextOrder_;
    ComponentList& starting = List(kStarting);
    starting.ForEach(madeBefore, [&starting](Component* c) {
        if (!c->created_) return;
        // Started and out of the starting set before the hook runs, so switching itself off and on
        // inside OnStart cannot queue a second start.
        c->started_ = true;
        c->memberOf_ &= ~starting.bit();
        starting.MarkStale();
        c->OnStart();
    });
    List(kStepping).ForEach(madeBefore, [](Component* c) {
        if (c->started_) c->OnUpdate();
    });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(*this);
    RunDelayedCalls();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateStep(*this);
    // This list is sorted by join order, which madeBefore does not measure, so no limit applies.
    List(kLate).ForEach(ComponentList::kNoLimit, [](Component* c) { c->OnLateUpdate(); });
    if (destroyedSome_) {
        destroyedSome_ = false;
        FlushDestroyed();
    }
    if (!pendingScene_.empty()) {
        std::string next = std::move(pendingScene_);
        // Cleared before building, so a load requested by the new scene's hooks is kept for the
        // next step.
        pendingScene_.clear();
        UnloadScene();
        BuildScene(next);
    }
}

void World::StepSeconds(float seconds) {
    // Rounds to the nearest whole step: a quotient of 14.9999 gives 15 steps, where truncation
    // would give 14.
    StepFrames(int(std::lround(seconds / time.deltaTime)));
}
