/*
 * Builds a box of six walls and a text around the first-person camera, and shows it while the room
 * loader is loading. Start builds it once, inactive; Update then compares the loader's state with
 * the last one it handled and switches the box on a change. mBox links the two: until Build has
 * set it, Update does nothing.
 */
#include "multiplayer/local_avatar/HeadsetLoadingBox.h"

#include "core/services/NeighbourServices.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"
#include "venue/RoomLoader.h"
#include "venue/ui/VRLoadingBox.h"

VQ_DEFINE_TYPE(HeadsetLoadingBox)

namespace {

// Each wall a quad turned to face the inside: +z, -z, -x, +x, ceiling, floor.
const engine::Vector3 kWallTurns[6] = {{0, 0, 0}, {0, 180, 0}, {0, -90, 0}, {0, 90, 0}, {-90, 0, 0}, {90, 0, 0}};

} // namespace

void HeadsetLoadingBox::Start() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    engine::Transform* camera = avatar ? avatar->firstPersonCamera() : nullptr;
    if (!camera) {
        engine::Debug::LogWarning("VR loading box: no first-person camera to stand around");
        SetEnabled(false);
        return;
    }
    Build(*camera);
}

void HeadsetLoadingBox::Build(engine::Transform& camera) {
    engine::GameObject* go = engine::GameObject::Create(kBoxName);
    // Inactive before the components are added, and left so: Update activates it when a load
    // begins.
    go->SetActive(false);
    go->transform()->SetParent(&camera, false);
    // The text panel lies on the box's -z side: turned, that is before the eyes.
    go->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto* box = go->AddComponent<VRLoadingBox>();
    for (const engine::Vector3& turn : kWallTurns) {
        engine::GameObject* wall = engine::CreatePrimitive(engine::PrimitiveType::Quad);
        wall->name = "Wall";
        // Walls only to be seen: nothing walks into them or points at them.
        if (auto* collider = wall->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
        wall->transform()->SetParent(go->transform(), false);
        wall->transform()->SetLocalEulerAngles(turn);
        // The wall gets its turn here but no position or size; the box receives it through this
        // list.
        box->walls.push_back(wall);
    }
    engine::GameObject* text = engine::GameObject::Create("Loading Text");
    text->transform()->SetParent(go->transform(), false);
    auto* mesh = text->AddComponent<engine::TextMesh>();
    mesh->text = kText;
    mesh->characterSize = 0.1f;
    box->textContainer = text;
    mBox = box;
}

void HeadsetLoadingBox::Update() {
    VRLoadingBox* box = mBox.get();
    RoomLoader* loader = RoomLoader::Instance();
    if (!box || !loader) return;
    const bool loading = loader->isLoading();
    // Going on only at a change makes the steps below run once per load, not every frame.
    if (loading == mShown) return;
    mShown = loading;
    if (loading) {
        // Kept because the hide message below names the room that was loading when the box came
        // up.
        mRoom = RoomLoader::Name(loader->currentRoom);
        // Set before activation, so the flag is already in place when the box wakes.
        box->updateSize = true;
        box->gameObject()->SetActive(true);
        engine::Debug::Log("VR loading box shown while " + mRoom + " loads");
    } else {
        box->gameObject()->SetActive(false);
        engine::Debug::Log("VR loading box hidden: " + mRoom + " is built");
    }
}
