// Single-instance bases for scene components.
//
// Singleton<T> finds the instance in the scene or creates one on first use and keeps it
// across scene loads; once an instance has been destroyed (the game is quitting) it refuses
// to create another. SingletonTemplate<T> only finds instances placed in the scene.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <typeinfo>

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
class Singleton : public Component {
  public:
    static T* Instance() {
        if (applicationIsQuitting) {
            Log::Warning("[Singleton] Instance '" + TypeName<T>() +
                         "' already destroyed on application quit. Won't create again - "
                         "returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(_lock);
        if (_instance) return _instance.get();
        World& world = World::Current();
        auto found = world.FindAllActive<T>();
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopening the scene might fix it.");
            return _instance.get();
        }
        if (!_instance) {
            GameObject& object = world.CreateObject("(singleton) " + TypeName<T>());
            _instance = &object.AddComponent<T>();
            world.DontDestroyOnLoad(object);
            Log::Info("[Singleton] An instance of " + TypeName<T>() +
                      " is needed in the scene, so '" + object.name +
                      "' was created with DontDestroyOnLoad.");
        } else {
            Log::Info("[Singleton] Using instance already created: " +
                      _instance->gameObject().name);
        }
        return _instance.get();
    }

    void OnDestroy() override { applicationIsQuitting = true; }

    // Back to the state of a freshly started game (tools and tests that run several
    // worlds one after another in one process).
    static void ResetForNewGame() {
        _instance = nullptr;
        applicationIsQuitting = false;
    }

  protected:
    static inline Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};

template <class T>
class SingletonTemplate : public Component {
  public:
    static T* Instance() {
        if (!m_Instance && World::HasCurrent()) {
            m_Instance = World::Current().FindFirstActive<T>();
            if (m_Instance) World::Current().DontDestroyOnLoad(m_Instance->gameObject());
        }
        return m_Instance.get();
    }

    void OnCreate() override { InitSingleton(); }

  protected:
    void InitSingleton() {
        if (!m_Instance) {
            m_Instance = static_cast<T*>(this);
            world().DontDestroyOnLoad(gameObject());
        } else if (m_Instance.get() != this) {
            world().Destroy(gameObject());
        }
    }

    static inline Ref<T> m_Instance;
};
