// Everything that lives in a scene (objects and their components) can be destroyed while
// others still point at it; a Ref reads as empty from the moment its target is destroyed.
// A pooled object lives several lives: a Ref taken in one reads empty in the next.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Assert.h"

class Object {
  public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    // Not yet destroyed (Refs to a destroyed object read empty).
    bool Exists() const { return life_->alive; }

  protected:
    void MarkDestroyed() { life_->alive = false; }
    // The object goes back to its pool: whoever held it in this life lets go.
    void EndLife() { ++life_->generation; }

  private:
    struct Life {
        bool alive = true;
        uint32_t generation = 0;
    };
    template <class T>
    friend class Ref;
    friend class ObjectPool;
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (!target) return;
        life_ = static_cast<const Object*>(target)->life_;
        generation_ = static_cast<const Object*>(target)->life_->generation;
    }

    T* get() const {
        auto life = life_.lock();
        return life && life->alive && life->generation == generation_ ? target_ : nullptr;
    }
    // Reaching through an empty one is a use of what is gone (or back in its pool).
    T* operator->() const {
        T* target = get();
        GAME_ASSERT(target);
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<Object::Life> life_;
    uint32_t generation_ = 0;
};
