#pragma once
// Everything that lives for one run: scenes, objects, the frame list, routines,
// time and hooks. Tests make a fresh one with World::Reset().
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;
class TypeInfo;

class World {
public:
    // Asked for at every object and component made: the common case inline.
    static World& Instance() {
        if (World* world = current_) [[likely]]
            return *world;
        return Create();
    }
    // Destroys every object (running their callbacks), then clears scenes,
    // routines, hooks, time and the state registered with AddResetHook.
    static void Reset();
    // Static state elsewhere that must start fresh with a new world.
    static void AddResetHook(std::function<void()> hook);

    World();
    ~World();

    // ---- objects ----
    GameObject* CreateGameObject(std::string name, bool isTemplate);
    Scene* SceneForNewObjects();
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    // Sets the scene of the object and its descendants.
    void MoveToScene(GameObject* go, Scene* scene);
    // After a parent change: runs activation callbacks when the effective state moved.
    void UpdateActiveState(GameObject* go);
    void DestroyObject(Object* object, float delay);
    void DestroyNow(Object* object);
    void DontDestroyOnLoad(GameObject* go);
    // A deep copy of the tree; the root gets the pose when one is given (world space).
    GameObject* Clone(const GameObject* original, class Transform* parent, bool worldPositionStays,
                      const struct Vector3* position, const struct Quaternion* rotation);
    void ForEachGameObject(const std::function<bool(GameObject*)>& visit, bool includeInactive) const;
    // The components of a kind looked for every frame (cameras, event
    // systems), as ForEachGameObject would meet them: live, on objects that
    // are not templates, in its order; on active objects only unless
    // includeInactive. The first look-up of a kind walks every object once;
    // from then on the world lists the kind's components as they are attached,
    // so a look-up reads a short list instead of every object's components.
    std::vector<Component*> ComponentsOfKind(const TypeInfo& kind, bool includeInactive);
    // From GameObject::Attach: lists a component of a kind looked for.
    void Listed(Component* c) {
        if (!kindLists_.empty()) AddToKindLists(c);
    }

    // ---- lifecycle ----
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueStart(Behaviour* b);
    // Awake / OnEnable / OnDisable as the object's active state changes.
    void Activate(GameObject* root);
    void Deactivate(GameObject* root);
    // Changes whenever an object's active state in the hierarchy may have, so
    // a reader that saw the same value needs to check none.
    uint32_t activitySerial() const { return activitySerial_; }
    // Changes whenever an object's layer or component list may have.
    uint32_t objectsSerial() const { return objectsSerial_; }
    void ObjectChanged() { ++objectsSerial_; }
    void AwakeAndEnable(Component* c);
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);

    // ---- routines ----
    Coroutine StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(const Coroutine& c);
    void StopRoutinesOf(const Behaviour* owner);

    // ---- scenes ----
    Scene* FindScene(std::string_view name) const;
    Scene* activeScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    const std::vector<Scene*>& loadedScenes() const { return loadedOrder_; }
    Scene* dontDestroyScene() const { return dontDestroy_; }
    void LoadSceneNow(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> QueueLoad(const std::string& name, LoadSceneMode mode, bool async);
    std::shared_ptr<AsyncOperation> QueueUnload(Scene* scene);
    int AddCallback(std::function<void(Scene&, LoadSceneMode)> loaded, std::function<void(Scene&)> unloaded,
                    std::function<void(Scene*, Scene*)> activeChanged);
    void RemoveCallback(int id);

    // ---- frame loop ----
    void RunFrame(float unscaledDelta);
    int AddHook(int phase, std::function<void()> hook, int order);
    void RemoveHook(int id);
    void RequestQuit();

    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f;
        double time = 0, unscaledTime = 0, fixedTime = 0, realTime = 0;
        int frameCount = 0;
        float timeScale = 1.0f, maximumDeltaTime = 1.0f / 3.0f;
        bool inFixedStep = false;
        bool inFrame = false;
        bool realClock = false;
        double fixedAccumulator = 0;
        int targetFrameRate = 60;
        bool quitRequested = false;
        bool quitDelivered = false;
    };
    Clock clock;

    int NextInstanceId() { return ++lastInstanceId_; }

private:
    static World& Create();
    static World* current_; // the world Reset made last (owned where it was made); null while none

    struct Hook {
        int id, phase, order;
        std::function<void()> fn;
    };
    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };
    struct PendingScene {
        std::string name;
        LoadSceneMode mode;
        bool unload;
        Scene* scene; // for unloads
        std::shared_ptr<AsyncOperation> op;
        int stage = 0; // 0 queued, 1 built (done next frame)
    };
    struct SceneCallback {
        int id;
        std::function<void(Scene&, LoadSceneMode)> loaded;
        std::function<void(Scene&)> unloaded;
        std::function<void(Scene*, Scene*)> activeChanged;
    };

    void RunHooks(int phase);
    void RunStarts();
    // The frame callbacks by their bit in Behaviour::lacks_.
    enum FrameCallback { kFixedUpdate, kUpdate, kLateUpdate, kFrameCallbacks };
    template <class Fn>
    void ForEachBehaviour(const char* callback, FrameCallback which, Fn&& fn);
    void StepRoutine(const std::shared_ptr<CoroutineState>& state);
    // Resumes until the routine waits (false) or is to finish (true).
    bool ResumeUntilWait(const std::shared_ptr<CoroutineState>& self);
    void FinishRoutine(const std::shared_ptr<CoroutineState>& state);
    void ResumeRoutines(WaitKind kind);
    void ResumeFrameRoutines();
    void ProcessDestroys(bool all);
    void ProcessSceneQueue();
    void UnloadSceneNow(Scene* scene);
    Scene* BuildScene(const std::string& name, LoadSceneMode mode);
    void DeliverQuit();
    void DestroyTree(GameObject* go);
    bool Owns(const GameObject* go) const;
    void Forget(GameObject* go);
    void WakeComponents(GameObject* go);
    void DestroyComponent(Component* c);
    void CompactBehaviours();
    // Puts the behaviour on the list of each frame callback it has not been found to lack.
    void ListForFrames(Behaviour* b);
    void AddToKindLists(Component* c);

    struct KindList {
        const TypeInfo* kind;
        std::vector<Ref<Component>> components; // attach order; a destroyed one reads null
    };
    std::vector<KindList> kindLists_;
    // Which lists a component type goes to, remembered per type (bit k: list
    // k): walking a type's bases at every attachment costs more than the
    // look-ups save. Forgotten whenever a list is added.
    struct KindMemo {
        const TypeInfo* type = nullptr;
        uint32_t lists = 0;
    };
    std::array<KindMemo, 32> kindMemo_{};

    // In no order: each object knows its place, so none is a map node of its own.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_; // every scene ever made this run
    std::vector<Scene*> loadedOrder_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    Scene* dontDestroy_ = nullptr;
    std::vector<GameObject*> templates_;

    std::vector<Behaviour*> behaviours_; // creation order; null = removed
    int removedBehaviours_ = 0;
    // Per frame callback, the slots in behaviours_ still to visit, in creation
    // order: a behaviour found to lack the callback leaves its list, so the
    // pass does not read it again. Rebuilt when behaviours_ is compacted.
    std::vector<int> frameLists_[kFrameCallbacks];
    std::vector<Ref<Behaviour>> startQueue_;

    std::vector<std::shared_ptr<CoroutineState>> routines_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingScene> sceneQueue_;
    std::vector<SceneCallback> sceneCallbacks_;
    std::vector<Hook> hooks_;
    int lastHookId_ = 0;
    int lastInstanceId_ = 0;
    int lastSceneHandle_ = 0;
    bool tearingDown_ = false;
    int cloning_ = 0; // no callbacks while a copy is being assembled
    uint32_t activitySerial_ = 0;
    uint32_t objectsSerial_ = 0;
    void TearDown();
};

} // namespace engine
