/*
 * Builds a humanoid object tree bone by bone, then gives it two skinned meshes, an avatar
 * description and an Animator. BuildTestAvatar drives a Builder, whose Node method creates the
 * bones and records them in a list and, when the name is a humanoid bone, in a name map. The list
 * sets the bone order shared by the bind poses, the vertex weights and the renderer, so it must
 * not change once the body mesh is made. Random axes, when asked for, are applied after the
 * skeleton stands and before the mesh reads its rest pose.
 */
#include "engine/anim/TestAvatar.h"

#include <algorithm>
#include <map>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Carries what the bone helpers share. The options are held by reference, so they must outlive the
// builder. End nodes such as "LeftIndexTip" enter all but not bones, as their names match no
// humanoid bone.
struct Builder {
    bool isTemplate;
    const TestAvatarOptions& options;
    std::map<HumanBodyBones, std::string> bones;
    std::vector<Ref<Transform>> all;

    bool LeftOut(const std::string& name) const {
        const auto& out = options.leftOutFingers;
        return std::find(out.begin(), out.end(), name) != out.end();
    }

    // Offsets are written for a 1.8 m figure and scaled here: with height 0.9 the hips' 1.0
    // becomes 0.5. The parent is set without keeping the world pose, so the offset counts from the
    // parent.
    Transform* Node(Transform* parent, const std::string& name, const Vector3& local) {
        GameObject* go = isTemplate ? GameObject::CreateTemplate(name) : GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(local * (options.height / 1.8f));
        all.emplace_back(go->transform());
        if (auto id = HumanBoneFromName(name)) bones[*id] = name;
        return go->transform();
    }

    // Chains three phalanges and a tip outwards from the hand, with sx of -1 or 1 mirroring x. For
    // the left index the x positions from the hand are -0.09, -0.13, -0.155 and, for the tip,
    // -0.175.
    void Finger(Transform* hand, const std::string& side, const char* finger, float sx, const Vector3& base,
                const float (&lengths)[3]) {
        static const char* kParts[] = {"Proximal", "Intermediate", "Distal"};
        if (LeftOut(side + finger) || LeftOut(side + finger + kParts[0])) return;
        Transform* t = Node(hand, side + finger + kParts[0], {base.x * sx, base.y, base.z});
        for (int i = 1; i < 3; ++i) {
            // Stopping here also drops what would hang below: without "LeftIndexDistal" the chain
            // ends at the intermediate bone and gets no tip.
            if (LeftOut(side + finger + kParts[i])) return;
            t = Node(t, side + finger + kParts[i], {lengths[i - 1] * sx, 0, 0});
        }
        Node(t, side + finger + "Tip", {lengths[2] * sx, 0, 0});
    }

    void Arm(Transform* upperChest, const std::string& side, float sx, float shoulderHeight) {
        Transform* shoulder = Node(upperChest, side + "Shoulder", {0.04f * sx, shoulderHeight, 0});
        Transform* upper = Node(shoulder, side + "UpperArm", {0.12f * sx, 0, 0});
        Transform* lower = Node(upper, side + "LowerArm", {0.28f * sx, 0, 0});
        Transform* hand = Node(lower, side + "Hand", {0.26f * sx, 0, 0});
        hand->SetLocalScale(Vector3::one * options.handScale);
        Finger(hand, side, "Thumb", sx, {0.025f, -0.01f, 0.03f}, {0.035f, 0.03f, 0.025f});
        Finger(hand, side, "Index", sx, {0.09f, 0, 0.03f}, {0.04f, 0.025f, 0.02f});
        Finger(hand, side, "Middle", sx, {0.095f, 0, 0.01f}, {0.045f, 0.028f, 0.02f});
        Finger(hand, side, "Ring", sx, {0.09f, 0, -0.01f}, {0.04f, 0.026f, 0.02f});
        Finger(hand, side, "Little", sx, {0.08f, 0, -0.03f}, {0.03f, 0.02f, 0.018f});
    }

    // With the hips at 1.0, the drops of 0.05, 0.43 and 0.43 leave the foot 0.09 above the ground,
    // and the toes 0.03.
    void Leg(Transform* hips, const std::string& side, float sx) {
        Transform* upper = Node(hips, side + "UpperLeg", {0.09f * sx, -0.05f, 0});
        Transform* lower = Node(upper, side + "LowerLeg", {0, -0.43f, 0});
        Transform* foot = Node(lower, side + "Foot", {0, -0.43f, 0});
        if (!options.toes) return;
        Transform* toes = Node(foot, side + "Toes", {0, -0.06f, 0.13f});
        Node(toes, side + "Toes_End", {0, 0, 0.06f});
    }
};

std::shared_ptr<Mesh> BodyMesh(const Transform* root, const std::vector<Ref<Transform>>& bones) {
    // A box per bone that has a child, spanning to that child; bind poses at rest.
    std::vector<CombineInstance> parts;
    auto cube = Primitives::GetMesh(PrimitiveType::Cube);
    Matrix4x4 toRoot = root->worldToLocalMatrix();
    auto body = std::make_shared<Mesh>("Body");
    std::vector<int> partBone; // each box moves with the bone it starts at
    for (size_t i = 0; i < bones.size(); ++i) {
        const auto& b = bones[i];
        // Takes a point from root space to the bone's space at rest. One is stored for every bone,
        // before the skips below, so that index i means the same bone here and in the renderer's
        // list.
        body->bindposes.push_back(b->worldToLocalMatrix() * root->localToWorldMatrix());
        if (b->childCount() == 0) continue;
        Vector3 a = toRoot.MultiplyPoint3x4(b->position());
        // The first child decides the direction, so creation order matters: the spine is made
        // before the legs, the neck before the arms and the head's end node before the eyes.
        Vector3 c = toRoot.MultiplyPoint3x4(b->GetChild(0)->position());
        Vector3 d = c - a;
        float len = d.magnitude();
        // Short bones, such as the 0.02 distal phalanges, get no box, and a zero length does not
        // reach the division below.
        if (len < 0.03f) continue;
        // Thickness is 35% of the length within limits: 0.28 gives 0.098, while 0.43 would give
        // 0.1505 and is cut to 0.12.
        float thick = std::min(0.12f, std::max(0.015f, len * 0.35f));
        Quaternion rot = Quaternion::FromToRotation(Vector3::up, d / len);
        parts.push_back({cube, 0, Matrix4x4::TRS((a + c) * 0.5f, rot, {thick, len, thick})});
        partBone.push_back(static_cast<int>(i));
    }
    body->SetIndexFormat(IndexFormat::UInt32);
    body->CombineMeshes(parts, true, true);
    const size_t perPart = cube->vertices().size();
    body->boneWeights.resize(body->vertices().size());
    for (size_t v = 0; v < body->boneWeights.size(); ++v) {
        // The merged vertices follow the order of the parts, perPart to a part, so the quotient
        // names the part. Were perPart 24, vertex 50 would fall in part 2 and follow that box's
        // bone alone.
        body->boneWeights[v].boneIndex0 = partBone[std::min(v / perPart, partBone.size() - 1)];
        body->boneWeights[v].weight0 = 1.0f;
    }
    return body;
}

std::shared_ptr<Mesh> FaceMesh() {
    // A 3 × 3 grid in front of the head (object space of the "Face" node).
    auto face = std::make_shared<Mesh>("Face");
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            v.emplace_back(-0.06f + 0.06f * static_cast<float>(x), -0.08f + 0.08f * static_cast<float>(y), 0);
            uv.emplace_back(0.5f * static_cast<float>(x), 0.5f * static_cast<float>(y));
        }
    face->SetVertices(v);
    face->SetUVs(uv);
    std::vector<int> tri;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            int a = y * 3 + x;
            tri.insert(tri.end(), {a, a + 3, a + 1, a + 1, a + 3, a + 4});
        }
    face->SetTriangles(tri);
    face->RecalculateNormals();
    auto shape = [&](const char* name, std::initializer_list<std::pair<int, Vector3>> moves) {
        // Deltas are kept for all nine vertices, zero where the shape moves nothing. Vertices run
        // row by row from the bottom left, so 6 and 8 are the top corners and 0 to 2 the bottom
        // row.
        BlendShape s{name, std::vector<Vector3>(v.size(), Vector3::zero), {}};
        for (const auto& [i, d] : moves) s.deltaVertices[static_cast<size_t>(i)] = d;
        face->AddBlendShape(std::move(s));
    };
    shape("Blink_L", {{6, {0, -0.02f, 0}}});
    shape("Blink_R", {{8, {0, -0.02f, 0}}});
    shape("Smile", {{0, {-0.01f, 0.01f, 0}}, {2, {0.01f, 0.01f, 0}}});
    shape("MouthOpen", {{1, {0, -0.03f, 0}}});
    return face;
}

// Turns every bone's local axes by a random rotation; positions in the world stay.
void RandomiseAxes(const std::vector<Ref<Transform>>& bones, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    for (const auto& bone : bones) {
        std::vector<std::pair<Transform*, std::pair<Vector3, Quaternion>>> kept;
        // The direct children's world poses are noted before the turn and put back after it;
        // deeper nodes follow their parents. Without this the turn would swing the limbs.
        for (Transform* child : bone->children()) kept.push_back({child, {child->position(), child->rotation()}});
        bone->SetRotation(bone->rotation() * Quaternion::Euler(angle(random), angle(random), angle(random)));
        for (auto& [child, pose] : kept) child->SetPositionAndRotation(pose.first, pose.second);
    }
}

} // namespace

void BuildTestAvatar(GameObject& root) { BuildTestAvatar(root, TestAvatarOptions{}); }

void BuildTestAvatar(GameObject& root, const TestAvatarOptions& options) {
    Builder b{root.isTemplate(), options, {}, {}};
    Transform* armature = b.Node(root.transform(), "Armature", Vector3::zero);
    // The armature is no skin bone: dropping it from the list makes the hips index 0.
    b.all.clear();
    Transform* hips = b.Node(armature, "Hips", {0, 1.0f, 0});
    Transform* spine = b.Node(hips, "Spine", {0, 0.10f, 0});
    // Without a chest the spine carries the neck and the arms at the same places.
    Transform* upperChest = spine;
    // Stands in for the two chest offsets of 0.12 each, so the neck ends up at 1.50 and the head's
    // end node at 1.80 either way.
    float above = 0.24f;
    if (options.chest) {
        Transform* chest = b.Node(spine, "Chest", {0, 0.12f, 0});
        upperChest = b.Node(chest, "UpperChest", {0, 0.12f, 0});
        above = 0.0f;
    }
    Transform* neck = b.Node(upperChest, "Neck", {0, 0.16f + above, 0});
    Transform* head = b.Node(neck, "Head", {0, 0.10f, 0});
    b.Node(head, "HeadTop_End", {0, 0.20f, 0});
    if (options.eyes) {
        b.Node(head, "LeftEye", {-0.032f, 0.08f, 0.08f});
        b.Node(head, "RightEye", {0.032f, 0.08f, 0.08f});
    }
    b.Node(head, "Jaw", {0, -0.02f, 0.03f});
    b.Arm(upperChest, "Left", -1.0f, 0.10f + above);
    b.Arm(upperChest, "Right", 1.0f, 0.10f + above);
    b.Leg(hips, "Left", -1.0f);
    b.Leg(hips, "Right", 1.0f);
    if (options.randomAxesSeed != 0) RandomiseAxes(b.all, options.randomAxesSeed);
    if (options.firstPersonCamera) {
        GameObject* cameraGo = root.isTemplate() ? GameObject::CreateTemplate("First Person Camera")
                                                 : GameObject::Create("First Person Camera");
        cameraGo->transform()->SetParent(head, false);
        // Set in world terms because the head's own axes may have been turned at random by now.
        cameraGo->transform()->SetPosition(head->TransformPoint(Vector3::zero) +
                                           Vector3{0, 0.08f, 0.08f} * (options.height / 1.8f));
        cameraGo->transform()->SetRotation(root.transform()->rotation());
        cameraGo->AddComponent<Camera>();
    }

    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->name = "TestAvatarSkin";
    material->SetColor(Color(0.85f, 0.7f, 0.6f, 1.0f));

    GameObject* bodyGo = root.isTemplate() ? GameObject::CreateTemplate("Body") : GameObject::Create("Body");
    bodyGo->transform()->SetParent(root.transform(), false);
    auto* body = bodyGo->AddComponent<SkinnedMeshRenderer>();
    // The mesh is built in the root's space, which the body object shares as a child without an
    // offset. The bones assigned next must be the same list in the same order.
    body->SetSharedMesh(BodyMesh(root.transform(), b.all));
    body->bones = b.all;
    body->rootBone = hips;
    body->SetSharedMaterial(material);

    GameObject* faceGo = root.isTemplate() ? GameObject::CreateTemplate("Face") : GameObject::Create("Face");
    faceGo->transform()->SetParent(head, false);
    faceGo->transform()->SetLocalPosition({0, 0.09f, 0.1f});
    auto* face = faceGo->AddComponent<SkinnedMeshRenderer>();
    face->SetSharedMesh(FaceMesh());
    face->bones = {Ref<Transform>(head)};
    face->rootBone = head;
    face->SetSharedMaterial(material);

    auto* animator = root.AddComponent<Animator>();
    animator->avatar = Avatar::BuildHuman("TestAvatarAvatar", b.bones);
    if (options.controller) animator->SetRuntimeAnimatorController(options.controller);
}

} // namespace engine
