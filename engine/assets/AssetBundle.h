#pragma once
// Bundles: glTF binary files (.glb) holding data only (meshes, materials,
// textures, a node hierarchy whose names are kept); never code, and never
// files outside the bundle (external URIs are refused). The main asset is
// the scene's single root node, or a root named after the bundle that holds
// all root nodes. glTF is right-handed with v running down; on load x is
// mirrored and v flipped into our frame (the writer does the reverse).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class AssetBundle : public Object {
    VQ_TYPE(AssetBundle, Object)

public:
    // Null with the reason in *error (and logged) for data that is not a valid bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(const std::vector<std::uint8_t>& bytes, std::string name,
                                                       std::string* error = nullptr);
    ~AssetBundle() override;

    std::string name;
    std::string GetName() const override { return name; }

    // A template (outside every scene) until the bundle is unloaded.
    GameObject* mainAsset() const { return main_.get(); }
    // The main asset, or a node template of the main asset by name.
    GameObject* LoadAsset(std::string_view assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    // A copy of the main asset, remembered so Unload(true) removes it too.
    GameObject* InstantiateMain(Transform* parent = nullptr);

    const std::vector<std::shared_ptr<Mesh>>& meshes() const { return meshes_; }
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    const std::vector<std::shared_ptr<Texture2D>>& textures() const { return textures_; }

    // Drops the bundle; with unloadAllLoadedObjects also its template and
    // every copy made through InstantiateMain.
    void Unload(bool unloadAllLoadedObjects);
    bool isLoaded() const { return loaded_; }

    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

private:
    friend struct GltfReader;
    Ref<GameObject> main_;
    std::vector<Ref<GameObject>> instances_;
    std::vector<std::shared_ptr<Mesh>> meshes_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<Texture2D>> textures_;
    bool loaded_ = false;
};

// A bundle fetched by URL: done when the bundle is loaded or the fetch failed.
class BundleRequest : public AsyncOperation {
public:
    std::string url;
    std::shared_ptr<AssetBundle> bundle; // null on failure
    std::string error;                   // "404 Not Found", a transport message, or why the data was refused
    bool fromCache = false;
};

// Bundles and images by URL through the HTTP client. Fetched bundle bytes
// are kept in a download cache (per run) so a second load needs no fetch.
class BundleDownloader {
public:
    static std::shared_ptr<BundleRequest> Load(const std::string& url, int timeoutSeconds = 30);
    static bool IsCached(const std::string& url);
    static void ClearCache();
};

class TextureRequest : public AsyncOperation {
public:
    std::string url;
    std::shared_ptr<Texture2D> texture; // null on failure
    std::string error;
};

class ImageDownloader {
public:
    // A PNG or JPEG into a new texture.
    static std::shared_ptr<TextureRequest> Load(const std::string& url, int timeoutSeconds = 30);
};

// Writes an object tree (names, poses, meshes with their materials and main
// textures) as a bundle; for tools and tests.
std::optional<std::vector<std::uint8_t>> WriteBundle(const GameObject& root, std::string* error = nullptr);

} // namespace engine
