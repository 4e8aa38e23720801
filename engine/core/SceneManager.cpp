/*
 * Static front for scene handling that holds no state of its own. Builders go to SceneRegistry;
 * loads, unloads, the active scene and callbacks go to the World singleton. Unloading or
 * activating by name first finds the Scene, and a name that is not loaded is logged and refused.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, Builder builder) {
    SceneRegistry::Register(std::move(name), std::move(builder));
}

bool SceneManager::IsSceneRegistered(std::string_view name) { return SceneRegistry::Find(name) != nullptr; }

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // Shares QueueLoad with LoadSceneAsync; the last argument tells them apart, and the returned
    // operation is dropped here.
    World::Instance().QueueLoad(std::string(name), mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return World::Instance().QueueLoad(std::string(name), mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = World::Instance().FindScene(name);
    if (!scene) {
        Debug::LogError("Scene '" + std::string(name) + "' is not loaded and cannot be unloaded");
        // Callers must check for null before using the operation.
        return nullptr;
    }
    return World::Instance().QueueUnload(scene);
}

Scene* SceneManager::GetActiveScene() { return World::Instance().activeScene(); }

bool SceneManager::SetActiveScene(Scene* scene) { return World::Instance().SetActiveScene(scene); }

bool SceneManager::SetActiveScene(std::string_view name) {
    Scene* scene = World::Instance().FindScene(name);
    if (!scene) {
        Debug::LogError("SetActiveScene failed: scene '" + std::string(name) + "' is not loaded");
        return false;
    }
    return World::Instance().SetActiveScene(scene);
}

Scene* SceneManager::GetSceneByName(std::string_view name) { return World::Instance().FindScene(name); }

int SceneManager::sceneCount() { return static_cast<int>(World::Instance().loadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
    const auto& scenes = World::Instance().loadedScenes();
    // The index is a position in World's loaded list, not a buildIndex. With two scenes loaded, 0
    // and 1 are valid, and 2 or -1 gives null.
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[index];
}

Scene* SceneManager::dontDestroyOnLoadScene() { return World::Instance().dontDestroyScene(); }

int SceneManager::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback) {
    // AddCallback takes one slot per event kind, and the two unused ones stay null. The three Add
    // functions get their ids from this same call, so RemoveCallback needs only the id.
    return World::Instance().AddCallback(std::move(callback), nullptr, nullptr);
}

int SceneManager::AddSceneUnloaded(std::function<void(Scene&)> callback) {
    return World::Instance().AddCallback(nullptr, std::move(callback), nullptr);
}

int SceneManager::AddActiveSceneChanged(std::function<void(Scene*, Scene*)> callback) {
    return World::Instance().AddCallback(nullptr, nullptr, std::move(callback));
}

void SceneManager::RemoveCallback(int id) { World::Instance().RemoveCallback(id); }

} // namespace engine
