#pragma once
// Scenes by name: registered builders make their objects; loads are single
// (replacing every loaded scene) or additive, at once or across frames.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Builders outlive world resets: they describe the application's scenes.
    static void RegisterScene(std::string name, Builder builder);
    static bool IsSceneRegistered(std::string_view name);

    // Inside a frame the load happens at the end of the frame; outside, at once.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // The scene is built at the end of the next frame and reports done the
    // frame after; every creation step has run by then. Null for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static bool SetActiveScene(std::string_view name);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // Objects kept across loads live here.
    static Scene* dontDestroyOnLoadScene();

    // Events: after a scene's objects exist; after a scene's objects are gone.
    static int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback);
    static int AddSceneUnloaded(std::function<void(Scene&)> callback);
    static int AddActiveSceneChanged(std::function<void(Scene*, Scene*)> callback);
    static void RemoveCallback(int id);
};

} // namespace engine
