#pragma once
// Resources by name: object templates, textures, sprites, materials and any
// type a library registers a loader for (audio clips…). A name is a relative
// path under the assets folder without extension ("Imgs/Logo",
// "Viewers/PamphletViewer"). Lookup order: assets built in code (registered
// by name), then files under the assets folder: templates "<name>.glb",
// textures and sprites "<name>.png|.jpg|.jpeg", materials "<name>.mat.json",
// other types by their registered extensions. Loaded assets are cached for
// the world's life. A name that finds nothing returns null and is logged; a
// name that tries to leave the assets folder is refused.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources {
public:
    // Templates are objects outside every scene; Instantiate them.
    template <class T>
    static auto Load(std::string_view name) {
        if constexpr (std::is_same_v<T, GameObject>)
            return LoadTemplate(name);
        else
            return std::dynamic_pointer_cast<T>(LoadAsset(name, T::StaticType()));
    }
    static GameObject* LoadTemplate(std::string_view name);
    // For templates a caller may do without (an empty object takes the
    // place): null without a log when nothing has the name; a refused name,
    // or a file that cannot be made into a template, is still logged.
    static GameObject* LoadOptionalTemplate(std::string_view name);
    // Null (logged) when nothing of that type has the name.
    static std::shared_ptr<Object> LoadAsset(std::string_view name, const TypeInfo& type);

    // ---- built in code ----
    // `build` fills the template's root (named after the last path part);
    // run once per world, on first load.
    static void RegisterTemplate(std::string name, std::function<void(GameObject& root)> build);
    static void RegisterAsset(std::string name, std::function<std::shared_ptr<Object>()> make);
    // Files with this extension (".wav") make assets of the type from their bytes.
    static void RegisterFileLoader(
        const TypeInfo& type, std::string extension,
        std::function<std::shared_ptr<Object>(const std::vector<std::uint8_t>&, const std::string& name)> load);
    // Turns the bytes of a "<name>.glb" file into a template (set by bundles).
    using TemplateFileLoader = std::function<GameObject*(const std::vector<std::uint8_t>&, const std::string& name)>;
    static void SetTemplateFileLoader(TemplateFileLoader load);

    // ---- files ----
    static std::filesystem::path root();
    static void SetRoot(std::filesystem::path root);
    // A safe relative name: no empty, "." or ".." parts, no absolute path,
    // backslash, colon or control character.
    static bool IsSafeName(std::string_view name);
    // The existing file for name + one of the extensions, inside root().
    static std::optional<std::filesystem::path> FindFile(std::string_view name,
                                                         const std::vector<std::string>& extensions);

    // Drops cached assets nothing else holds; done at once.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

private:
    static GameObject* FindTemplate(std::string_view name, bool required);
};

} // namespace engine
