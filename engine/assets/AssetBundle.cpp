/*
 * Turns binary glTF data held in memory into textures, materials, meshes and a tree of template
 * objects, and fetches such data, or single images, over HTTP. LoadFromMemory parses the bytes
 * with tinygltf and runs a GltfReader over the model; textures, materials, meshes and nodes are
 * read in that order because each stage looks up the one before it by index. A bundle that loads
 * fully joins a shared list, which keeps it alive until Unload or a world reset. The same shared
 * state caches downloaded bytes by URL, so a repeated bundle download is parsed again but not
 * fetched again.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <tiny_gltf.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/io/HttpRequest.h"
#include "engine/render/Renderer.h"

namespace engine {

VQ_DEFINE_TYPE(AssetBundle)

namespace {

// The list holds owning pointers, so a loaded bundle outlives its callers' pointers. The cache
// keeps raw file bytes and not bundles, so unloading a bundle leaves its bytes here.
struct BundleState {
    std::vector<std::shared_ptr<AssetBundle>> loaded;
    std::map<std::string, std::vector<std::uint8_t>> cache;
};

// The first call creates the state and registers one reset hook, the static flag keeping later
// calls from adding more. A world reset replaces the whole state, which empties both the list and
// the cache.
BundleState& B() {
    static BundleState s;
    static bool hooked = [] {
        World::AddResetHook([] { B() = BundleState{}; });
        return true;
    }();
    (void)hooked;
    return s;
}

// Bundles may not reach files: every file callback refuses.
bool NoFileExists(const std::string&, void*) { return false; }
std::string NoExpand(const std::string& path, void*) { return path; }
// tinygltf passes the message on through its own error text, which LoadFromMemory reports, so a
// bundle that points at an outside file fails with this reason.
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err = "external file '" + path + "' refused: bundles carry their data inside";
    return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "no file writes";
    return false;
}

// Keep the encoded image bytes; Texture2D decodes them.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    // The size of -1 marks the image as not decoded. Returning true lets parsing go on whatever
    // the bytes are; a broken image comes to light in ReadTextures.
    image->image.assign(bytes, bytes + size);
    image->width = -1;
    image->height = -1;
    image->as_is = true;
    return true;
}

// glTF is right-handed, so x is flipped to reach the engine's left-handed space. For rotations the
// same flip negates y and z of the quaternion: 90 degrees about y becomes -90, while a turn about
// x stays as it is.
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
Quaternion Mirror(const Quaternion& q) { return {q.x, -q.y, -q.z, q.w}; }

} // namespace

// Holds the state of one load. The model and the bundle are references and must outlive the
// reader. The vectors keep glTF order, so an index in the file can be used on them directly. The
// first failure is kept in error, which is also how MakeNode reports trouble.
struct GltfReader {
    const tinygltf::Model& model;
    AssetBundle& bundle;
    std::string error;
    std::vector<std::shared_ptr<Mesh>> meshes;                    // by glTF mesh
    std::vector<std::vector<std::shared_ptr<Material>>> meshMats; // by glTF mesh, per primitive
    std::vector<bool> made;                                       // by glTF node: each becomes one object

    // Elements of an accessor as floats (count × components), bounds-checked.
    bool ReadFloats(int accessorIndex, int components, std::vector<float>& out) {
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return Fail("bad accessor");
        const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
        // Normalised integer data, which glTF allows for some channels, is turned away here. For
        // texture coordinates and colours the caller then goes on without that channel.
        if (acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
            tinygltf::GetNumComponentsInType(acc.type) != components)
            return Fail("accessor " + std::to_string(accessorIndex) + " is not float ×" + std::to_string(components));
        const unsigned char* base = nullptr;
        size_t stride = 0;
        if (!Locate(acc, 4u * static_cast<size_t>(components), base, stride)) return false;
        out.resize(acc.count * static_cast<size_t>(components));
        // Copied byte by byte because the data may be interleaved or unaligned. Positions sharing
        // a view with normals have a stride of 24 while 12 bytes are taken for each element.
        for (size_t i = 0; i < acc.count; ++i) std::memcpy(&out[i * components], base + i * stride, 4u * components);
        return true;
    }

    // Widens indices of 1, 2 or 4 bytes to int; other component types fail. Whether an index fits
    // its primitive's vertices is checked by ReadMeshes, which knows their count.
    bool ReadIndices(int accessorIndex, std::vector<int>& out) {
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return Fail("bad accessor");
        const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
        size_t size = acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                      : acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                      : acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                    : 0;
        if (size == 0 || acc.type != TINYGLTF_TYPE_SCALAR) return Fail("bad index accessor");
        const unsigned char* base = nullptr;
        size_t stride = 0;
        if (!Locate(acc, size, base, stride)) return false;
        out.resize(acc.count);
        for (size_t i = 0; i < acc.count; ++i) {
            const unsigned char* p = base + i * stride;
            // glTF stores numbers low byte first, so the bytes 0x34 0x12 give 0x1234.
            std::uint32_t v = size == 1 ? *p : size == 2 ? static_cast<std::uint32_t>(p[0] | (p[1] << 8)) : 0;
            if (size == 4) std::memcpy(&v, p, 4);
            // A larger value would turn negative in the int list.
            if (v > 0x7fffffffu) return Fail("index out of range");
            out[i] = static_cast<int>(v);
        }
        return true;
    }

    // Follows accessor, buffer view and buffer to the first element and checks that the last one
    // still lies inside. The outputs may be used only when it returns true. An accessor without a
    // buffer view, which glTF defines as zeros, is refused.
    bool Locate(const tinygltf::Accessor& acc, size_t elementSize, const unsigned char*& base, size_t& stride) {
        if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
            return Fail("accessor without data");
        const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return Fail("bad buffer");
        const auto& buf = model.buffers[static_cast<size_t>(view.buffer)].data;
        // Every element takes at least a byte, which also keeps stride × count from overflowing.
        if (acc.count > buf.size()) return Fail("accessor runs past its buffer");
        stride = view.byteStride ? view.byteStride : elementSize;
        size_t start = view.byteOffset + acc.byteOffset;
        // The last element needs its own size and not a full stride: three elements of 12 bytes at
        // stride 24 take 24 * 2 + 12 = 60 bytes.
        size_t need = acc.count == 0 ? 0 : stride * (acc.count - 1) + elementSize;
        // The order of the tests matters: start is known to be within the buffer before it is
        // subtracted, so the unsigned difference cannot wrap. The view's own length is checked as
        // well, so an accessor cannot read on into a neighbouring view.
        if (stride < elementSize || start > buf.size() || need > buf.size() - start ||
            acc.byteOffset + need > view.byteLength)
            return Fail("accessor runs past its buffer");
        base = buf.data() + start;
        return true;
    }

    // Keeps the first reason, since later ones are often only its consequences. It returns false
    // so that a reader can fail and leave in one statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // Makes one Texture2D for each glTF texture, in file order, because ReadMaterials uses the
    // texture index on this list. Two textures that share an image decode it twice.
    bool ReadTextures() {
        for (const auto& tex : model.textures) {
            auto t = std::make_shared<Texture2D>(2, 2);
            if (tex.source < 0 || tex.source >= static_cast<int>(model.images.size()))
                return Fail("texture without image");
            const auto& img = model.images[static_cast<size_t>(tex.source)];
            t->name = img.name.empty() ? tex.name : img.name;
            if (!t->LoadImage(img.image)) return Fail("image '" + t->name + "' is not a PNG or JPEG");
            bundle.textures_.push_back(t);
        }
        return true;
    }

    bool ReadMaterials() {
        for (const auto& m : model.materials) {
            std::string shaderName = "Standard";
            // A material may name its shader in the glTF extras; a missing entry or one that is
            // not a string leaves the Standard shader.
            if (m.extras.Has("shader") && m.extras.Get("shader").IsString())
                shaderName = m.extras.Get("shader").Get<std::string>();
            auto mat = std::make_shared<Material>(Shader::Find(shaderName));
            mat->name = m.name;
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                mat->SetColor(Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                    static_cast<float>(f[3])));
            // The index is -1 when the material has no base colour texture, and the material then
            // keeps the main texture it was created with.
            int ti = m.pbrMetallicRoughness.baseColorTexture.index;
            if (ti >= 0 && ti < static_cast<int>(bundle.textures_.size()))
                mat->SetMainTexture(bundle.textures_[static_cast<size_t>(ti)]);
            // A shader that is transparent already keeps its own mode and queue; only an opaque
            // one is switched for glTF's BLEND.
            if (m.alphaMode == "BLEND" && !mat->isTransparent()) {
                mat->SetFloat("_Mode", 3);
                mat->SetRenderQueue(3000);
            }
            bundle.materials_.push_back(mat);
        }
        return true;
    }

    // Makes one Mesh for each glTF mesh and one submesh for each primitive, with the vertices of
    // all primitives appended to shared arrays. Positions are required; normals, texture
    // coordinates and colours are optional.
    bool ReadMeshes() {
        for (const auto& gm : model.meshes) {
            auto mesh = std::make_shared<Mesh>(gm.name);
            std::vector<Vector3> v, n;
            std::vector<Vector2> uv;
            std::vector<Color> col;
            std::vector<std::vector<int>> subs;
            std::vector<std::shared_ptr<Material>> mats;
            // A channel is used only if every primitive has it, since its array must match the
            // vertices one to one. With 100 vertices with normals and 50 without, the array would
            // hold 100 entries for 150 vertices, so it is dropped and the normals are
            // recalculated.
            bool allN = true, allUV = true, allC = true;
            for (const auto& prim : gm.primitives) {
                if (prim.mode != TINYGLTF_MODE_TRIANGLES)
                    return Fail("mesh '" + gm.name + "': only triangles are read");
                auto pos = prim.attributes.find("POSITION");
                if (pos == prim.attributes.end()) return Fail("mesh '" + gm.name + "' without positions");
                std::vector<float> p, nn, t, c;
                if (!ReadFloats(pos->second, 3, p)) return false;
                // Vertices already present from earlier primitives; this primitive's indices are
                // shifted by that number below.
                size_t count = p.size() / 3, base = v.size();
                for (size_t i = 0; i < count; ++i) v.push_back(Mirror(Vector3(p[i * 3], p[i * 3 + 1], p[i * 3 + 2])));
                auto it = prim.attributes.find("NORMAL");
                if (it != prim.attributes.end() && ReadFloats(it->second, 3, nn) && nn.size() == p.size())
                    for (size_t i = 0; i < count; ++i)
                        n.push_back(Mirror(Vector3(nn[i * 3], nn[i * 3 + 1], nn[i * 3 + 2])));
                else
                    allN = false;
                it = prim.attributes.find("TEXCOORD_0");
                // glTF counts v from the top of the image and the engine from the bottom, so 0.25
                // becomes 0.75.
                if (it != prim.attributes.end() && ReadFloats(it->second, 2, t) && t.size() == count * 2)
                    for (size_t i = 0; i < count; ++i) uv.emplace_back(t[i * 2], 1.0f - t[i * 2 + 1]);
                else
                    allUV = false;
                it = prim.attributes.find("COLOR_0");
                // Asks for four components, so colours stored as RGB alone are left out.
                if (it != prim.attributes.end() && ReadFloats(it->second, 4, c) && c.size() == count * 4)
                    for (size_t i = 0; i < count; ++i)
                        col.emplace_back(c[i * 4], c[i * 4 + 1], c[i * 4 + 2], c[i * 4 + 3]);
                else
                    allC = false;
                // A message left here would make LoadFromMemory reject the whole bundle after the
                // nodes are built. Nothing important is lost, as a failure to read positions has
                // returned already.
                error.clear(); // optional channels may fail quietly
                std::vector<int> idx;
                // A primitive without indices uses its vertices in order, three to a triangle.
                if (prim.indices >= 0) {
                    if (!ReadIndices(prim.indices, idx)) return false;
                } else {
                    for (size_t i = 0; i < count; ++i) idx.push_back(static_cast<int>(i));
                }
                for (int& i : idx) {
                    // Tested against this primitive's own count before the shift. With base 100
                    // and count 50, index 7 becomes 107, while 50 is refused and cannot reach the
                    // next primitive's vertices.
                    if (i < 0 || static_cast<size_t>(i) >= count)
                        return Fail("mesh '" + gm.name + "': index out of range");
                    i += static_cast<int>(base);
                }
                subs.push_back(std::move(idx));
                // Exactly one material is stored for each submesh, with a fresh Standard one where
                // the file names none, so both lists stay aligned.
                mats.push_back(prim.material >= 0 && prim.material < static_cast<int>(bundle.materials_.size())
                                   ? bundle.materials_[static_cast<size_t>(prim.material)]
                                   : std::make_shared<Material>(Shader::Find("Standard")));
            }
            // Set ahead of the triangles, whose indices may exceed 16 bits in a mesh this large.
            if (v.size() > static_cast<size_t>(Mesh::kMaxUInt16Vertices)) mesh->SetIndexFormat(IndexFormat::UInt32);
            mesh->SetVertices(v);
            if (allN) mesh->SetNormals(n);
            if (allUV) mesh->SetUVs(uv);
            if (allC) mesh->SetColors(col);
            mesh->SetSubMeshCount(static_cast<int>(subs.size()));
            for (size_t s = 0; s < subs.size(); ++s)
                if (!mesh->SetTriangles(subs[s], static_cast<int>(s)))
                    return Fail("mesh '" + gm.name + "': bad triangles");
            // Has to follow the triangles, from which the normals are worked out.
            if (!allN) mesh->RecalculateNormals();
            meshes.push_back(mesh);
            meshMats.push_back(std::move(mats));
            bundle.meshes_.push_back(mesh);
        }
        return true;
    }

    // Builds the object for one node and then, by recursion, its children. The index must be in
    // range; LoadFromMemory checks the roots and the loop below the children. When a child fails,
    // the partly built object is still returned, so callers must look at error and not only at the
    // pointer.
    GameObject* MakeNode(int index, Transform* parent, int depth) {
        // Bounds the recursion, so a very deep file cannot exhaust the stack.
        if (depth > 256) {
            Fail("node hierarchy too deep");
            return nullptr;
        }
        // A node has one parent: one met again is a cycle or a shared child.
        if (made.size() != model.nodes.size()) made.assign(model.nodes.size(), false);
        if (made[static_cast<size_t>(index)]) {
            Fail("node " + std::to_string(index) + " appears twice in the hierarchy");
            return nullptr;
        }
        made[static_cast<size_t>(index)] = true;
        const auto& node = model.nodes[static_cast<size_t>(index)];
        GameObject* go = GameObject::CreateTemplate(node.name.empty() ? "Node" + std::to_string(index) : node.name);
        Transform* t = go->transform();
        if (parent) t->SetParent(parent, false);
        // glTF gives either a matrix or separate parts. The matrix is stored by columns, so
        // element c * 4 + r is row r of column c and the translation sits at 12, 13 and 14.
        if (node.matrix.size() == 16) {
            Matrix4x4 m;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) m(r, c) = static_cast<float>(node.matrix[static_cast<size_t>(c * 4 + r)]);
            t->SetLocalPosition(Mirror(m.GetPosition()));
            t->SetLocalRotation(Mirror(m.rotation()));
            t->SetLocalScale(m.lossyScale());
        } else {
            if (node.translation.size() == 3)
                t->SetLocalPosition(
                    Mirror(Vector3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                                   static_cast<float>(node.translation[2]))));
            // glTF orders a quaternion x, y, z, w, which is also the order the constructor takes
            // here.
            if (node.rotation.size() == 4)
                t->SetLocalRotation(
                    Mirror(Quaternion(static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                                      static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))));
            if (node.scale.size() == 3)
                t->SetLocalScale(Vector3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                                         static_cast<float>(node.scale[2])));
        }
        // The mesh index is -1 for a node that only groups others, which then gets no renderer.
        // Nodes using the same mesh share it and its materials.
        if (node.mesh >= 0 && node.mesh < static_cast<int>(meshes.size())) {
            go->AddComponent<MeshFilter>()->SetSharedMesh(meshes[static_cast<size_t>(node.mesh)]);
            go->AddComponent<MeshRenderer>()->SetSharedMaterials(meshMats[static_cast<size_t>(node.mesh)]);
        }
        for (int child : node.children) {
            if (child < 0 || child >= static_cast<int>(model.nodes.size())) {
                Fail("bad child node");
                return go;
            }
            // Null means the child itself was refused; building stops there because the whole load
            // will be dropped.
            if (!MakeNode(child, t, depth + 1)) return go;
        }
        return go;
    }
};

// Parses the bytes and either returns a registered bundle or logs the reason, stores it in error
// if given, and returns null. On success error is left untouched.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::vector<std::uint8_t>& bytes, std::string name,
                                                         std::string* error) {
    auto report = [&](const std::string& why) -> std::shared_ptr<AssetBundle> {
        Debug::LogError("AssetBundle '" + name + "': " + why);
        if (error) *error = why;
        return nullptr;
    };
    // A binary glTF starts with a 12-byte header whose first four bytes are "glTF". The length is
    // tested first so that the compare stays inside the data.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) return report("not a glTF binary file");
    tinygltf::TinyGLTF loader;
    // Both sets of callbacks must be in place before parsing, as tinygltf calls them while it
    // reads the model.
    loader.SetFsCallbacks({&NoFileExists, &NoExpand, &NoRead, &NoWrite, nullptr});
    loader.SetImageLoader(&KeepImageBytes, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), ""))
        return report(err.empty() ? "unreadable glTF" : err);
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name = name;
    GltfReader reader{model, *bundle, {}, {}, {}, {}};
    // On failure the resources made so far go with the local bundle, which has not been registered
    // yet.
    if (!reader.ReadTextures() || !reader.ReadMaterials() || !reader.ReadMeshes()) return report(reader.error);
    // A file without a default scene uses its first one.
    int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    std::vector<int> roots;
    if (sceneIndex < static_cast<int>(model.scenes.size()))
        roots = model.scenes[static_cast<size_t>(sceneIndex)].nodes;
    else
        for (size_t i = 0; i < model.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
    for (int r : roots)
        if (r < 0 || r >= static_cast<int>(model.nodes.size())) return report("bad scene node");
    GameObject* main = nullptr;
    // A single root becomes the main object itself and keeps its node name. Several roots, or
    // none, are gathered under a new object named after the bundle.
    if (roots.size() == 1) {
        main = reader.MakeNode(roots[0], nullptr, 0);
    } else {
        main = GameObject::CreateTemplate(name);
        for (int r : roots) reader.MakeNode(r, main->transform(), 1);
    }
    // MakeNode can fail and still leave objects behind, so the tree is removed before the error is
    // reported.
    if (!reader.error.empty()) {
        Object::DestroyImmediate(main);
        return report(reader.error);
    }
    bundle->main_ = main;
    bundle->loaded_ = true;
    // Registered only once complete, so GetAllLoadedAssetBundles does not show a half-built
    // bundle.
    B().loaded.push_back(bundle);
    return bundle;
}

AssetBundle::~AssetBundle() = default;

// Tries the main object's own name first and then searches below it. After Unload the main
// reference is empty and the result is null.
GameObject* AssetBundle::LoadAsset(std::string_view assetName) const {
    GameObject* main = main_.get();
    if (!main) return nullptr;
    if (main->name == assetName) return main;
    if (Transform* t = main->transform()->Find(assetName)) return t->gameObject();
    return nullptr;
}

// Lists the main object alone, although LoadAsset can also find objects below it.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    if (GameObject* main = main_.get()) out.push_back(main->name);
    return out;
}

GameObject* AssetBundle::InstantiateMain(Transform* parent) {
    if (!main_) {
        Debug::LogError("AssetBundle '" + name + "': unloaded, nothing to instantiate");
        return nullptr;
    }
    GameObject* copy = Object::Instantiate(main_.get(), parent, false);
    // Remembered so that Unload can destroy the copy on request; copies made elsewhere from the
    // template are not tracked.
    instances_.emplace_back(copy);
    return copy;
}

// With true, the tracked copies and the template are destroyed. With false, the copies stay in the
// world and the bundle merely forgets them, so a later Unload with true no longer reaches them.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects) {
        for (auto& i : instances_)
            if (i) Object::Destroy(i.get());
        if (main_) Object::DestroyImmediate(main_.get());
    }
    instances_.clear();
    main_.reset();
    loaded_ = false;
    auto& list = B().loaded;
    // This must stay the last step: the list may hold the last owning pointer, and erasing it then
    // destroys this very object.
    std::erase_if(list, [this](const std::shared_ptr<AssetBundle>& b) { return b.get() == this; });
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return B().loaded; }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Works on a copy because Unload removes entries from the shared list. The copy also keeps the
    // bundles alive until the loop is over.
    auto list = B().loaded;
    for (auto& b : list) b->Unload(unloadAllObjects);
}

// ---- downloads ----

namespace {
// Takes the last path part without query, fragment or extension: "a/b.v2.glb?x=1" gives "b.v2". A
// leading dot is not taken as an extension, and a path ending in a slash gives "bundle".
std::string BundleNameFromUrl(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (auto dot = last.rfind('.'); dot != std::string::npos && dot > 0) last = last.substr(0, dot);
    return last.empty() ? "bundle" : last;
}
} // namespace

// Returns an operation that ends with either a bundle or an error. On a cache hit it is already
// complete on return; otherwise the request's callback completes it.
std::shared_ptr<BundleRequest> BundleDownloader::Load(const std::string& url, int timeoutSeconds) {
    auto op = std::make_shared<BundleRequest>();
    op->url = url;
    // Shared by the cached and the downloaded path. Capturing op by value keeps the operation
    // alive until the callback has run.
    auto finish = [op](const std::vector<std::uint8_t>& bytes) {
        op->bundle = AssetBundle::LoadFromMemory(bytes, BundleNameFromUrl(op->url), &op->error);
        // Only bytes that loaded are kept, so after a broken download the next call fetches again.
        // On a cache hit the entry is assigned to itself, which a vector allows.
        if (op->bundle) B().cache[op->url] = bytes;
        op->SetProgress(1.0f);
        op->Complete();
    };
    if (auto it = B().cache.find(url); it != B().cache.end()) {
        op->fromCache = true;
        finish(it->second);
        return op;
    }
    auto request = HttpRequest::Get(url);
    request->timeout = timeoutSeconds;
    request->replyKind = HttpReplyKind::Bundle;
    request->Send();
    request->OnCompleted([op, finish](AsyncOperation& done) {
        auto* request = static_cast<HttpRequest*>(&done);
        if (request->result() != HttpResult::Success) {
            op->error = request->error().empty() ? "download failed" : request->error();
            Debug::LogError("Bundle download " + op->url + " failed: " + op->error);
            op->SetProgress(1.0f);
            // A failed download completes too, with bundle empty and error set, so whoever waits
            // on it is not left hanging.
            op->Complete();
            return;
        }
        finish(request->bytes());
    });
    return op;
}

// Matches the whole URL, so the same file with another query string counts as a different entry.
bool BundleDownloader::IsCached(const std::string& url) { return B().cache.count(url) > 0; }
void BundleDownloader::ClearCache() { B().cache.clear(); }

// Works like the bundle download but without a cache, so each call sends a request.
std::shared_ptr<TextureRequest> ImageDownloader::Load(const std::string& url, int timeoutSeconds) {
    auto op = std::make_shared<TextureRequest>();
    op->url = url;
    auto request = HttpRequest::Get(url);
    request->timeout = timeoutSeconds;
    request->replyKind = HttpReplyKind::Image;
    request->Send();
    request->OnCompleted([op](AsyncOperation& done) {
        auto* request = static_cast<HttpRequest*>(&done);
        if (request->result() != HttpResult::Success) {
            op->error = request->error().empty() ? "download failed" : request->error();
        } else {
            auto tex = std::make_shared<Texture2D>(2, 2);
            tex->name = BundleNameFromUrl(op->url);
            // The texture is handed over only once it has decoded; otherwise the operation ends
            // with an error and no texture.
            if (tex->LoadImage(request->bytes()))
                op->texture = tex;
            else
                op->error = "not a PNG or JPEG image";
        }
        // Failed requests and undecodable images meet here, so either way one message is logged
        // before the operation completes.
        if (!op->error.empty()) Debug::LogError("Image download " + op->url + " failed: " + op->error);
        op->SetProgress(1.0f);
        op->Complete();
    });
    return op;
}

} // namespace engine
