/*
 * Flattens a GameObject tree into an in-memory glTF model and serialises it as the bytes of one
 * .glb. WriteBundle starts at the root with Node, which walks the tree depth first and pulls in
 * meshes, then their materials, then the textures of those. Raw data goes through View into the
 * single buffer 0, and the rest of the model refers to it by index. Maps keyed by pointer let a
 * shared mesh, material or texture be stored once. Buffer 0 has to exist before the first Node
 * call.
 */
#include <cstring>
#include <map>
#include <sstream>
#include <tiny_gltf.h>

#include "engine/assets/AssetBundle.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct Writer {
    tinygltf::Model model;
    std::vector<unsigned char>& buf() { return model.buffers[0].data; }
    // Raw pointers serve as identity keys here, so the source objects must stay alive and
    // unchanged while the writer works. The values are indices into the model's own lists.
    std::map<const Mesh*, int> meshes;
    std::map<const Material*, int> materials;
    std::map<const Texture2D*, int> textures;
    std::string error;

    // Appends a block to buffer 0 and returns its view index. Each block starts on a multiple of
    // four, which glTF requires for float and 32-bit index data: with 10 bytes in the buffer, two
    // zeros are added and the block starts at 12. The padding comes before byteOffset is read, so
    // it belongs to no view.
    int View(const void* data, size_t size, int target) {
        while (buf().size() % 4) buf().push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buf().size();
        v.byteLength = size;
        v.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buf().insert(buf().end(), p, p + size);
        model.bufferViews.push_back(v);
        return static_cast<int>(model.bufferViews.size()) - 1;
    }

    // Here count is the number of elements, not of floats. Floats and unsigned ints both take 4
    // bytes, so 10 positions of 3 floats make a view of 120 bytes.
    int Accessor(const void* data, size_t count, int components, int componentType, int type, int target) {
        size_t elem = componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ? 4 : 4;
        tinygltf::Accessor a;
        a.bufferView = View(data, count * elem * static_cast<size_t>(components), target);
        a.componentType = componentType;
        a.count = count;
        a.type = type;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size()) - 1;
    }

    // Returns -1, tinygltf's value for "no index", when the texture is null, is not a Texture2D or
    // cannot be encoded; the material is then written without a texture. Such failures are not
    // remembered in the map.
    int TextureOf(const std::shared_ptr<Texture>& t) {
        auto* tex = dynamic_cast<const Texture2D*>(t.get());
        if (!tex) return -1;
        if (auto it = textures.find(tex); it != textures.end()) return it->second;
        auto png = tex->EncodeToPNG();
        if (!png) return -1;
        tinygltf::Image img;
        img.name = tex->name;
        img.mimeType = "image/png";
        // Target 0 leaves the view without a GPU buffer target, since image bytes are neither
        // vertices nor indices.
        img.bufferView = View(png->data(), png->size(), 0);
        model.images.push_back(img);
        tinygltf::Texture gt;
        gt.source = static_cast<int>(model.images.size()) - 1;
        gt.name = tex->name;
        model.textures.push_back(gt);
        return textures[tex] = static_cast<int>(model.textures.size()) - 1;
    }

    int MaterialOf(const std::shared_ptr<Material>& m) {
        if (!m) return -1;
        if (auto it = materials.find(m.get()); it != materials.end()) return it->second;
        tinygltf::Material gm;
        gm.name = m->name;
        Color c = m->color();
        gm.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
        gm.pbrMetallicRoughness.baseColorTexture.index = TextureOf(m->mainTexture());
        if (m->isTransparent()) gm.alphaMode = "BLEND";
        tinygltf::Value::Object extras;
        // glTF has no field for an engine shader, so its name travels in the extras.
        extras["shader"] = tinygltf::Value(m->shader()->name);
        gm.extras = tinygltf::Value(extras);
        model.materials.push_back(gm);
        return materials[m.get()] = static_cast<int>(model.materials.size()) - 1;
    }

    int MeshOf(const std::shared_ptr<Mesh>& mesh, const std::vector<std::shared_ptr<Material>>& mats) {
        if (auto it = meshes.find(mesh.get()); it != meshes.end()) return it->second;
        // Mirrored x and flipped v: the reverse of what the reader does.
        std::vector<float> p, n, t;
        // The bounds start from the first vertex, not from zero, so a mesh far from the origin
        // does not get a box that includes the origin. An empty mesh gets zero bounds.
        Vector3 lo = mesh->vertexCount() ? mesh->vertices()[0] : Vector3::zero, hi = lo;
        for (const Vector3& v : mesh->vertices()) {
            p.insert(p.end(), {-v.x, v.y, v.z});
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        for (const Vector3& v : mesh->normals()) n.insert(n.end(), {-v.x, v.y, v.z});
        for (const Vector2& v : mesh->uv()) t.insert(t.end(), {v.x, 1.0f - v.y});
        int pos = Accessor(p.data(), mesh->vertices().size(), 3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                           TINYGLTF_TARGET_ARRAY_BUFFER);
        // Negating x swaps its ends: x from 1 to 3 is written as -3 to -1, so the minimum is -hi.x
        // and the maximum is -lo.x. glTF requires these bounds on POSITION.
        model.accessors[static_cast<size_t>(pos)].minValues = {-hi.x, lo.y, lo.z};
        model.accessors[static_cast<size_t>(pos)].maxValues = {-lo.x, hi.y, hi.z};
        int nor = n.empty() ? -1
                            : Accessor(n.data(), mesh->normals().size(), 3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                       TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
        int tex = t.empty() ? -1
                            : Accessor(t.data(), mesh->uv().size(), 2, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                       TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
        tinygltf::Mesh gm;
        gm.name = mesh->name;
        // Each submesh becomes a primitive with its own indices, while all of them share the same
        // vertex accessors.
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& idx = mesh->indices(s);
            tinygltf::Primitive prim;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            prim.attributes["POSITION"] = pos;
            if (nor >= 0) prim.attributes["NORMAL"] = nor;
            if (tex >= 0) prim.attributes["TEXCOORD_0"] = tex;
            prim.indices = Accessor(idx.data(), idx.size(), 1, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                    TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            // Submeshes beyond the material list reuse its last entry: three submeshes with two
            // materials get 0, 1, 1. Without materials the primitive's material stays unset.
            if (!mats.empty())
                prim.material =
                    MaterialOf(mats[static_cast<size_t>(std::min<int>(s, static_cast<int>(mats.size()) - 1))]);
            gm.primitives.push_back(prim);
        }
        model.meshes.push_back(gm);
        return meshes[mesh.get()] = static_cast<int>(model.meshes.size()) - 1;
    }

    int Node(const GameObject& go) {
        tinygltf::Node node;
        node.name = go.name;
        const Transform* t = go.transform();
        Vector3 p = t->localPosition();
        Quaternion q = t->localRotation();
        Vector3 s = t->localScale();
        node.translation = {-p.x, p.y, p.z};
        // Mirroring x keeps the x part of a rotation and reverses the y and z parts, so a quarter
        // turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). Scale is the same in
        // both frames.
        node.rotation = {q.x, -q.y, -q.z, q.w};
        node.scale = {s.x, s.y, s.z};
        auto* filter = go.GetComponent<MeshFilter>();
        auto* renderer = go.GetComponent<MeshRenderer>();
        if (filter && filter->sharedMesh()) {
            std::vector<std::shared_ptr<Material>> mats;
            if (renderer) mats = renderer->sharedMaterials();
            node.mesh = MeshOf(filter->sharedMesh(), mats);
        }
        // The node is stored before its children so that its index is known. Every recursive call
        // may grow model.nodes and move its elements, so the parent is looked up by index each
        // time; a reference kept across the call would dangle.
        int index = static_cast<int>(model.nodes.size());
        model.nodes.push_back(node);
        for (Transform* child : t->children()) {
            int c = Node(*child->gameObject());
            model.nodes[static_cast<size_t>(index)].children.push_back(c);
        }
        return index;
    }
};

} // namespace

std::optional<std::vector<std::uint8_t>> WriteBundle(const GameObject& root, std::string* error) {
    Writer w;
    w.model.buffers.emplace_back();
    w.model.asset.version = "2.0";
    w.model.asset.generator = "VirtualQuandor";
    int rootIndex = w.Node(root);
    tinygltf::Scene scene;
    scene.name = root.name;
    // One root node in the scene, which a reader of the bundle takes as the main asset.
    scene.nodes = {rootIndex};
    w.model.scenes.push_back(scene);
    w.model.defaultScene = 0;
    while (w.buf().size() % 4) w.buf().push_back(0);
    tinygltf::TinyGLTF gltf;
    std::ostringstream out;
    // The last two arguments turn pretty printing off and binary output on.
    if (!gltf.WriteGltfSceneToStream(&w.model, out, false, true)) {
        if (error) *error = "glTF writing failed";
        return std::nullopt;
    }
    std::string s = out.str();
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

} // namespace engine
