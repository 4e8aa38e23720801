#pragma once
// Object references by path in scene data ("Stage/Zone/Counter": a root
// object's name, then child names). They are queued while a scene file is
// read and resolved once the whole scene is built, against the scene being
// built first and then every loaded scene; one that finds nothing is left
// empty and logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class SceneLinks {
public:
    using Assign = std::function<void(GameObject*)>;

    explicit SceneLinks(std::string sceneName = {}) : scene_(std::move(sceneName)) {}

    void Link(std::string path, Assign assign);
    // Runs every queued assignment with its object; the queue is emptied.
    void Resolve();
    bool empty() const { return links_.empty(); }

    // The object at that path in the scenes, searched in order; null when none.
    static GameObject* Find(std::string_view path, const std::vector<Scene*>& scenes);
    // The scene being built, then the loaded scenes, then the persistent one.
    static std::vector<Scene*> SearchOrder();

private:
    struct Pending {
        std::string path;
        Assign assign;
    };
    std::string scene_;
    std::vector<Pending> links_;
};

} // namespace engine
