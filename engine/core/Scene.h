#pragma once
// A loaded (or once loaded) scene: its name and root objects in creation order.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    int buildIndex = -1;
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const { return roots_; }

private:
    friend class World;
    friend class SceneManager;
    int handle_;
    std::string name_;
    bool loaded_ = false;
    std::vector<GameObject*> roots_; // sorted by instance id
};

} // namespace engine
