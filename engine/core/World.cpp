/*
 * Owns the game objects and scenes and runs their lives: creation, activation, coroutines, scene
 * loading, destruction and the frame loop that orders them. The lists of behaviours, roots and
 * templates hold raw pointers into objects_, so destruction goes through DestroyTree or
 * DestroyComponent, which take an object off those lists before its memory goes. Many steps call
 * user code that may create, destroy or disable things, so they walk snapshots of handles and
 * check state again after each callback. Starts, scene changes and destroys requested during a
 * frame are queued, and RunFrame serves them at set points.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"

namespace engine {

namespace {

// Holds the one world that Create and Reset manage; null before the first Create and while Reset
// swaps worlds.
std::unique_ptr<World>& Slot() {
    static std::unique_ptr<World> world;
    return world;
}

// A scene's roots are kept in instance-id order: where the object is, or goes.
std::vector<GameObject*>::iterator RootPlace(std::vector<GameObject*>& roots, const GameObject* go) {
    return std::lower_bound(roots.begin(), roots.end(), go, [](const GameObject* a, const GameObject* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
}

// Kept outside the World object, so the hooks survive each Reset and run again at the next one.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

template <class Fn>
void Guarded(const Component* c, const char* callback, Fn&& fn) {
    // An exception is logged as "Type.callback" and stops here, so one failing component does not
    // keep the others from their callbacks.
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(c->GetTypeName() + "." + callback, e.what());
    } catch (...) {
        Debug::LogException(c->GetTypeName() + "." + callback, "unknown error");
    }
}

// A frame hook held through a shared pointer, so the copy each frame takes
// is a reference count, not an allocation.
struct SharedHook {
    std::shared_ptr<std::function<void()>> fn;
    void operator()() const { (*fn)(); }
};

// Runs fn; an exception of any kind is logged under `where` and goes no further.
template <class Fn>
bool Shielded(std::string_view where, Fn&& fn) {
    // The result lets a caller react to a failure: ResumeFrameRoutines ends a routine whose
    // condition threw.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(where, e.what());
    } catch (...) {
        Debug::LogException(where, "unknown error");
    }
    return false;
}

// Lists parents before their children. Activation depends on this to work out a parent's state
// first, and DestroyTree walks the list backwards to free children first.
void PreOrder(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) PreOrder(child->gameObject(), out);
}

class MapRemap final : public ObjectRemap {
public:
    std::map<const Object*, Object*> map;
    // Null means that the object lies outside the copied tree and has no copy.
    Object* Find(const Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }
};

} // namespace

World* World::current_ = nullptr;

// Returns the existing world if there is one; only the first call, or one made when the slot is
// empty, builds it.
World& World::Create() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<World>();
    current_ = slot.get();
    return *slot;
}

// The order matters: callbacks run in TearDown while current_ still points to the old world, then
// the world is freed, and the hooks run with no world in place. The new one is made last, so it
// starts after the hooks have cleared their state.
void World::Reset() {
    auto& slot = Slot();
    if (slot) slot->TearDown();
    current_ = nullptr;
    slot.reset();
    for (auto& hook : ResetHooks()) hook();
    slot = std::make_unique<World>();
    current_ = slot.get();
}

void World::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

// Starts with an empty active scene, so new objects have somewhere to go. The DontDestroyOnLoad
// scene is left out of loadedOrder_, which keeps it out of reach of FindScene and of the unloading
// done by a Single load.
World::World() {
    auto untitled = std::make_unique<Scene>(++lastSceneHandle_, "Untitled");
    untitled->loaded_ = true;
    activeScene_ = untitled.get();
    loadedOrder_.push_back(untitled.get());
    scenes_.push_back(std::move(untitled));
    auto keep = std::make_unique<Scene>(++lastSceneHandle_, "DontDestroyOnLoad");
    keep->loaded_ = true;
    dontDestroy_ = keep.get();
    scenes_.push_back(std::move(keep));
}

World::~World() {
    if (current_ == this) current_ = nullptr;
    // Memory only: TearDown ran the callbacks. Components must not call back.
    behaviours_.clear();
    for (auto& list : frameLists_) list.clear();
    routines_.clear();
    // From the back: the objects left at the end of the run go about newest first, as they always did.
    while (!objects_.empty()) objects_.pop_back();
}

// Destroys the objects with their callbacks while the world still works. The flag makes
// StartRoutine refuse new routines from here on.
void World::TearDown() {
    tearingDown_ = true;
    for (auto& r : routines_) r->stopRequested = true;
    // OnDestroy callbacks may create new objects, so the sweep repeats. The limit of eight passes
    // ends it even if callbacks keep creating; what is left is freed by the destructor without
    // callbacks.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (Scene* s : loadedOrder_)
            for (GameObject* go : s->roots_) roots.emplace_back(go);
        for (GameObject* go : dontDestroy_->roots_) roots.emplace_back(go);
        for (GameObject* go : templates_) roots.emplace_back(go);
        // Destroying one tree may take another listed root with it, and the handle then tests
        // false.
        for (auto& r : roots)
            if (r) DestroyTree(r.get());
        templates_.clear();
    }
    // A frame that is being executed cannot be destroyed, so a running routine is skipped here.
    for (auto& r : routines_)
        if (r->handle && !r->running) {
            r->handle.destroy();
            r->handle = {};
        }
    routines_.clear();
}

// ---- objects ----

Scene* World::SceneForNewObjects() {
    // A scene under construction comes first, so objects made by its builder land in it even when
    // an additive load leaves another scene active. With neither scene at hand, a fresh "Untitled"
    // is made and becomes active.
    if (buildingScene_) return buildingScene_;
    if (activeScene_) return activeScene_;
    auto untitled = std::make_unique<Scene>(++lastSceneHandle_, "Untitled");
    untitled->loaded_ = true;
    activeScene_ = untitled.get();
    loadedOrder_.push_back(untitled.get());
    scenes_.push_back(std::move(untitled));
    return activeScene_;
}

GameObject* World::CreateGameObject(std::string name, bool isTemplate) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), isTemplate));
    GameObject* go = owned.get();
    // worldIndex_ must match the object's place in objects_; Owns and Forget find it by this
    // number.
    go->worldIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
    // The Transform is attached before anything else, since the code here takes transform_ to be
    // present on a live object.
    go->transform_ = static_cast<Transform*>(go->Attach(std::make_unique<Transform>()));
    if (isTemplate) {
        templates_.push_back(go);
    } else {
        // A new object starts out as a root. Whoever gives it a parent must take it off the root
        // list, as Clone does.
        go->scene_ = SceneForNewObjects();
        AddRoot(go);
    }
    return go;
}

void World::AddRoot(GameObject* go) {
    if (go->isTemplate_) {
        // Only root templates are listed; a child belongs to its parent's tree.
        if (std::find(templates_.begin(), templates_.end(), go) == templates_.end()) templates_.push_back(go);
        return;
    }
    if (!go->scene_) go->scene_ = SceneForNewObjects();
    auto& roots = go->scene_->roots_;
    auto at = RootPlace(roots, go);
    // Adding a root twice leaves one entry: the search lands on the object itself, and nothing is
    // inserted.
    if (at == roots.end() || *at != go) roots.insert(at, go);
}

void World::RemoveRoot(GameObject* go) {
    if (go->isTemplate_) {
        templates_.erase(std::remove(templates_.begin(), templates_.end(), go), templates_.end());
        return;
    }
    // Searches the list of the object's current scene, so this has to run before scene_ is
    // changed. An object that is not listed is left alone.
    if (!go->scene_) return;
    auto& roots = go->scene_->roots_;
    auto at = RootPlace(roots, go);
    if (at != roots.end() && *at == go) roots.erase(at);
}

// Sets the scene pointers of the whole tree and nothing else; the caller updates the root lists
// before and after.
void World::MoveToScene(GameObject* go, Scene* scene) {
    if (go->scene_ == scene) return; // a tree is always in its root's scene
    std::vector<GameObject*> tree;
    PreOrder(go, tree);
    for (GameObject* g : tree) g->scene_ = scene;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (go->isTemplate_) return;
    // Scenes are kept per tree, so a call on a child moves its whole tree, from the root down.
    GameObject* root = go->transform()->root()->gameObject();
    if (root->scene_ == dontDestroy_) return;
    // Off the old list, then the new scene, then onto the new list: both root calls use scene_ to
    // choose the list.
    RemoveRoot(root);
    MoveToScene(root, dontDestroy_);
    AddRoot(root);
}

// Visits depth first, a parent before its children and siblings in order, scene by scene in load
// order with DontDestroyOnLoad last. When visit returns false, the whole walk ends, not just the
// current branch.
void World::ForEachGameObject(const std::function<bool(GameObject*)>& visit, bool includeInactive) const {
    std::vector<Scene*> order = loadedOrder_;
    order.push_back(dontDestroy_);
    std::vector<GameObject*> stack;
    for (Scene* scene : order) {
        // A copy, so roots that a visitor creates do not disturb the loop.
        std::vector<GameObject*> roots = scene->roots_;
        for (GameObject* root : roots) {
            stack.assign(1, root);
            while (!stack.empty()) {
                GameObject* go = stack.back();
                stack.pop_back();
                // Skipping an inactive object skips its subtree too, which loses nothing because
                // no object below it can be active in the hierarchy.
                if (!includeInactive && !go->activeInHierarchy_) continue;
                if (!visit(go)) return;
                const auto& children = go->transform()->children();
                // Pushed in reverse, so the first child is on top of the stack and visited first.
                for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
            }
        }
    }
}

// ---- kinds looked for every frame ----

void World::AddToKindLists(Component* c) {
    const TypeInfo* type = &c->GetType();
    // A small cache from type to the lists its components belong in. The shift drops low address
    // bits that alignment makes alike; two types that share an entry simply overwrite each other
    // and are worked out again.
    KindMemo& memo = kindMemo_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kindMemo_.size()];
    if (memo.type != type) {
        memo.type = type;
        memo.lists = 0;
        // Bit k stands for kindLists_[k], which is why there can be no more than 32 lists.
        for (size_t k = 0; k < kindLists_.size(); ++k)
            if (type->IsA(*kindLists_[k].kind)) memo.lists |= uint32_t{1} << k;
    }
    // Visits the set bits from the lowest up. For binary 1010 it takes list 1, clears that bit to
    // leave 1000, takes list 3 and stops at zero.
    for (uint32_t lists = memo.lists; lists; lists &= lists - 1)
        kindLists_[static_cast<size_t>(std::countr_zero(lists))].components.emplace_back(c);
}

std::vector<Component*> World::ComponentsOfKind(const TypeInfo& kind, bool includeInactive) {
    // The first request for a kind scans the objects and makes a list; AddToKindLists adds later
    // components to it. The result comes in the order in which ForEachGameObject would meet the
    // components, whatever order the list has.
    auto list = std::find_if(kindLists_.begin(), kindLists_.end(), [&](const KindList& l) { return l.kind == &kind; });
    if (list == kindLists_.end()) {
        if (kindLists_.size() == 32) { // no bit left for it: walked for
            std::vector<Component*> out;
            ForEachGameObject(
                [&](GameObject* go) {
                    for (const auto& c : go->components_)
                        if (c->GetType().IsA(kind)) out.push_back(c.get());
                    return true;
                },
                includeInactive);
            return out;
        }
        kindLists_.push_back({&kind, {}});
        // The cached masks were worked out without the new kind and lack its bit, so they are all
        // thrown away.
        kindMemo_ = {};
        list = std::prev(kindLists_.end());
        for (const auto& go : objects_)
            if (!go->isTemplate_)
                for (const auto& c : go->components_)
                    if (c->GetType().IsA(kind)) list->components.emplace_back(c.get());
    }
    // Handles of destroyed components stay in the list until the next request drops them here.
    std::erase_if(list->components, [](const Ref<Component>& c) { return !c; });

    // Where the walk meets each: its scene, its root, the child index at each
    // level below (plus one, so an object sorts before its children), then the
    // component's place on its object.
    std::vector<Scene*> order = loadedOrder_;
    order.push_back(dontDestroy_);
    struct Met {
        std::vector<size_t> key;
        Component* component;
    };
    std::vector<Met> met;
    for (const Ref<Component>& ref : list->components) {
        Component* c = ref.get();
        GameObject* go = c->gameObject_;
        if (!go || go->isTemplate_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        // Built from the component upwards and reversed at the end. Component 3 on the second
        // child of the third root in the first scene pushes 3, 0, 2, 3, 0 and ends as 0, 3, 2, 0,
        // 3. Component 1 on that root is 0, 3, 0, 1 and sorts before it.
        std::vector<size_t> key;
        const auto& comps = go->components_;
        size_t at = 0;
        while (at < comps.size() && comps[at].get() != c) ++at;
        if (at == comps.size()) continue;
        key.push_back(at);
        // Ends the path of objects. Child places start at 1, so this zero puts an object's own
        // components before those of its children.
        key.push_back(0);
        GameObject* root = go;
        bool linked = true;
        while (Transform* parent = root->transform_->parent()) {
            const auto& children = parent->children();
            const auto it = std::find(children.begin(), children.end(), root->transform_);
            if (it == children.end()) {
                linked = false;
                break;
            }
            key.push_back(static_cast<size_t>(it - children.begin()) + 1);
            root = parent->gameObject();
        }
        if (!linked || !root->scene_) continue;
        const auto scene = std::find(order.begin(), order.end(), root->scene_);
        if (scene == order.end()) continue;
        auto& roots = root->scene_->roots_;
        const auto place = RootPlace(roots, root);
        // DestroyTree takes a root off its list before it runs callbacks, so a tree being
        // destroyed is left out here, as it would be in the walk.
        if (place == roots.end() || *place != root) continue;
        key.push_back(static_cast<size_t>(place - roots.begin()) + 1);
        key.push_back(static_cast<size_t>(scene - order.begin()));
        std::reverse(key.begin(), key.end());
        met.push_back({std::move(key), c});
    }
    std::sort(met.begin(), met.end(), [](const Met& a, const Met& b) { return a.key < b.key; });
    std::vector<Component*> out;
    out.reserve(met.size());
    for (const Met& m : met) out.push_back(m.component);
    return out;
}

// ---- lifecycle ----

void World::RegisterBehaviour(Behaviour* b) {
    // slot_ is the index into behaviours_, and a negative value means not registered; registering
    // twice does nothing.
    if (b->slot_ >= 0) return;
    b->slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    ListForFrames(b);
}

void World::UnregisterBehaviour(Behaviour* b) {
    if (b->slot_ < 0) return;
    // Leaves a hole instead of erasing, since frameLists_ and passes under way refer to behaviours
    // by slot. CompactBehaviours closes the holes later.
    behaviours_[b->slot_] = nullptr;
    b->slot_ = -1;
    ++removedBehaviours_;
}

void World::CompactBehaviours() {
    // Compacts only when there are at least 64 holes and they make up a quarter of the list. With
    // 300 slots, 70 holes are left (280 is below 300) and 80 are closed (320).
    if (removedBehaviours_ < 64 || removedBehaviours_ * 4 < static_cast<int>(behaviours_.size())) return;
    size_t out = 0;
    for (Behaviour* b : behaviours_)
        if (b) {
            // Filled in place from the front; out never passes the element being read, so nothing
            // unread is overwritten.
            b->slot_ = static_cast<int>(out);
            behaviours_[out++] = b;
        }
    behaviours_.resize(out);
    removedBehaviours_ = 0;
    // The slots moved.
    for (auto& list : frameLists_) list.clear();
    for (Behaviour* b : behaviours_) ListForFrames(b);
}

void World::ListForFrames(Behaviour* b) {
    // A set bit w in lacks_ keeps the behaviour off list w, so callbacks it does not have cost
    // nothing per frame.
    for (int w = 0; w < kFrameCallbacks; ++w)
        if (!(b->lacks_ & (1u << w))) frameLists_[w].push_back(b->slot_);
}

void World::QueueStart(Behaviour* b) {
    // The flags keep a behaviour from being queued twice or started again. The queue holds
    // handles, because the behaviour may be destroyed before RunStarts gets to it.
    if (b->started_ || b->startQueued_ || !b->frameCallbacks_) return;
    b->startQueued_ = true;
    startQueue_.emplace_back(b);
}

void World::AwakeAndEnable(Component* c) {
    // While a clone is being built nothing wakes, since its references still point into the
    // original; Clone wakes the copies itself at the end.
    if (cloning_ > 0 || c->gameObject_->isTemplate_) return;
    CallbackGuard guard(c);
    if (!c->awoken_) {
        // Set before the call, so an activation that happens inside Awake does not run Awake
        // again.
        c->awoken_ = true;
        Guarded(c, "Awake", [&] { c->Awake(); });
    }
    // Awake may have destroyed the component or deactivated its object, and either one cancels
    // OnEnable.
    if (guard.destroyed() || c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
    if (auto* b = c->AsBehaviour(); b && b->enabled_) EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour* b) {
    if (b->enableCalled_ || b->destroyed_) return;
    // enableCalled_ pairs OnEnable with OnDisable. Set before the callback, it lets a behaviour
    // that disables itself in OnEnable get its OnDisable.
    b->enableCalled_ = true;
    CallbackGuard guard(b);
    Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    // Only a behaviour that is still alive and enabled after OnEnable is queued for Start.
    if (!guard.destroyed() && b->enableCalled_) QueueStart(b);
}

void World::DisableBehaviour(Behaviour* b) {
    if (!b->enableCalled_) return;
    // Cleared first, so a second disable from inside OnDisable returns at the check above.
    b->enableCalled_ = false;
    Guarded(b, "OnDisable", [&] { b->OnDisable(); });
}

// Creation and enable steps of an active object's components; callbacks may
// remove components or deactivate the object as they go.
void World::WakeComponents(GameObject* go) {
    // A component attached by one of these callbacks is not in the snapshot, so this loop does not
    // wake it.
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& c : comps)
        if (c && go->activeInHierarchy_) AwakeAndEnable(c.get());
}

// Works in two stages: the flags of the whole tree are brought up to date first, and callbacks run
// after that. A callback that looks at another object in the tree therefore sees its final state.
void World::Activate(GameObject* root) {
    if (cloning_ > 0 || root->isTemplate_) return;
    ++activitySerial_;
    std::vector<GameObject*> tree;
    PreOrder(root, tree);
    std::vector<Ref<GameObject>> changed;
    for (GameObject* go : tree) {
        Transform* parent = go->transform()->parent();
        // Active means switched on itself and below an active parent. The parent's flag is already
        // up to date because the tree lists parents first.
        bool now = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
        if (now && !go->activeInHierarchy_) changed.emplace_back(go);
        go->activeInHierarchy_ = now;
    }
    for (auto& ref : changed) {
        GameObject* go = ref.get();
        // A callback of an earlier object may have destroyed this one or switched it off again.
        if (!go || !go->activeInHierarchy_) continue;
        WakeComponents(go);
    }
}

// Mirrors Activate with one difference: during cloning the flags still change and only the
// callbacks are left out.
void World::Deactivate(GameObject* root) {
    if (root->isTemplate_) return;
    ++activitySerial_;
    std::vector<GameObject*> tree;
    PreOrder(root, tree);
    std::vector<Ref<GameObject>> changed;
    for (GameObject* go : tree) {
        Transform* parent = go->transform()->parent();
        bool now = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
        if (!now && go->activeInHierarchy_) changed.emplace_back(go);
        go->activeInHierarchy_ = now;
    }
    if (cloning_ > 0) return;
    for (auto& ref : changed) {
        GameObject* go = ref.get();
        if (!go) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : go->components_) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (auto* b = c ? c->AsBehaviour() : nullptr) {
                // Routines stop before OnDisable runs, and also for behaviours that were not
                // enabled: switching off the object ends the routines on it.
                StopRoutinesOf(b);
                DisableBehaviour(b);
            }
    }
}

void World::UpdateActiveState(GameObject* go) {
    Transform* parent = go->transform()->parent();
    bool now = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // No change in the effective state means no work, as when an object is switched on below a
    // parent that is still inactive.
    if (now == go->activeInHierarchy_) return;
    if (now)
        Activate(go);
    else
        Deactivate(go);
}

// ---- destruction ----

void World::DestroyObject(Object* object, float delay) {
    if (!object || object->pendingDestroy_) return;
    // Only an immediate request marks the object, so one with a delay can still be overtaken by a
    // sooner request. The later queue entry then finds its handle empty.
    if (delay <= 0.0f) object->pendingDestroy_ = true;
    // Stores an absolute time: a delay of 2 asked for at time 10 falls due at 12. Even without a
    // delay, the object lives until the next ProcessDestroys.
    destroyQueue_.push_back({Ref<Object>(object), clock.time + std::max(0.0f, delay)});
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyTree(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponent(c);
}

void World::ProcessDestroys(bool all) {
    if (destroyQueue_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // Splits the queue before any callback runs. Destroys requested by OnDestroy go into the fresh
    // queue and wait for the next call, so they cannot disturb the loop below. With all set, the
    // due times are ignored.
    for (auto& p : destroyQueue_) (all || p.at <= clock.time ? due : later).push_back(std::move(p));
    destroyQueue_ = std::move(later);
    for (auto& p : due)
        if (Object* o = p.object.get()) DestroyNow(o);
}

// Destroys a tree in fixed stages: mark it, detach it, run the OnDisable callbacks, then the
// OnDestroy callbacks, and only then mark everything dead and free it. Objects thus remain usable
// to each other while the callbacks run.
void World::DestroyTree(GameObject* root) {
    if (!root || root->isDead()) return;
    if (!Owns(root)) return;
    // A callback may ask to destroy the same tree or a part of it; the mark turns that into a
    // no-op.
    if (root->destroying_) return;

    std::vector<GameObject*> tree;
    PreOrder(root, tree);
    for (GameObject* go : tree) go->destroying_ = true;

    // Detached before the callbacks, so walks from the scene or the parent no longer reach the
    // tree.
    Transform* parent = root->transform()->parent();
    if (parent) {
        parent->UnlinkChild(root->transform());
    } else if (root->isTemplate_) {
        templates_.erase(std::remove(templates_.begin(), templates_.end(), root), templates_.end());
    } else {
        RemoveRoot(root);
    }

    if (!root->isTemplate_) {
        // Callbacks may add or destroy components: walk handles, not the live lists.
        auto snapshot = [&] {
            std::vector<Ref<Component>> comps;
            for (GameObject* go : tree)
                for (auto& c : go->components_) comps.emplace_back(c.get());
            return comps;
        };
        // Every behaviour in the snapshot is disabled before the first OnDestroy of the loop
        // below.
        for (auto& ref : snapshot())
            if (auto* b = ref ? ref->AsBehaviour() : nullptr) {
                StopRoutinesOf(b);
                if (b->enableCalled_) DisableBehaviour(b);
            }
        // A new snapshot picks up the components that the OnDisable callbacks added.
        for (auto& ref : snapshot()) {
            Component* c = ref.get();
            // A component that was never awoken gets no OnDestroy, and one already destroyed gets
            // no second.
            if (!c || !c->awoken_ || c->destroyed_) continue;
            if (auto* b = c->AsBehaviour(); b && b->enableCalled_) DisableBehaviour(b); // added late
            // The OnDisable call just above may have removed the component.
            if (!ref) continue;
            c->destroyed_ = true;
            Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }

    // Callbacks may have added children; they go too.
    tree.clear();
    PreOrder(root, tree);
    // The whole tree is marked dead and taken off the behaviour list before any memory is freed,
    // so handles into it read as empty by then.
    for (GameObject* go : tree) {
        for (auto& c : go->components_) {
            c->destroyed_ = true;
            if (auto* b = c->AsBehaviour()) {
                StopRoutinesOf(b);
                UnregisterBehaviour(b);
            }
            c->MarkDead();
        }
        go->MarkDead();
    }
    // Backwards through the pre-order list, so children are freed before their parents.
    for (auto rit = tree.rbegin(); rit != tree.rend(); ++rit) {
        (*rit)->transform()->children_.reset();
        Forget(*rit);
    }
}

bool World::Owns(const GameObject* go) const {
    const int at = go->worldIndex_;
    // The index alone is not enough, since slots are reused; the pointer found there must be this
    // object.
    return at >= 0 && at < static_cast<int>(objects_.size()) && objects_[at].get() == go;
}

void World::Forget(GameObject* go) {
    if (!Owns(go)) return;
    const int at = go->worldIndex_;
    std::unique_ptr<GameObject> doomed = std::move(objects_[at]);
    // Fills the gap with the last object instead of shifting the rest: removing index 2 of 5 moves
    // the object at 4 to 2, and its worldIndex_ has to follow.
    if (at + 1 != static_cast<int>(objects_.size())) {
        objects_[at] = std::move(objects_.back());
        objects_[at]->worldIndex_ = at;
    }
    objects_.pop_back();
    // Still valid memory, because doomed frees the object only when this function returns.
    go->worldIndex_ = -1;
}

void World::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (!go || c->destroyed_) return;
    // The Transform lives as long as its object, since the hierarchy hangs on it.
    if (c == go->transform_) {
        Debug::LogError("Can't destroy the Transform of '" + go->name + "'. Destroy the game object to remove it.");
        return;
    }
    std::string blocker;
    if (!go->CanRemoveComponent(c, &blocker)) {
        Debug::LogError("Can't remove " + c->GetTypeName() + " because " + blocker + " depends on it");
        return;
    }
    // OnDisable or OnDestroy may destroy the whole object. The handle shows this, and neither c
    // nor go may be touched after that.
    Ref<Component> alive(c);
    // Set before the callbacks, so a second destroy of this component from within them returns
    // early.
    c->destroyed_ = true;
    if (auto* b = c->AsBehaviour()) {
        StopRoutinesOf(b);
        if (b->enableCalled_) DisableBehaviour(b);
    }
    if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    if (!alive) return;
    if (auto* b = c->AsBehaviour()) {
        // Stopped again, because OnDisable or OnDestroy may have started new routines.
        StopRoutinesOf(b);
        UnregisterBehaviour(b);
    }
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // Taken out of the list before it is freed, so the component's destructor sees a list
            // that no longer contains it. The iterator is invalid after erase, hence the break.
            std::unique_ptr<Component> doomed = std::move(*it);
            comps.erase(it);
            ++objectsSerial_;
            doomed->MarkDead();
            break;
        }
}

// ---- instancing ----

GameObject* World::Clone(const GameObject* original, Transform* parent, bool worldPositionStays,
                         const Vector3* position, const Quaternion* rotation) {
    if (!original || original->isDead()) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    MapRemap remap;
    std::vector<GameObject*> copies;
    // Holds back Awake and OnEnable until the copy is complete. It is a count, so a clone made
    // while another is being built does not release the outer one too early.
    ++cloning_;
    // Copies one object with its components, then its children. Each pair of original and copy
    // goes into remap, which is applied only once the whole tree exists.
    std::function<GameObject*(const GameObject*)> copyNode = [&](const GameObject* src) -> GameObject* {
        GameObject* copy = CreateGameObject(src->name, false);
        copies.push_back(copy);
        copy->tag = src->tag;
        copy->layer_ = src->layer_;
        ++objectsSerial_;
        copy->isStatic = src->isStatic;
        copy->activeSelf_ = src->activeSelf_;
        Transform* t = copy->transform_;
        TransformStore& store = TransformStore::Instance();
        // The local pose is copied straight between store slots, bypassing the setters; the
        // MarkDirty call further down makes up for that.
        store.localPosition(t->slot_) = store.localPosition(src->transform_->slot_);
        store.localRotation(t->slot_) = store.localRotation(src->transform_->slot_);
        store.localScale(t->slot_) = store.localScale(src->transform_->slot_);
        remap.map[src] = copy;
        remap.map[src->transform_] = t;
        for (const auto& c : src->components_) {
            // CreateGameObject has already given the copy a Transform, and a second one must not
            // be added.
            if (c.get() == src->transform_) continue;
            std::unique_ptr<Component> dup = CloneComponent(*c);
            if (!dup) {
                Debug::LogWarning(c->GetTypeName() + " on '" + src->name +
                                  "' cannot be copied; the copy goes without it");
                continue;
            }
            remap.map[c.get()] = copy->Attach(std::move(dup));
        }
        for (Transform* child : src->transform_->children()) {
            GameObject* childCopy = copyNode(child->gameObject());
            // The child's copy was created as a root of its own, so it leaves that list before it
            // is linked below its new parent.
            RemoveRoot(childCopy);
            t->LinkChild(childCopy->transform_);
        }
        return copy;
    };
    GameObject* root = copyNode(original);
    root->name = original->name + "(Clone)";
    if (parent) root->transform_->SetParent(parent, worldPositionStays);
    // Applied after the parent is set, so a given position or rotation wins over whatever
    // SetParent left.
    if (position) root->transform_->SetPosition(*position);
    if (rotation) root->transform_->SetRotation(*rotation);
    TransformStore::Instance().MarkDirty(root->transform_->slot_, true);
    // Only now, because a component may refer to an object that was copied after it.
    for (GameObject* go : copies)
        for (auto& c : go->components_) c->RemapReferences(remap);
    // Active states from the new place in the hierarchy.
    ++activitySerial_;
    // Each copy is listed before its children, so a parent's flag is final when its children read
    // it.
    for (GameObject* go : copies) {
        Transform* p = go->transform_->parent();
        go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    --cloning_;
    // Callbacks run from here on, with cloning_ already lowered; otherwise AwakeAndEnable would
    // return at once. The handles cover copies destroyed by an earlier copy's Awake.
    std::vector<Ref<GameObject>> live(copies.begin(), copies.end());
    Ref<GameObject> rootRef(root);
    for (auto& ref : live) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy_) continue;
        WakeComponents(go);
    }
    // Null if a callback destroyed the new object, so a caller can get null even from a valid
    // original.
    return rootRef.get();
}

// ---- routines ----

Coroutine World::StartRoutine(Behaviour* owner, Routine routine) {
    // Nothing to run gives an empty Coroutine without an error.
    if (!owner || !routine.valid()) return {};
    GameObject* go = owner->gameObject();
    if (!go || !go->activeInHierarchy() || go->isTemplate() || tearingDown_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + (go ? go->name : std::string()) +
                        "' is inactive!");
        return {};
    }
    auto state = std::make_shared<CoroutineState>();
    // The state takes over the coroutine frame from the Routine; FinishRoutine or TearDown
    // destroys it.
    state->handle = routine.release();
    state->owner = Ref<Behaviour>(owner);
    // Listed before the first step, so that StopRoutinesOf finds the routine even if the routine
    // disables its owner in that step.
    routines_.push_back(state);
    // The body runs right away up to its first wait, not in the next frame.
    StepRoutine(state);
    return Coroutine(state);
}

void World::StepRoutine(const std::shared_ptr<CoroutineState>& state) {
    // A routine is stepped by one caller at a time: a nested routine that ends
    // inside this step leaves its waiter to this loop, and a stop asked for
    // during the step is carried out here once the frame is no longer read.
    if (state->done || state->running) return;
    std::shared_ptr<CoroutineState> self = state; // the caller's pointer may be dropped during the step
    self->running = true;
    bool finished = ResumeUntilWait(self);
    // Cleared before finishing, because FinishRoutine only notes a stop request while the routine
    // is marked as running.
    self->running = false;
    if (finished) FinishRoutine(self);
}

bool World::ResumeUntilWait(const std::shared_ptr<CoroutineState>& self) {
    // Returns true when the routine is over and false when it has to wait. The loop lets it go
    // straight on when a child routine it waits for has already finished.
    CoroutineState& state = *self;
    for (;;) {
        // A routine ends with its owner: an empty owner handle counts as a stop request.
        if (state.stopRequested || !state.owner) return true;
        auto& promise = state.handle.promise();
        state.handle.resume();
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& e) {
                Debug::LogException("Routine on '" + (state.owner ? state.owner->GetName() : std::string()) + "'",
                                    e.what());
            } catch (...) {
                Debug::LogException("Routine", "unknown error");
            }
            return true;
        }
        if (state.stopRequested || state.handle.done()) return true;
        Wait& wait = promise.wait;
        // Notes the frame of the yield, so ResumeFrameRoutines does not resume the routine in that
        // same frame.
        wait.frame = clock.frameCount;
        switch (wait.kind) {
        case WaitKind::Seconds:
            // The wait arrives as a duration and becomes a point in time: 2 seconds yielded at
            // time 10 end at 12.
            wait.until += clock.time;
            break;
        case WaitKind::RealSeconds:
            wait.until += clock.realTime;
            break;
        case WaitKind::Child: {
            std::shared_ptr<CoroutineState> child = wait.child;
            // A routine yielded directly is started here as a child; otherwise wait.child is one
            // that was started earlier and is only waited for.
            if (promise.pendingChild) {
                child = std::make_shared<CoroutineState>();
                child->handle = std::exchange(promise.pendingChild, {});
                // The child shares the owner, so stopping the owner's routines stops both.
                child->owner = state.owner;
                routines_.push_back(child);
                wait.child = child;
                // Listed as a waiter before the child's first step. If the child ends in that
                // step, its attempt to step this routine returns at once because running is set,
                // and the check of child->done below lets the loop go on.
                child->waiters.push_back(self);
                StepRoutine(child);
            } else if (child && !child->done) {
                child->waiters.push_back(self);
            }
            // The child's step may have stopped this routine, for instance by disabling the owner.
            if (state.stopRequested) return true;
            if (!child) continue;
            if (child->done) continue; // finished at once: go on now
            return false;
        }
        default:
            break;
        }
        return false;
    }
}

// Ends a routine, whether it ran out, failed or was stopped, and then resumes those waiting for
// it. A stopped child therefore releases its waiter too.
void World::FinishRoutine(const std::shared_ptr<CoroutineState>& state) {
    if (state->done) return;
    if (state->running) { // its StepRoutine finishes it once the step returns
        state->stopRequested = true;
        return;
    }
    // Set before the frame is destroyed, so calls made by destructors inside the frame find the
    // routine already finished.
    state->done = true;
    if (state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    // Moved out first, since stepping a waiter runs user code.
    auto waiters = std::move(state->waiters);
    // A waiter is stepped only if it is alive, not stopped and still waiting for this very
    // routine; it may have moved on to another wait since it was listed.
    for (auto& weak : waiters)
        if (auto w = weak.lock(); w && !w->done && !w->stopRequested && w->handle &&
                                  w->handle.promise().wait.kind == WaitKind::Child &&
                                  w->handle.promise().wait.child == state)
            StepRoutine(w); // does nothing for a waiter in its own step: that loop goes on by itself
}

void World::StopRoutine(const Coroutine& c) {
    if (!c) return;
    auto state = c.state();
    // For a running routine the flag is all that is needed: its own step sees it and finishes the
    // routine.
    state->stopRequested = true;
    if (!state->running) FinishRoutine(state);
}

void World::StopRoutinesOf(const Behaviour* owner) {
    // All are marked before the first is finished. Otherwise a child that ends here would resume
    // its waiter, another routine of the same owner that is about to be stopped.
    std::vector<std::shared_ptr<CoroutineState>> mine;
    for (auto& r : routines_)
        if (!r->done && r->owner.get() == owner) {
            r->stopRequested = true;
            mine.push_back(r);
        }
    for (auto& r : mine)
        if (!r->running) FinishRoutine(r);
}

// Serves the waits that are tied to a phase of the frame. There is no check of the frame number,
// so a FixedUpdate wait can be resumed several times in a frame that runs several steps.
void World::ResumeRoutines(WaitKind kind) {
    std::vector<std::shared_ptr<CoroutineState>> ready;
    for (auto& r : routines_) {
        if (r->done || r->running || !r->handle) continue;
        const Wait& w = r->handle.promise().wait;
        if (w.kind == kind) ready.push_back(r);
    }
    // Checked again, because a routine stepped earlier in this loop may have stopped this one or
    // let it move on to another wait.
    for (auto& r : ready)
        if (!r->done && r->handle && r->handle.promise().wait.kind == kind) StepRoutine(r);
}

void World::ResumeFrameRoutines() {
    // Collected first and stepped afterwards, since a step may add to routines_ and break the
    // iteration.
    std::vector<std::shared_ptr<CoroutineState>> ready;
    for (auto& r : routines_) {
        if (r->done || r->running || !r->handle) continue;
        const Wait& w = r->handle.promise().wait;
        if (w.frame >= clock.frameCount) continue; // yielded this frame: next frame at the earliest
        bool go = false;
        switch (w.kind) {
        case WaitKind::NextFrame:
            go = true;
            break;
        case WaitKind::Seconds:
            go = clock.time >= w.until;
            break;
        case WaitKind::RealSeconds:
            go = clock.realTime >= w.until;
            break;
        case WaitKind::Async:
            // Without an operation there is nothing to wait for.
            go = !w.operation || w.operation->isDone();
            break;
        case WaitKind::Until:
        case WaitKind::While:
            // Only a candidate: the predicate is user code and is called in the second loop,
            // outside the iteration over routines_.
            go = true;
            break;
        default:
            break;
        }
        if (go) ready.push_back(r);
    }
    for (auto& r : ready) {
        if (r->done || !r->handle) continue;
        Wait& w = r->handle.promise().wait;
        if (w.kind == WaitKind::Until || w.kind == WaitKind::While) {
            bool holds = true;
            if (!Shielded("Routine condition", [&] { holds = w.predicate ? w.predicate() : true; })) {
                FinishRoutine(r); // a condition that cannot be read ends its routine
                continue;
            }
            // Until goes on once its predicate is true, While once it is false.
            if (w.kind == WaitKind::While) holds = !holds;
            if (!holds) continue;
        }
        StepRoutine(r);
    }
    // Finished routines are dropped here, once a frame, after the steps; until then the loops skip
    // them by their done flag.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->done; }),
                    routines_.end());
}

// ---- scenes ----

Scene* World::FindScene(std::string_view name) const {
    // The scene loaded first wins when several share a name.
    for (Scene* s : loadedOrder_)
        if (s->name_ == name) return s;
    return nullptr;
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == dontDestroy_) return false;
    Scene* previous = activeScene_;
    activeScene_ = scene;
    // Callbacks run only on a real change, though choosing the scene that is already active also
    // returns true. They run from a copy of the list, so a callback may add or remove callbacks.
    if (previous != scene)
        for (auto& cb : std::vector<SceneCallback>(sceneCallbacks_))
            if (cb.activeChanged) Shielded("activeSceneChanged", [&] { cb.activeChanged(previous, scene); });
    return true;
}

Scene* World::BuildScene(const std::string& name, LoadSceneMode mode) {
    const SceneManager::Builder* builder = SceneRegistry::Find(name);
    // Checked before anything is unloaded, so an unknown name leaves the current scenes as they
    // are.
    if (!builder) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // A copy, because UnloadSceneNow erases from loadedOrder_. Objects in DontDestroyOnLoad
        // stay, as that scene is not on the list.
        auto loaded = loadedOrder_;
        for (Scene* s : loaded) UnloadSceneNow(s);
    }
    auto owned = std::make_unique<Scene>(++lastSceneHandle_, name);
    Scene* scene = owned.get();
    scene->buildIndex = SceneRegistry::IndexOf(name);
    scenes_.push_back(std::move(owned));
    scene->loaded_ = true;
    loadedOrder_.push_back(scene);
    if (mode == LoadSceneMode::Single || !activeScene_) {
        Scene* previous = activeScene_;
        activeScene_ = scene;
        if (previous != scene)
            for (auto& cb : std::vector<SceneCallback>(sceneCallbacks_))
                if (cb.activeChanged) Shielded("activeSceneChanged", [&] { cb.activeChanged(previous, scene); });
    }
    // Kept and put back afterwards, so a builder that loads another scene gets its own scene back
    // for the objects it creates next.
    Scene* outer = buildingScene_;
    buildingScene_ = scene;
    // If the builder throws, the error is logged and the scene stays loaded with the objects made
    // so far.
    Shielded("Building scene '" + name + "'", [&] { (*builder)(*scene); });
    buildingScene_ = outer;
    for (auto& cb : std::vector<SceneCallback>(sceneCallbacks_))
        if (cb.loaded) Shielded("sceneLoaded", [&] { cb.loaded(*scene, mode); });
    return scene;
}

void World::LoadSceneNow(const std::string& name, LoadSceneMode mode) { BuildScene(name, mode); }

void World::UnloadSceneNow(Scene* scene) {
    if (!scene || !scene->loaded_) return;
    // A copy, because DestroyTree takes each root off the scene's own list.
    auto roots = scene->roots_;
    for (GameObject* go : roots) DestroyTree(go);
    scene->loaded_ = false;
    scene->roots_.clear();
    loadedOrder_.erase(std::remove(loadedOrder_.begin(), loadedOrder_.end(), scene), loadedOrder_.end());
    // The first scene still loaded takes over. With none left, activeScene_ is null until a scene
    // is built or an object is created.
    if (activeScene_ == scene) activeScene_ = loadedOrder_.empty() ? nullptr : loadedOrder_.front();
    // The Scene object itself stays in scenes_ after unloading, so the reference given to the
    // callbacks remains valid.
    for (auto& cb : std::vector<SceneCallback>(sceneCallbacks_))
        if (cb.unloaded) Shielded("sceneUnloaded", [&] { cb.unloaded(*scene); });
}

std::shared_ptr<AsyncOperation> World::QueueLoad(const std::string& name, LoadSceneMode mode, bool async) {
    if (!SceneRegistry::Find(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // A plain load outside a frame is done at once and returns a completed operation. During a
    // frame it must wait, since replacing scenes would destroy objects in the middle of a pass.
    if (!async && !clock.inFrame) {
        LoadSceneNow(name, mode);
        op->Complete();
        return op;
    }
    // An async load starts at stage 0. One ProcessSceneQueue call builds it and sets stage 1, and
    // a later call completes it, so its operation finishes a frame after the scene was built.
    PendingScene p{name, mode, false, nullptr, op};
    p.stage = async ? 0 : -1; // -1: build and finish at this frame's end
    sceneQueue_.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> World::QueueUnload(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == dontDestroy_) {
        Debug::LogError("Scene to unload is invalid");
        return nullptr;
    }
    // Keeps at least one scene loaded; DontDestroyOnLoad does not count, as it is not in
    // loadedOrder_.
    if (loadedOrder_.size() == 1) {
        Debug::LogError("Unloading the last loaded scene " + scene->name_ + " is not supported");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // An unload waits for the next ProcessSceneQueue even when it is requested outside a frame.
    sceneQueue_.push_back({scene->name_, LoadSceneMode::Additive, true, scene, op});
    return op;
}

void World::ProcessSceneQueue() {
    // The queue is taken over first, so requests made by scene callbacks gather in a fresh one and
    // are appended at the end.
    auto queue = std::move(sceneQueue_);
    sceneQueue_.clear();
    std::vector<PendingScene> keep;
    bool blocked = false;
    for (auto& p : queue) {
        // Requests keep their order: once a load is held back, everything behind it waits as well,
        // unloads included.
        if (blocked) {
            keep.push_back(std::move(p));
            continue;
        }
        if (p.unload) {
            UnloadSceneNow(p.scene);
            p.op->Complete();
            continue;
        }
        if (p.stage == 1) {
            p.op->Complete();
            continue;
        }
        // Held until activation is allowed. The scene is not built yet, though progress already
        // reads 0.9.
        if (!p.op->allowSceneActivation) {
            p.op->SetProgress(0.9f);
            keep.push_back(std::move(p));
            blocked = true;
            continue;
        }
        BuildScene(p.name, p.mode);
        if (p.stage == -1) {
            p.op->Complete();
            continue;
        }
        p.op->SetProgress(0.9f);
        p.stage = 1;
        keep.push_back(std::move(p));
    }
    for (auto& p : sceneQueue_) keep.push_back(std::move(p)); // queued by callbacks just now
    sceneQueue_ = std::move(keep);
}

int World::AddCallback(std::function<void(Scene&, LoadSceneMode)> loaded, std::function<void(Scene&)> unloaded,
                       std::function<void(Scene*, Scene*)> activeChanged) {
    // Callbacks and frame hooks draw ids from the same counter, so an id never means one of each.
    int id = ++lastHookId_;
    sceneCallbacks_.push_back({id, std::move(loaded), std::move(unloaded), std::move(activeChanged)});
    return id;
}

void World::RemoveCallback(int id) {
    sceneCallbacks_.erase(std::remove_if(sceneCallbacks_.begin(), sceneCallbacks_.end(),
                                         [id](const SceneCallback& c) { return c.id == id; }),
                          sceneCallbacks_.end());
}

// ---- frame loop ----

int World::AddHook(int phase, std::function<void()> hook, int order) {
    int id = ++lastHookId_;
    hooks_.push_back({id, phase, order, SharedHook{std::make_shared<std::function<void()>>(std::move(hook))}});
    // Lower orders run first, and the stable sort keeps hooks of equal order as they were added.
    // The phases are mixed in one list; RunHooks picks out its own.
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return id;
}

void World::RemoveHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void World::RunHooks(int phase) {
    // The hooks due when the phase starts run, even when one removes another.
    // The list is kept between frames; a nested run stacks on top of it.
    static thread_local std::vector<std::shared_ptr<std::function<void()>>> due;
    // Each run uses only the part of the list from base to end. If an outer run holds entries 0 to
    // 2, a nested one starts at 3 and cuts the list back to 3 when it is done.
    const size_t base = due.size();
    for (auto& h : hooks_) {
        if (h.phase != phase) continue;
        // Reaches the shared pointer inside the std::function, so only a reference is taken and
        // not a copy of the hook.
        if (const auto* shared = h.fn.target<SharedHook>())
            due.push_back(shared->fn);
        else
            due.push_back(std::make_shared<std::function<void()>>(h.fn));
    }
    const size_t end = due.size();
    for (size_t i = base; i < end; ++i) {
        std::shared_ptr<std::function<void()>> fn = due[i]; // a nested run may move the list
        Shielded("Frame hook", *fn);
    }
    due.resize(base);
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    // Behaviours enabled by a Start callback land in the fresh queue and wait for the next
    // RunStarts.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.get();
        if (!b) continue;
        b->startQueued_ = false;
        // One disabled before its turn is not started. As startQueued_ is already cleared,
        // enabling it again puts it back in the queue.
        if (b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        Guarded(b, "Start", [&] { b->Start(); });
    }
}

template <class Fn>
void World::ForEachBehaviour(const char* callback, FrameCallback which, Fn&& fn) {
    // Calls one callback on the listed behaviours and tidies the list in the same pass, moving the
    // slots to keep towards the front. It uses indices, because callbacks may append to the list
    // while it runs.
    std::vector<int>& list = frameLists_[which];
    const unsigned lacks = 1u << which;
    // Behaviours registered during the pass wait for the next one.
    const size_t count = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const int slot = list[i];
        Behaviour* b = behaviours_[slot];
        if (!b) continue; // removed
        list[kept++] = slot;
        // Stays on the list but is not called: Start comes before any frame callback, and a
        // disabled behaviour may come back.
        if (!b->started_ || !b->enableCalled_) continue;
        try {
            fn(b);
        } catch (const std::exception& e) {
            Debug::LogException(b->GetTypeName() + "." + callback, e.what());
        } catch (...) {
            Debug::LogException(b->GetTypeName() + "." + callback, "unknown error");
        }
        // Read again: the callback may have destroyed it.
        if (Behaviour* after = behaviours_[slot]; !after || (after->lacks_ & lacks)) --kept;
    }
    // Cuts out the gap between the kept entries and the old end. With count 5, kept 3 and two
    // entries added meanwhile, positions 3 and 4 go and the two new ones move up behind the kept
    // ones.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::RunFrame(float unscaledDelta) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    clock.inFrame = true;
    ++clock.frameCount;
    clock.unscaledDeltaTime = unscaledDelta;
    // The cap comes before the scale: a delta of 1.0 with a maximum of 0.25 and a scale of 2 gives
    // 0.5. The unscaled values below use the uncapped delta.
    clock.deltaTime = std::min(unscaledDelta, clock.maximumDeltaTime) * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += unscaledDelta;
    // Advanced by hand only when no real clock is in use.
    if (!clock.realClock) clock.realTime += unscaledDelta;

    RunHooks(static_cast<int>(FramePhase::PreFrame));
    RunStarts();

    // Collects frame time and spends it in fixed steps. With a step of 0.02, a frame of 0.05 runs
    // two steps and carries about 0.01 over to the next frame.
    clock.fixedAccumulator += clock.deltaTime;
    const double step = clock.fixedDeltaTime;
    // The small tolerance keeps rounding from losing a step that is due. A step of zero or less is
    // skipped, since the loop would never end.
    while (step > 0 && clock.fixedAccumulator + 1e-7 >= step) {
        clock.fixedAccumulator -= step;
        clock.fixedTime += step;
        clock.inFixedStep = true;
        ForEachBehaviour("FixedUpdate", kFixedUpdate, [](Behaviour* b) { b->FixedUpdate(); });
        RunHooks(static_cast<int>(FramePhase::Physics));
        ResumeRoutines(WaitKind::FixedUpdate);
        clock.inFixedStep = false;
    }
    // The tolerance can leave the sum slightly below zero.
    if (clock.fixedAccumulator < 0) clock.fixedAccumulator = 0;

    RunHooks(static_cast<int>(FramePhase::Input));
    // A second round of starts, so behaviours enabled during the fixed steps or by input hooks get
    // Start before this frame's Update.
    RunStarts();
    ForEachBehaviour("Update", kUpdate, [](Behaviour* b) { b->Update(); });
    // Waiting routines resume after every Update and before the animation hooks and LateUpdate.
    ResumeFrameRoutines();
    RunHooks(static_cast<int>(FramePhase::Animation));
    ForEachBehaviour("LateUpdate", kLateUpdate, [](Behaviour* b) { b->LateUpdate(); });
    RunHooks(static_cast<int>(FramePhase::Render));
    ResumeRoutines(WaitKind::EndOfFrame);
    // Scene changes come before destroys, so objects that scene callbacks ask to destroy without
    // delay still go in this frame.
    ProcessSceneQueue();
    ProcessDestroys(false);
    // Objects made, moved or destroyed this frame: back to hierarchy order.
    TransformStore::Instance().CompactIfNeeded();
    RunHooks(static_cast<int>(FramePhase::PostFrame));
    if (clock.quitRequested) DeliverQuit();
    // Moves slots, so it comes at the end, when this frame's passes over the behaviours are
    // finished.
    CompactBehaviours();
    clock.inFrame = false;
}

void World::RequestQuit() {
    clock.quitRequested = true;
    // During a frame the request waits for RunFrame, which delivers it after the PostFrame hooks.
    if (!clock.inFrame) DeliverQuit();
}

void World::DeliverQuit() {
    if (clock.quitDelivered) return;
    // Set before the callbacks, so a RequestQuit made from OnApplicationQuit does not deliver
    // twice.
    clock.quitDelivered = true;
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        // The slot is read anew on each turn, as an earlier callback may have emptied it.
        // Behaviours registered by these callbacks lie beyond count and are not told.
        Behaviour* b = behaviours_[i];
        if (!b || !b->enableCalled_) continue;
        Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    }
}

} // namespace engine
