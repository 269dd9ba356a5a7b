// Everything that lives in a scene (objects and their components) can be destroyed while
// others still point at it; a Ref reads as empty from the moment its target is destroyed.
#pragma once

#include <memory>

class Object {
  public:
    Object() : life_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *life_ = false; }

    // Not yet destroyed (Refs to a destroyed object read empty).
    bool Exists() const { return *life_; }

  protected:
    void MarkDestroyed() { *life_ = false; }

  private:
    template <class T>
    friend class Ref;
    std::shared_ptr<bool> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) life_ = static_cast<const Object*>(target)->life_;
    }

    T* get() const {
        auto life = life_.lock();
        return life && *life ? target_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<bool> life_;
};
