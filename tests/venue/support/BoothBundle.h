#pragma once
// A downloadable booth as the web API serves it: a bundle whose root holds the
// known booth parts (monitors and TV with a screen child, stands below them,
// backdrops, table, pamphlet rack, curtains). Also used to make the sample
// site's booth type.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace vqtest {

inline engine::GameObject* BoothPart(engine::GameObject* root, const std::string& name, engine::Vector3 at,
                                     bool screen = false) {
    engine::GameObject* part = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    part->name = name;
    part->transform()->SetParent(root->transform(), false);
    part->transform()->SetLocalPosition(at);
    if (screen) {
        engine::GameObject* s = engine::CreatePrimitive(engine::PrimitiveType::Quad);
        s->name = "Screen";
        s->transform()->SetParent(part->transform(), false);
    }
    return part;
}

// The booth object tree in the active scene (the caller destroys it).
inline engine::GameObject* MakeBoothTree(const std::string& rootName = "Booth_Type4") {
    engine::GameObject* root = engine::GameObject::Create(rootName);
    BoothPart(root, "Booth_Backdrop_Large", {0, 1.5f, 1.5f});
    BoothPart(root, "Booth_Backdrop_Small1", {-1.5f, 1.5f, 1.4f});
    BoothPart(root, "Booth_Backdrop_Small2", {1.5f, 1.5f, 1.4f});
    BoothPart(root, "Booth_Stand", {-1.0f, 0.5f, 0});
    BoothPart(root, "Booth_Stand 1", {1.0f, 0.5f, 0});
    BoothPart(root, "Booth_Monitor", {-1.0f, 1.2f, 0}, true);
    BoothPart(root, "Booth_Monitor 1", {1.2f, 1.2f, 0}, true);
    BoothPart(root, "TV_Stand", {0, 0.5f, 0.8f});
    BoothPart(root, "TV", {0, 1.3f, 0.8f}, true);
    BoothPart(root, "Booth_Table", {0, 0.4f, -0.5f});
    engine::GameObject* rack = BoothPart(root, "Booth_Pamphlet_Rack", {1.8f, 0.6f, -0.3f});
    // Where the viewer stands: on the rack's front face, so its button is not inside the rack.
    engine::GameObject* front = engine::GameObject::Create("RackFront");
    front->transform()->SetParent(rack->transform(), false);
    front->transform()->SetLocalPosition({0, 0, -0.55f});
    BoothPart(root, "Booth_Curtains", {0, 2.5f, 1.6f});
    return root;
}

inline std::vector<std::uint8_t> BoothBundleBytes() {
    engine::GameObject* root = MakeBoothTree();
    std::optional<std::vector<std::uint8_t>> bytes = engine::WriteBundle(*root);
    engine::Object::DestroyImmediate(root);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

} // namespace vqtest
