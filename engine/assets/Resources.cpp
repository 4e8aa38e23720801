/*
 * Resolves resource names to object templates and typed assets. A lookup checks the name, then the
 * per-world cache, then builders registered in code, and last the files below the root folder.
 * Builders, file loaders and the root live in a registry that lasts for the whole run, while the
 * cache is emptied on every world reset. Scene files reach the same lookups through hooks
 * installed during static initialisation. Only successful results are cached, so a failed name is
 * tried again on the next call.
 */
#include "engine/assets/Resources.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/TestAvatar.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/SceneFile.h"
#include "engine/media/AudioClip.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

#ifndef VQ_ASSETS_DIR
#define VQ_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

struct FileLoader {
    // Kept as a bare pointer, so the TypeInfo has to outlive the registry.
    const TypeInfo* type;
    std::string extension;
    std::function<std::shared_ptr<Object>(const std::vector<std::uint8_t>&, const std::string&)> load;
};

struct Registry {
    // The std::less<> comparators let these maps be searched with a string_view without building a
    // string first.
    std::map<std::string, std::function<void(GameObject&)>, std::less<>> templates;
    std::map<std::string, std::function<std::shared_ptr<Object>()>, std::less<>> assets;
    std::vector<FileLoader> fileLoaders;
    Resources::TemplateFileLoader templateFile;
    std::filesystem::path root;
};

// Built on first use, so code that registers something during static initialisation works whatever
// the order in which source files are initialised.
Registry& R() {
    static Registry r = [] {
        Registry reg;
        const char* env = std::getenv("VQ_ASSETS_DIR");
        // A variable that is set but empty counts as unset, and the compiled-in folder is used.
        reg.root = env && *env ? env : VQ_ASSETS_DIR;
        reg.templates["TestAvatar"] = [](GameObject& root) { BuildTestAvatar(root); };
        reg.templateFile = [](const std::vector<std::uint8_t>& bytes, const std::string& name) -> GameObject* {
            auto bundle = AssetBundle::LoadFromMemory(bytes, name);
            if (!bundle) return nullptr;
            // The template belongs to Resources: unloading bundles must not destroy it.
            GameObject* main = bundle->mainAsset();
            bundle->Unload(false);
            return main;
        };
        // Interface sounds and other clips ship as WAV files.
        reg.fileLoaders.push_back(
            {&AudioClip::StaticType(), ".wav", [](const std::vector<std::uint8_t>& bytes, const std::string& name) {
                 // A clip that fails to parse leaves here as null after the log line, and
                 // LoadFromFiles goes on to the next loader.
                 std::string error;
                 auto clip = AudioClip::FromWav(bytes, name, &error);
                 if (!clip) Debug::LogError("Audio clip " + name + " could not be read: " + error);
                 return std::static_pointer_cast<Object>(clip);
             }});
        return reg;
    }();
    return r;
}

// Exact, case-sensitive match against the names Primitives gives its types.
std::optional<PrimitiveType> PrimitiveNamed(const std::string& name) {
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cube,
                            PrimitiveType::Plane, PrimitiveType::Quad})
        if (name == Primitives::Name(t)) return t;
    return std::nullopt;
}

// Meshes, names and poses of a model below `to`; templates get template copies.
void CopyGeometry(const GameObject& from, GameObject& to) {
    if (auto* filter = from.GetComponent<MeshFilter>())
        to.AddComponent<MeshFilter>()->SetSharedMesh(filter->sharedMesh());
    if (auto* renderer = from.GetComponent<MeshRenderer>())
        to.AddComponent<MeshRenderer>()->SetSharedMaterials(renderer->sharedMaterials());
    for (Transform* child : from.transform()->children()) {
        const GameObject& src = *child->gameObject();
        // Below a scene object, Instantiate copies a child with its whole subtree, so no recursion
        // is needed. Below a template the children are built by hand and carry only name, local
        // pose, mesh and materials; other components are not copied.
        if (!to.isTemplate()) {
            Object::Instantiate(&src, to.transform(), false);
            continue;
        }
        GameObject* copy = GameObject::CreateTemplate(src.name);
        copy->transform()->SetParent(to.transform(), false);
        copy->transform()->SetLocalPosition(src.transform()->localPosition());
        copy->transform()->SetLocalRotation(src.transform()->localRotation());
        copy->transform()->SetLocalScale(src.transform()->localScale());
        CopyGeometry(src, *copy);
    }
}

// Geometry of scene-file objects: a primitive's mesh, or a model template's
// mesh and children copied onto the object; a named material replaces the
// primitive's default one.
SceneFile::GeometryResult BuildGeometry(GameObject& go, const std::string& primitive, const std::string& model,
                                        const std::string& material) {
    using Result = SceneFile::GeometryResult;
    // A primitive name wins when both a primitive and a model are given.
    if (!primitive.empty()) {
        auto type = PrimitiveNamed(primitive);
        if (!type) return Result::NoGeometry;
        go.AddComponent<MeshFilter>()->SetSharedMesh(Primitives::GetMesh(*type));
        go.AddComponent<MeshRenderer>()->SetSharedMaterial(Primitives::DefaultMaterial());
    } else {
        GameObject* source = Resources::LoadTemplate(model);
        if (!source) return Result::NoGeometry;
        CopyGeometry(*source, go);
    }
    if (material.empty()) return Result::Built;
    auto found = Resources::Load<Material>(material);
    // The geometry is already on the object here, so NoMaterial means that it was built and keeps
    // the materials it came with. The renderer is looked for on the object itself, not on its
    // children.
    auto* renderer = go.GetComponent<Renderer>();
    if (!found || !renderer) return Result::NoMaterial;
    renderer->SetSharedMaterial(std::move(found));
    return Result::Built;
}

// The constant exists so that its initialiser runs and installs the hooks; its value is not read.
// The lambdas look names up only when SceneFile calls them.
[[maybe_unused]] const bool kSceneFileHooks = [] {
    SceneFile::SetTemplateResolver([](const std::string& name) { return Resources::LoadTemplate(name); });
    SceneFile::SetGeometryBuilder(BuildGeometry);
    SceneFile::SetAssetResolver(
        [](const std::string& name, const TypeInfo& type) { return Resources::LoadAsset(name, type); });
    return true;
}();

// Per world: loaded templates and assets.
struct Cache {
    // A Ref can outlive its object, so an entry may be dead; FindTemplate tests it before use.
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
    // The type is part of the key because one name can stand for several assets: an image loaded
    // as a texture and as a sprite needs two entries.
    std::map<std::string, std::shared_ptr<Object>, std::less<>> assets; // key: type '|' name
};

// The first call also registers the reset hook, once for the run. The hook assigns an empty Cache
// to the same object, so a Cache& held by a caller remains valid while iterators into its maps do
// not.
Cache& C() {
    static Cache c;
    static bool hooked = [] {
        World::AddResetHook([] { C() = Cache{}; });
        return true;
    }();
    (void)hooked;
    return c;
}

// Null means the file could not be opened; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

// Gives assets their short name: "ui/icons/close" becomes "close", and a name without a slash is
// returned whole.
std::string LastPart(std::string_view name) {
    auto slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// The extensions are tried in order, so a .png hides a .jpg of the same name. A missing file
// returns null without a message here, because LoadAsset reports it; a file that is there but
// cannot be decoded is logged with its path.
std::shared_ptr<Texture2D> LoadTextureFile(std::string_view name) {
    auto file = Resources::FindFile(name, {".png", ".jpg", ".jpeg"});
    if (!file) return nullptr;
    auto bytes = ReadFile(*file);
    auto tex = std::make_shared<Texture2D>(2, 2);
    tex->name = LastPart(name);
    if (!bytes || !tex->LoadImage(*bytes)) {
        Debug::LogError("Resources: could not read image " + file->string());
        return nullptr;
    }
    return tex;
}

// Needs at least three entries, all of them numbers, or the fallback is returned whole. Alpha
// defaults to 1, so [1, 0.5, 0] gives an opaque orange.
Color ReadColor(const nlohmann::json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    for (const auto& v : j)
        if (!v.is_number()) return fallback;
    return Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f);
}

// {"shader": "Standard", "color": [r, g, b, a], "mainTexture": "<texture name>",
//  "floats": {"_Mode": 2}, "ints": {...}, "colors": {"_ReflectColor": [...]},
//  "keywords": ["_ALPHABLEND_ON"], "renderQueue": 3000}
std::shared_ptr<Material> LoadMaterialFile(std::string_view name) {
    auto file = Resources::FindFile(name, {".mat.json"});
    if (!file) return nullptr;
    auto bytes = ReadFile(*file);
    std::optional<nlohmann::json> parsed =
        JsonRecord::Parse(bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : "");
    if (!parsed || !parsed->is_object()) {
        Debug::LogError("Resources: material file " + file->string() + " is not a JSON object");
        return nullptr;
    }
    const nlohmann::json& j = *parsed;
    // This check has to come before j.value below, which throws when the key exists with a type
    // other than string. A missing key is fine and selects "Standard".
    if (j.contains("shader") && !j["shader"].is_string()) {
        Debug::LogError("Resources: material file " + file->string() + ": \"shader\" is not a name");
        return nullptr;
    }
    std::string shader = j.value("shader", "Standard");
    auto m = std::make_shared<Material>(Shader::Find(shader));
    m->name = LastPart(name);
    if (j.contains("color")) m->SetColor(ReadColor(j["color"], Color::white));
    if (j.contains("mainTexture") && j["mainTexture"].is_string())
        m->SetMainTexture(Resources::Load<Texture2D>(j["mainTexture"].get<std::string>()));
    // Entries of the wrong type are skipped one by one and the others still apply.
    if (j.contains("floats") && j["floats"].is_object())
        for (auto& [k, v] : j["floats"].items())
            if (v.is_number()) m->SetFloat(k, v.get<float>());
    // Only JSON integers count here: 2 is taken, but 2.0 is parsed as a float and skipped.
    if (j.contains("ints") && j["ints"].is_object())
        for (auto& [k, v] : j["ints"].items())
            if (v.is_number_integer()) m->SetInt(k, v.get<int>());
    // Unlike the numbers above, a malformed colour is not skipped but set to white.
    if (j.contains("colors") && j["colors"].is_object())
        for (auto& [k, v] : j["colors"].items()) m->SetColor(k, ReadColor(v, Color::white));
    if (j.contains("keywords") && j["keywords"].is_array())
        for (const auto& k : j["keywords"])
            if (k.is_string()) m->EnableKeyword(k.get<std::string>());
    if (j.contains("renderQueue") && j["renderQueue"].is_number_integer())
        m->SetRenderQueue(j["renderQueue"].get<int>());
    return m;
}

std::shared_ptr<Object> LoadFromFiles(std::string_view name, const TypeInfo& type) {
    if (type.IsA(Texture2D::StaticType())) return LoadTextureFile(name);
    // A sprite is made from the texture of the same name and covers its full size in pixels.
    if (type.IsA(Sprite::StaticType())) {
        auto tex = Resources::Load<Texture2D>(name);
        if (!tex) return nullptr;
        return Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
    }
    if (type.IsA(Material::StaticType())) return LoadMaterialFile(name);
    // Loaders run in the order of registration, the built-in WAV loader first. A missing file, a
    // failed read or a null result moves on to the next one.
    for (const FileLoader& loader : R().fileLoaders) {
        if (!loader.type->IsA(type) && !type.IsA(*loader.type)) continue;
        auto file = Resources::FindFile(name, {loader.extension});
        if (!file) continue;
        auto bytes = ReadFile(*file);
        if (!bytes) continue;
        if (auto asset = loader.load(*bytes, LastPart(name))) return asset;
    }
    return nullptr;
}

} // namespace

// Accepts relative names with '/' between parts. Backslashes and colons are refused because
// Windows reads them as separators and drive or stream marks. Empty parts fail as well, which
// rules out "ui//x" and "ui/".
bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // Running one step past the end lets the last part be checked by the same code as the others.
    // In "ui/../x" the slash at index 5 closes the part from 3 to 5, which is "..", and the name
    // is refused.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size()) {
            // Without the cast, UTF-8 bytes above 0x7f could be negative and would be refused as
            // control characters.
            unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
            if (c != '/') continue;
        }
        std::string_view part = name.substr(start, i - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = i + 1;
    }
    return true;
}

std::filesystem::path Resources::root() { return R().root; }
// Affects later file lookups only; what is already in the cache is still returned from there.
void Resources::SetRoot(std::filesystem::path root) { R().root = std::move(root); }

std::optional<std::filesystem::path> Resources::FindFile(std::string_view name,
                                                         const std::vector<std::string>& extensions) {
    if (!IsSafeName(name)) return std::nullopt;
    std::error_code ec;
    // The root itself is resolved first, so that a root reached through a link compares equal to
    // the resolved candidates. weakly_canonical accepts paths whose end does not exist, so a
    // missing file is not an error here.
    auto base = std::filesystem::weakly_canonical(R().root, ec);
    if (ec) return std::nullopt;
    for (const std::string& ext : extensions) {
        auto candidate = std::filesystem::weakly_canonical(base / (std::string(name) + ext), ec);
        if (ec) continue;
        // Links inside the folder may not point out of it.
        auto rel = candidate.lexically_relative(base);
        if (rel.empty() || *rel.begin() == "..") continue;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// Replaces an earlier builder of the same name, but a template already cached in this world is
// kept until the cache is reset or the template is destroyed.
void Resources::RegisterTemplate(std::string name, std::function<void(GameObject&)> build) {
    R().templates[std::move(name)] = std::move(build);
}

void Resources::RegisterAsset(std::string name, std::function<std::shared_ptr<Object>()> make) {
    R().assets[std::move(name)] = std::move(make);
}

void Resources::RegisterFileLoader(
    const TypeInfo& type, std::string extension,
    std::function<std::shared_ptr<Object>(const std::vector<std::uint8_t>&, const std::string&)> load) {
    R().fileLoaders.push_back({&type, std::move(extension), std::move(load)});
}

// An empty function switches .glb lookup off, and FindTemplate goes straight on to prefab files.
void Resources::SetTemplateFileLoader(TemplateFileLoader load) { R().templateFile = std::move(load); }

GameObject* Resources::LoadTemplate(std::string_view name) { return FindTemplate(name, true); }

GameObject* Resources::LoadOptionalTemplate(std::string_view name) { return FindTemplate(name, false); }

// The required flag matters only when nothing exists under the name: an optional lookup then
// returns null without a message. A source that exists but yields no template is reported either
// way.
GameObject* Resources::FindTemplate(std::string_view name, bool required) {
    if (!IsSafeName(name)) {
        Debug::LogError("Resources.Load: refused name \"" + std::string(name) + "\"");
        return nullptr;
    }
    Cache& c = C();
    if (auto it = c.templates.find(name); it != c.templates.end()) {
        if (it->second) return it->second.get();
        // The template was destroyed since it was cached, so the entry is dropped and the template
        // is built anew below.
        c.templates.erase(it);
    }
    GameObject* made = nullptr;
    bool found = true;
    // The first source that exists decides: a builder in code, then .glb, then .prefab.json. A
    // .glb that fails to load does not fall back to a prefab of the same name.
    if (auto it = R().templates.find(name); it != R().templates.end()) {
        made = GameObject::CreateTemplate(LastPart(name));
        it->second(*made);
    } else if (auto glb = R().templateFile ? FindFile(name, {".glb"}) : std::nullopt) {
        if (auto bytes = ReadFile(*glb)) made = R().templateFile(*bytes, LastPart(name));
    } else if (auto prefab = FindFile(name, {".prefab.json"})) {
        // A data template: one object in the scene-file form, named after the resource.
        if (auto bytes = ReadFile(*prefab)) {
            made = SceneFile::BuildTemplate(std::string(bytes->begin(), bytes->end()), std::string(name));
            if (made) made->name = LastPart(name);
        }
    } else {
        found = false;
    }
    if (!made) {
        if (!found && !required) return nullptr;
        Debug::LogWarning("Resources.Load: no object template named \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Stored only after the build has finished, so a builder must not ask for its own name: it
    // would not find itself here and would recurse.
    c.templates[std::string(name)] = Ref<GameObject>(made);
    return made;
}

std::shared_ptr<Object> Resources::LoadAsset(std::string_view name, const TypeInfo& type) {
    if (!IsSafeName(name)) {
        Debug::LogError("Resources.Load: refused name \"" + std::string(name) + "\"");
        return nullptr;
    }
    Cache& c = C();
    std::string key = type.name() + "|" + std::string(name);
    if (auto it = c.assets.find(key); it != c.assets.end()) return it->second;
    std::shared_ptr<Object> asset;
    // A factory that returns null lets the file lookup have a go, while one that returns an object
    // of the wrong type ends the search.
    if (auto it = R().assets.find(name); it != R().assets.end()) {
        asset = it->second();
        if (asset && !asset->GetType().IsA(type)) {
            Debug::LogWarning("Resources.Load: \"" + std::string(name) + "\" is a " + asset->GetTypeName() +
                              ", not a " + type.name());
            return nullptr;
        }
    }
    if (!asset) asset = LoadFromFiles(name, type);
    if (!asset) {
        Debug::LogWarning("Resources.Load: no " + type.name() + " named \"" + std::string(name) + "\"");
        return nullptr;
    }
    // From here on callers share this one object, so a change made through one of them is seen by
    // the others.
    c.assets[key] = asset;
    return asset;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto& assets = C().assets;
    // A count of 1 means that the cache is the last owner. This is a single pass in key order: an
    // asset still held by a later entry survives it and can go on the next call. Templates are
    // left alone.
    for (auto it = assets.begin(); it != assets.end();)
        it = it->second.use_count() == 1 ? assets.erase(it) : std::next(it);
    // The work is already done, so the caller receives a completed operation.
    auto op = std::make_shared<AsyncOperation>();
    op->SetProgress(1.0f);
    op->Complete();
    return op;
}

} // namespace engine
