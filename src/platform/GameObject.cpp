/*
 * Switches scene objects on and off, and attaches and finds their parts. A switch runs in two
 * passes: RefreshActivity first brings the activity flags of the whole subtree up to date, then
 * PropagateActivity calls the component hooks, so a hook already sees the final state of its
 * relatives.
 */
#include "platform/GameObject.h"

#include "platform/World.h"

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    HierarchyActivityMayHaveChanged(was);
}

void GameObject::HierarchyActivityMayHaveChanged(bool wasActive) {
    RefreshActivity();
    bool now = activeInHierarchy();
    if (now != wasActive) PropagateActivity(now);
}

void GameObject::RefreshActivity() {
    const Transform* parent = transform_.parent();
    const bool now =
        activeSelf_ && !destroyed_ && (!parent || parent->gameObject().activeInHierarchy_);
    // The children depend on this object only through its flag, so an unchanged flag ends the
    // walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) world_->Relist(*c);
    for (Transform* child : transform_.children()) child->gameObject().RefreshActivity();
}

void GameObject::PropagateActivity(bool nowActive) {
    // Counted by index because a hook may add components or children, which would invalidate
    // iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) {
            if (!c.created_) {
                if (!world_->building_) world_->RunCreateHooks(c);
            } else if (c.enabled_) {
                c.OnEnable();
            }
        } else if (c.created_ && c.enabled_) {
            c.OnDisable();
        }
        // A hook may have switched this object again; the newer switch has done the rest.
        if (activeInHierarchy() != nowActive) return;
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        // A child that is switched off itself was inactive before and stays so; its branch gets no
        // hooks.
        if (child.activeSelf_) child.PropagateActivity(nowActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    // Remembered answers, including nulls, may be wrong once a component is added.
    ForgetLookups();
    world_->Register(c);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (Transform* child : transform_.children()) {
        if (child->gameObject().name == childName) return &child->gameObject();
        if (GameObject* deeper = child->gameObject().FindChild(childName)) return deeper;
    }
    return nullptr;
}
