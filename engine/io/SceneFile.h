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
// [r, g, b, a]. A field that holds an object takes {"path": "Root/Child"}
// (objects of the file, or a root of the loaded scenes) or {"template":
// "Viewers/PamphletViewer"} (a resource); an event field takes bindings
// [{"target": "Root/Child", "method": "StartWalking"}]; a list of texts takes
// ["First", "Second"]; a field holding a shared asset (a material, a hand
// pose) takes {"asset": "Materials/Valid"}, the resource of the field's type
// by name (null clears it); an enumeration takes its value's name
// ("RailGrab") or number. An object may carry
// "geometry": {"primitive": "Cube"} or {"model": "Models/Chair"}. Anything
// that does not fit is logged and left out; the rest of the scene is still built.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Scene;
class GameObject;
class Object;
class TypeInfo;

class SceneFile {
public:
    // Builds the scene's objects from the text into the scene being built.
    // False (with a log naming the scene) when the text is not a scene description.
    static bool Build(std::string_view text, const std::string& sceneName);
    // Registers the scene under `name`; the file is read each time the scene loads.
    static void Register(std::string name, std::filesystem::path file);
    // Registers every "<name>.scene.json" in the folder under <name>; returns how many.
    static int RegisterFolder(const std::filesystem::path& folder);
    // A template (outside every scene) from a description of exactly one object; null (logged) otherwise.
    static GameObject* BuildTemplate(std::string_view text, const std::string& name);

    // Set by the asset library: templates by resource name, and geometry.
    using TemplateResolver = std::function<GameObject*(const std::string& name)>;
    // NoMaterial: the geometry is built with its default material.
    enum class GeometryResult { Built, NoGeometry, NoMaterial };
    using GeometryBuilder = std::function<GeometryResult(GameObject& object, const std::string& primitive,
                                                         const std::string& model, const std::string& material)>;
    static void SetTemplateResolver(TemplateResolver resolve);
    static void SetGeometryBuilder(GeometryBuilder build);
    // Set by the asset library: shared assets by resource name and type (null when none).
    using AssetResolver = std::function<std::shared_ptr<Object>(const std::string& name, const TypeInfo& type)>;
    static void SetAssetResolver(AssetResolver resolve);
};

} // namespace engine
