#pragma once
// Base of the scene-wide managers reached through one static accessor.
// Instance finds the one T of the loaded scenes or makes a persistent one, and
// refuses to make one while managers are being torn down.
#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// The one flag shared by every manager type: cleared when any manager is
// destroyed, set again when any manager is created.
struct singletonUtil {
    static bool isApplicationLive;
    // Registers the world-reset hook that restores the shared flag (once per process).
    static void EnsureResetHook();
};

template <class T>
class IxoSingleton : public engine::Behaviour {
public:
    // The T of the scenes, a newly made T, or null during teardown.
    static T* Instance();

    // Creation step; a subclass that replaces it without calling it leaves the flags alone.
    void Awake() override {
        EnsureResetHook();
        applicationIsQuitting = false;
        singletonUtil::isApplicationLive = true;
    }

    // Destruction step. Subclasses with their own OnDestroy call this one.
    void OnDestroy() override {
        EnsureResetHook();
        singletonUtil::isApplicationLive = false;
        applicationIsQuitting = true;
    }

    static bool ApplicationIsQuitting() { return applicationIsQuitting; }

protected:
    IxoSingleton() = default;
    IxoSingleton(const IxoSingleton& other) : engine::Behaviour(other) {}

private:
    static void EnsureResetHook() {
        static const bool added = [] {
            singletonUtil::EnsureResetHook();
            engine::World::AddResetHook([] {
                instance_.reset();
                applicationIsQuitting = false;
            });
            return true;
        }();
        (void)added;
    }

    static inline engine::Ref<T> instance_;
    static inline std::recursive_mutex lock_;
    static inline bool applicationIsQuitting = false;
};

template <class T>
T* IxoSingleton<T>::Instance() {
    EnsureResetHook();
    const std::string typeName = T::StaticType().name();
    if (applicationIsQuitting && !singletonUtil::isApplicationLive) {
        engine::Debug::LogWarning("[Singleton] Instance '" + typeName +
                                  "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    // Recursive: a new T's creation step may itself ask for Instance.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!instance_) {
        std::vector<T*> found = engine::FindObjectsOfType<T>();
        instance_ = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            engine::Debug::LogError("[Singleton] Something went really wrong  - there should never be more than 1 "
                                    "singleton! Reopening the scene might fix it.");
            return instance_.get();
        }
        if (!instance_) {
            engine::GameObject* singleton = engine::GameObject::Create("(singleton) " + typeName);
            instance_ = singleton->AddComponent<T>();
            engine::Object::DontDestroyOnLoad(singleton);
            engine::Debug::Log("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                               singleton->name + " (GameObject)' was created with DontDestroyOnLoad.");
        }
    }
    return instance_.get();
}
