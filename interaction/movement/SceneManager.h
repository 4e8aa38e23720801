#pragma once
// An ordered list of scene names to switch through (a given entry, the next,
// the previous), bound in scenes. Each switch is a room scene load with scene
// sync on, so the other peers of the network room follow. Only the list's
// entries are ever loaded, and no peer can ask for a load.
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/RoomCallbacks.h"

namespace Kardel {

class SceneManager : public engine::RoomCallbackBehaviour {
    VQ_TYPE(SceneManager, engine::RoomCallbackBehaviour)

public:
    // Scene data: "sceneNames", "dontDestroyOnLoad", "currentScene";
    // scene-bound calls: "LoadScene", "NextScene", "PreviousScene".
    static void Register(engine::TypeInfo& type);

    int currentScene = 0; // index of the scene last asked for
    std::vector<std::string> sceneNames;
    bool dontDestroyOnLoad = false;

    void Awake() override;

    // Nothing for an id outside the list taken at creation.
    void LoadScene(int sceneId);
    void NextScene();
    void PreviousScene();
    // The remainder of k by n in 0 to n - 1; k itself for n = 0.
    static int mod(int k, int n);
    // Loads the named scene in place of the open ones when the list holds it.
    // Reached locally only: it is no remote call.
    void RpcLoadScene(std::string_view sceneName);

    const std::vector<std::string>& listAtCreation() const { return staticSceneNames; }

private:
    std::vector<std::string> staticSceneNames;
};

} // namespace Kardel
