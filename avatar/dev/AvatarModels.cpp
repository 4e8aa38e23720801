/*
 * Builds the avatar models, flat-coloured look textures and finger poses in code and registers
 * them by name. Register hands the engine builder functions rather than finished objects, so a
 * model, texture or pose comes into being when its builder runs. AddHandPoses later loads the
 * poses by the same names, so Register has to run first. The mesh, colour and curl tables here are
 * paired by index with the name arrays of AvatarModels and must keep their order and length.
 */
#include "avatar/dev/AvatarModels.h"

#include <memory>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace Kardel::Dev {

using engine::Color;
using Humanoid::Tracking::Side;
using Humanoid::Tracking::SideBone;

namespace {

constexpr const char* kMaleMeshes[] = {"MakeHuman_simplequimbelMesh", "MakeHuman_simpleTshirt_longsleeves_gameMesh",
                                       "MakeHuman_simpleJeans_GameMesh", "MakeHuman_simpleClassicShoes_gameMesh"};
// Holds just the parts that differ from one female body to the next; the two meshes they share are
// added in Register.
struct FemaleMeshes {
    const char* body;
    const char* hair;
    const char* outfit;
};
// Row i dresses kFemaleModels[i], so another model name needs another row. For example
// "female003", at index 2, gets the body female003Mesh with the hair cornrowsofzub5Mesh.
constexpr FemaleMeshes kFemaleMeshes[] = {
    {"female01Mesh", "braid01Mesh", "female_elegantsuit01Mesh"},
    {"female01Mesh", "braid01Mesh", "female_casualsuit01Mesh"},
    {"female003Mesh", "cornrowsofzub5Mesh", "female_elegantsuit01Mesh"},
    {"female004Mesh", "afro01Mesh", "female_casualsuit01Mesh"},
};

std::shared_ptr<engine::Texture2D> SolidTexture(const std::string& name, const Color& color) {
    auto texture = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false);
    texture->name = name;
    // One colour per pixel: the 4 by 4 texture needs exactly 16 entries, so a change of size must
    // change this count too.
    texture->SetPixels(std::vector<Color>(16, color));
    texture->Apply();
    return texture;
}

// A look part: a skinned-mesh object whose material carries the model's own
// (grey) texture until a look dresses it.
void AddLookMesh(engine::GameObject& model, const char* name) {
    engine::GameObject* go = engine::GameObject::CreateTemplate(name);
    go->transform()->SetParent(model.transform(), false);
    auto* renderer = go->AddComponent<engine::SkinnedMeshRenderer>();
    // A copy of the default material, so that renaming and texturing it for this part leaves the
    // shared default as it was.
    auto material = std::make_shared<engine::Material>(*engine::Primitives::DefaultMaterial());
    material->name = std::string(name) + " Material";
    material->SetMainTexture(SolidTexture(std::string(name) + " Own", Color{0.6f, 0.6f, 0.6f, 1.0f}));
    renderer->SetSharedMaterial(material);
}

// The label stays without text here; it is created so that it can be found under its name on the
// finished model.
void AddLabel(engine::GameObject& model, const char* name, float height) {
    engine::GameObject* go = engine::GameObject::CreateTemplate(name);
    go->transform()->SetParent(model.transform(), false);
    go->transform()->SetLocalPosition({0.0f, height, 0.0f});
    go->AddComponent<engine::TextMesh>();
}

// The skeleton comes first, then the parts and labels are hung directly under the root. The labels
// float above the head by a fixed margin: a 1.8 m model has its name tag at 2.05 m and the company
// tag 10 cm lower at 1.95 m.
void BuildModel(engine::GameObject& root, float height, const std::vector<const char*>& meshes) {
    engine::TestAvatarOptions options;
    options.height = height;
    engine::BuildTestAvatar(root, options);
    for (const char* mesh : meshes) AddLookMesh(root, mesh);
    AddLabel(root, Humanoid::HumanoidControl::kNameTag, height + 0.25f);
    AddLabel(root, Humanoid::HumanoidControl::kCompanyNameTag, height + 0.15f);
}

// Finger curls in degrees about the hand's forward axis, per phalanx and
// relative to the hand: proximal, intermediate, distal. Stored for the left
// side; the right hand shows them mirrored.
struct Curls {
    float proximal, intermediate, distal;
};

// Makes 12 bone rotations, three phalanges for each of four fingers; the thumb is not in the table
// and so gets no entry. The index finger has its own curl, which is what lets one function produce
// fists, open hands and pointing hands.
std::shared_ptr<Humanoid::Pose> HandPose(const char* name, Curls index, Curls others) {
    auto pose = std::make_shared<Humanoid::Pose>(name);
    const SideBone fingers[][3] = {
        {SideBone::IndexProximal, SideBone::IndexIntermediate, SideBone::IndexDistal},
        {SideBone::MiddleProximal, SideBone::MiddleIntermediate, SideBone::MiddleDistal},
        {SideBone::RingProximal, SideBone::RingIntermediate, SideBone::RingDistal},
        {SideBone::LittleProximal, SideBone::LittleIntermediate, SideBone::LittleDistal},
    };
    for (int f = 0; f < 4; ++f) {
        const Curls& c = f == 0 ? index : others;
        // Each phalanx is posed relative to the hand, not to the phalanx before it, so the curls
        // have to be summed along the finger. The male fist's 70, 80 and 50 degrees become 70, 150
        // and 200.
        const float angles[3] = {c.proximal, c.proximal + c.intermediate, c.proximal + c.intermediate + c.distal};
        for (int p = 0; p < 3; ++p) {
            auto bone = std::make_unique<Humanoid::BonePose>();
            bone->boneRef.type = Humanoid::Tracking::BoneType::SideBones;
            bone->boneRef.side = Side::AnySide;
            bone->boneRef.SetSideBoneId(fingers[f][p]);
            bone->referenceBoneRef.type = Humanoid::Tracking::BoneType::SideBones;
            bone->referenceBoneRef.side = Side::AnySide;
            bone->referenceBoneRef.SetSideBoneId(SideBone::Hand);
            bone->setRotation = true;
            bone->rotation = engine::Quaternion::Euler(0.0f, 0.0f, angles[p]);
            pose->bonePoses.push_back(std::move(bone));
        }
    }
    return pose;
}

} // namespace

// The builders capture their data by value because they can run after this function has returned,
// when its loop variables and colour tables are gone.
void AvatarModels::Register() {
    engine::Resources::RegisterTemplate(kMaleModel, [](engine::GameObject& root) {
        BuildModel(root, 1.8f, {std::begin(kMaleMeshes), std::end(kMaleMeshes)});
    });
    for (size_t i = 0; i < kFemaleModels.size(); ++i) {
        const FemaleMeshes m = kFemaleMeshes[i];
        // The struct is copied into the builder; its pointers lead to string literals, which last
        // as long as the program.
        engine::Resources::RegisterTemplate(kFemaleModels[i], [m](engine::GameObject& root) {
            BuildModel(root, 1.7f, {m.body, m.hair, m.outfit, "low-polyMesh", "zubs_basic_flatshoe2aMesh"});
        });
    }

    // One colour per entry of kMaleTextures, in its order: skin, shirt, trousers, shoes. The loops
    // below index these tables by the name arrays' sizes, so a name added in the header needs a
    // colour here.
    const Color maleColors[] = {{0.87f, 0.72f, 0.6f, 1}, {0.2f, 0.35f, 0.8f, 1}, {0.15f, 0.2f, 0.45f, 1}, {0, 0, 0, 1}};
    for (size_t i = 0; i < kMaleTextures.size(); ++i) {
        std::string name = kMaleTextures[i];
        Color c = maleColors[i];
        engine::Resources::RegisterAsset(name, [name, c] { return SolidTexture(name, c); });
    }
    const Color femaleColors[] = {{0.2f, 0.4f, 0.9f, 1},
                                  {0.05f, 0.05f, 0.05f, 1},
                                  {0.85f, 0.7f, 0.6f, 1},
                                  {0.3f, 0.3f, 0.3f, 1},
                                  {0.55f, 0.5f, 0.45f, 1}};
    for (size_t i = 0; i < kFemaleTextures.size(); ++i) {
        std::string name = kFemaleTextures[i];
        Color c = femaleColors[i];
        engine::Resources::RegisterAsset(name, [name, c] { return SolidTexture(name, c); });
    }
    const Color hairColors[] = {{0.35f, 0.22f, 0.12f, 1}};
    for (size_t i = 0; i < kFemaleHairChoices.size(); ++i) {
        std::string name = kFemaleHairChoices[i];
        Color c = hairColors[i];
        engine::Resources::RegisterAsset(name, [name, c] { return SolidTexture(name, c); });
    }

    // Closed, open, pointing; the female hands curl a little less.
    const Curls maleFist{70, 80, 50}, femaleFist{60, 75, 45}, open{0, 0, 0};
    // Each row is {index finger, other fingers} and follows the order of kHandPoses. Row 2, {open,
    // maleFist}, is "HandPointing": the index finger stays straight while the other three curl.
    const Curls shapes[6][2] = {{maleFist, maleFist},     {open, open}, {open, maleFist},
                                {femaleFist, femaleFist}, {open, open}, {open, femaleFist}};
    for (size_t i = 0; i < kHandPoses.size(); ++i) {
        const char* name = kHandPoses[i];
        Curls index = shapes[i][0], others = shapes[i][1];
        engine::Resources::RegisterAsset(name, [name, index, others] { return HandPose(name, index, others); });
    }
}

// Does nothing for a null humanoid and skips a hand that is missing. The poses are added in the
// order of kHandPoses because callers pick them by index; a name that loads no pose adds no entry,
// so later poses would no longer sit at their expected index.
void AvatarModels::AddHandPoses(Humanoid::HumanoidControl* humanoid) {
    if (!humanoid) return;
    for (Humanoid::HandTarget* hand : {humanoid->leftHandTarget.get(), humanoid->rightHandTarget.get()}) {
        if (!hand) continue;
        for (const char* name : kHandPoses)
            if (auto pose = engine::Resources::Load<Humanoid::Pose>(name)) hand->poseMixer_.Add(pose);
    }
}

} // namespace Kardel::Dev
