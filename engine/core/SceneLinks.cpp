/*
 * Turns queued path strings into objects once a scene's hierarchy stands. Resolve takes the queue,
 * builds one search order and hands the result, null included, to the link's assignment. Find
 * matches the root name itself and leaves the rest of the path to Transform::Find.
 */
#include "engine/core/SceneLinks.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

void SceneLinks::Link(std::string path, Assign assign) { links_.push_back({std::move(path), std::move(assign)}); }

void SceneLinks::Resolve() {
    // Swapping the queue out first means a link added by an assignment waits in links_ for the
    // next Resolve and does not disturb this loop.
    std::vector<Pending> pending;
    pending.swap(links_);
    const std::vector<Scene*> scenes = SearchOrder();
    for (auto& link : pending) {
        GameObject* found = Find(link.path, scenes);
        if (!found)
            Debug::LogWarning("Scene " + scene_ + ": no object at '" + link.path + "'; the reference stays empty");
        link.assign(found);
    }
}

GameObject* SceneLinks::Find(std::string_view path, const std::vector<Scene*>& scenes) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return nullptr;
    auto slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (Scene* scene : scenes) {
        if (!scene) continue;
        for (GameObject* go : scene->GetRootGameObjects()) {
            if (go->isPendingDestroy() || go->name != root) continue;
            if (slash == std::string_view::npos) return go;
            // A failed descent does not end the search: another root of the same name may still
            // hold the rest.
            if (Transform* t = go->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneLinks::SearchOrder() {
    World& world = World::Instance();
    std::vector<Scene*> scenes;
    scenes.push_back(world.SceneForNewObjects());
    for (Scene* s : world.loadedScenes())
        if (std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
    if (Scene* d = world.dontDestroyScene(); std::find(scenes.begin(), scenes.end(), d) == scenes.end())
        scenes.push_back(d);
    return scenes;
}

} // namespace engine
