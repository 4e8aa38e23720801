/*
 * Steps an index through a list of scene names and passes the chosen name to the room client.
 * Awake must run first, since it fills the list copy and the index that the other methods use.
 */
#include "interaction/movement/SceneManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/net/RoomClient.h"

namespace Kardel {

VQ_DEFINE_TYPE(SceneManager)

void SceneManager::Register(engine::TypeInfo& type) {
    type.Field("currentScene", &SceneManager::currentScene);
    type.TextList("sceneNames", &SceneManager::sceneNames);
    type.Field("dontDestroyOnLoad", &SceneManager::dontDestroyOnLoad);
    type.Method("LoadScene", &SceneManager::LoadScene);
    type.Method("NextScene", &SceneManager::NextScene);
    type.Method("PreviousScene", &SceneManager::PreviousScene);
}

void SceneManager::Awake() {
    if (dontDestroyOnLoad) engine::Object::DontDestroyOnLoad(transform()->root()->gameObject());
    // Later edits to sceneNames have no effect on what can be loaded.
    staticSceneNames = sceneNames;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // Replaces any index from scene data. Stepping starts from the build index, so the list should
    // be in build order. With no active scene the index is -1, and NextScene then loads entry 0.
    currentScene = active ? active->buildIndex : -1;
}

void SceneManager::LoadScene(int sceneId) {
    if (sceneId < 0 || sceneId >= static_cast<int>(staticSceneNames.size())) return;
    engine::RoomClient& client = roomClient();
    client.SetSceneSync(true);
    client.LoadRoomScene(staticSceneNames[static_cast<size_t>(sceneId)]);
    currentScene = sceneId;
}

void SceneManager::NextScene() {
    const int n = static_cast<int>(staticSceneNames.size());
    if (n == 0) return;
    // Wraps at the end: with three scenes, 2 is followed by 0.
    currentScene = mod(currentScene + 1, n);
    LoadScene(currentScene);
}

void SceneManager::PreviousScene() {
    const int n = static_cast<int>(staticSceneNames.size());
    if (n == 0) return;
    currentScene = mod(currentScene - 1, n);
    LoadScene(currentScene);
}

int SceneManager::mod(int k, int n) {
    if (n == 0) return k;
    // The C++ remainder takes the sign of k: -1 % 3 is -1, which becomes 2, so stepping back from
    // the first scene reaches the last.
    const int r = k % n;
    return r < 0 ? r + n : r;
}

void SceneManager::RpcLoadScene(std::string_view sceneName) {
    if (std::find(staticSceneNames.begin(), staticSceneNames.end(), sceneName) == staticSceneNames.end()) {
        engine::Debug::LogWarning("SceneManager: " + std::string(sceneName) + " is not in the scene list; not loaded");
        return;
    }
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
}

} // namespace Kardel
