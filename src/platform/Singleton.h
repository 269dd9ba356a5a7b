// The one T of a world: a scene's manager of some kind, kept by the world it lives in, so a
// new world (a test's, a relaunch) starts without one. T derives from Component and from
// Singleton<T>, and says in its OnCreate how it takes the place:
//   ClaimFirst()   the first one made keeps it; a later copy hears false and should go
//   ClaimLatest()  each new one takes it from the one before
// or, for a service the game asks for before any scene has placed it, Instance() is
// FindOrMake(): the one found among the active objects, or one made on an object of its own
// that outlives scene loads. Once that one has gone (its world is ending) none is made again.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

template <class T>
std::string TypeName() {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : typeid(T).name();
    std::free(name);
    return result;
}

template <class T>
class Singleton {
  public:
    // The current world's one, or null.
    static T* Instance() {
        return World::HasCurrent() ? Place(World::Current()).held.get() : nullptr;
    }

  protected:
    bool ClaimFirst() {
        T& self = static_cast<T&>(*this);
        Ref<T>& held = Place(self.world()).held;
        if (held && held.get() != &self) return false;
        held = &self;
        return true;
    }
    void ClaimLatest() {
        T& self = static_cast<T&>(*this);
        Place(self.world()).held = &self;
    }

    static T* FindOrMake() {
        // Only the game thread builds objects.
        if (!GAME_ASSERT(OnMainThread())) return nullptr;
        World& world = World::Current();
        Slot& place = Place(world);
        if (place.held) return place.held.get();
        if (place.taken) {
            Log::Warning("[Singleton] Instance '" + TypeName<T>() +
                         "' already destroyed on application quit. Won't create again - "
                         "returning null.");
            return nullptr;
        }
        auto found = world.FindAllActive<T>();
        // Two would each keep their own copy of what the game reads from one.
        GAME_ASSERT(found.size() <= 1);
        if (!found.empty()) {
            place.held = found.front();
            Log::Info("[Singleton] Using instance already created: " +
                      place.held->gameObject().name);
        } else {
            GameObject& object = world.CreateObject("(singleton) " + TypeName<T>());
            place.held = &object.template AddComponent<T>();
            world.DontDestroyOnLoad(object);
            Log::Info("[Singleton] An instance of " + TypeName<T>() +
                      " is needed in the scene, so '" + object.name +
                      "' was created with DontDestroyOnLoad.");
        }
        place.taken = true;
        return place.held.get();
    }

  private:
    struct Slot {
        Ref<T> held;
        bool taken = false;  // FindOrMake has given one out in this world
    };
    static Slot& Place(World& world) { return world.kept.Get<Slot>(); }
};
