#pragma once
// Scenes described as data: a JSON file of objects, each with its name, tag,
// layer, active flag, local pose, components (by registered type name, with
// registered fields) and children.
//
//   {"objects": [{"name": "EntranceSpawn", "tag": "Untagged", "layer": 0,
//                 "active": true, "static": false,
//                 "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                 "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}],
//                 "children": []}]}
//
// Vectors are [x, y, z] arrays, rotations Euler angles in degrees, colours
// [r, g, b, a]. Anything that does not fit is logged and left out; the rest
// of the scene is still built.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Scene;

class SceneFile {
public:
    // Builds the scene's objects from the text into the scene being built.
    // False (with a log naming the scene) when the text is not a scene description.
    static bool Build(std::string_view text, const std::string& sceneName);
    // Registers the scene under `name`; the file is read each time the scene loads.
    static void Register(std::string name, std::filesystem::path file);
    // Registers every "<name>.scene.json" in the folder under <name>; returns how many.
    static int RegisterFolder(const std::filesystem::path& folder);
};

} // namespace engine
