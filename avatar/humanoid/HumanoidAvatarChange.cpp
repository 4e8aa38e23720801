// Changing the visible model under the avatar root: the old model goes (only
// the model: the targets rig, the tracking space and the body capsule stay),
// the new one is bound to the targets, gets its body colliders and sizes, and
// a remote avatar is dressed in its owner's look.
#include <array>
#include <string>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/IHumanoidNetworking.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/TransformExtension.h"
#include "core/Utilities.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace Kardel::Humanoid {

namespace {

// Mesh names that differ between the female models. The eyes and shoes below have the same mesh
// name for all four.
struct FemaleBody {
    const char* body;
    const char* hair;
    const char* outfit;
};
// By gender 1 to 4.
constexpr std::array<FemaleBody, 4> kFemaleBodies{{
    {"female01Mesh", "braid01Mesh", "female_elegantsuit01Mesh"},
    {"female01Mesh", "braid01Mesh", "female_casualsuit01Mesh"},
    {"female003Mesh", "cornrowsofzub5Mesh", "female_elegantsuit01Mesh"},
    {"female004Mesh", "afro01Mesh", "female_casualsuit01Mesh"},
}};
constexpr const char* kFemaleEyes = "low-polyMesh";
constexpr const char* kFemaleShoes = "zubs_basic_flatshoe2aMesh";

// Prefers a humanoid animator on the object itself, then takes the first humanoid one that the
// child search returns. Null for a null object or when none is humanoid.
engine::Animator* HumanoidAnimatorOf(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* own = go->GetComponent<engine::Animator>(); own && own->isHuman()) return own;
    for (auto* a : go->GetComponentsInChildren<engine::Animator>(true))
        if (a->isHuman()) return a;
    return nullptr;
}

// Climbs from t through its parents; t itself counts, and a null t gives false.
bool IsAncestorOrSelf(const engine::Transform* ancestor, const engine::Transform* t) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// The mesh's own material instance gets the texture; a name that finds no
// texture keeps the model's own, so one bad name does not blank a body part.
void ApplyTexture(engine::Transform* avatar, std::string_view meshName, const std::string& textureName) {
    engine::GameObject* mesh = Utilities::SearchDownForChild(avatar, meshName);
    auto* renderer = mesh ? mesh->GetComponent<engine::Renderer>() : nullptr;
    // A model without this mesh, or a mesh without a renderer, is passed over with no log entry;
    // just a missing texture gets a warning.
    if (!renderer) return;
    // An empty name skips the load and ends in the same warning as a name that is not found.
    std::shared_ptr<engine::Texture> texture =
        textureName.empty() ? nullptr : engine::Resources::Load<engine::Texture>(textureName);
    if (!texture) {
        engine::Debug::LogWarning("No texture named \"" + textureName + "\": " + std::string(meshName) +
                                  " keeps its own texture");
        return;
    }
    if (std::shared_ptr<engine::Material> material = renderer->material()) material->SetMainTexture(texture);
}

void SetLabel(engine::Transform* root, std::string_view name, std::string text) {
    engine::Transform* t = TransformExtension::FindDeepChild(root, name);
    auto* label = t ? t->gameObject()->GetComponent<engine::TextMesh>() : nullptr;
    if (!label) return;
    // With rich text on, a name that ApplyCompanyData has put in angle brackets could be read as a
    // markup tag and not be shown.
    label->richText = false;
    label->text = std::move(text);
}

} // namespace

namespace {

// The avatar's own objects under its root, which belong to no model.
class AvatarOwnObjects {
public:
    // Parts the avatar does not have are null entries, which IsCore skips. The pointers are raw,
    // so this object serves for the checks made before anything is destroyed.
    explicit AvatarOwnObjects(HumanoidControl& h)
        : humanoid_(h), core_{h.targetsRig ? h.targetsRig->transform() : nullptr, h.realWorld(),
                              h.bodyCapsule ? h.bodyCapsule->transform() : nullptr} {}

    // The objects whose loss breaks the avatar itself.
    bool IsCore(const engine::Transform* t) const {
        for (const engine::Transform* c : core_)
            if (c && t == c) return true;
        return false;
    }
    // Searches the whole subtree, because destroying an object takes everything below it along,
    // however deep a core object lies.
    bool ContainsCore(const engine::Transform* t) const {
        if (IsCore(t)) return true;
        for (int i = 0; i < t->childCount(); ++i)
            if (ContainsCore(t->GetChild(i))) return true;
        return false;
    }
    // A direct child of the root kept when the model sits on the root itself.
    bool IsKeptChild(const engine::Transform* t) const {
        if (IsCore(t)) return true;
        // The names keep such a child even where the avatar holds no reference to it, as with a
        // second object called "Real World".
        const std::string& n = t->gameObject()->name;
        if (n == "Target Rig" || n == "Real World" || n == "Body Capsule" || n == "Character Colliders" ||
            n == "Grab Socket" || n == "Pinch Socket")
            return true;
        // A hand bone that hangs directly under the root is kept as well.
        for (HandTarget* h : {humanoid_.leftHandTarget.get(), humanoid_.rightHandTarget.get()})
            if (h && h->hand.bone->transform && t == h->hand.bone->transform.get()) return true;
        return false;
    }

private:
    HumanoidControl& humanoid_;
    std::array<const engine::Transform*, 3> core_;
};

} // namespace

void HumanoidControl::ChangeAvatar(engine::GameObject* fpAvatarPrefab) { ChangeAvatar(fpAvatarPrefab, fpAvatarPrefab); }

void HumanoidControl::ChangeAvatar(engine::GameObject* fpAvatarPrefab, engine::GameObject* tpAvatarPrefab) {
    remoteAvatar = tpAvatarPrefab;
    // A refused change is not announced: the peers would load a model this avatar does not wear.
    if (!LocalChangeAvatar(fpAvatarPrefab) || !humanoidNetworking) return;
    // The peers get a name, not a model: that of the third-person template, or of the first-person
    // one where no other is given.
    humanoidNetworking->ChangeAvatar(this, remoteAvatar ? remoteAvatar->name : fpAvatarPrefab->name);
}

// Everything that can refuse the change comes first and leaves the old model as it was. From the
// release of the held objects on there is no way back, and the result is true.
bool HumanoidControl::LocalChangeAvatar(engine::GameObject* avatarPrefab) {
    if (!HumanoidAnimatorOf(avatarPrefab)) {
        engine::Debug::LogWarning(kNotSuitable);
        return false;
    }
    engine::Transform* root = transform();
    AvatarOwnObjects own(*this);
    // What goes: the old model's object, or the root's children that are the model's.
    std::vector<engine::Ref<engine::GameObject>> oldModel;
    // The model's animator may sit on an object of its own or on the avatar's root. The root has
    // to survive, so in the second case just the animator component and the children that belong
    // to the model go.
    bool rigOnRoot = avatarRig && avatarRig->gameObject() == gameObject();
    if (avatarRig && !rigOnRoot) {
        engine::Transform* model = avatarRig->transform();
        // Destroying this object would take the targets rig, the tracking space or the body
        // capsule with it, or it lies outside the avatar's root and is not this avatar's to
        // destroy.
        if (own.ContainsCore(model) || !IsAncestorOrSelf(root, model)) {
            engine::Debug::LogWarning(std::string(kNotSuitable) + ": the model of " + gameObject()->name +
                                      " holds the avatar's own objects; it stays");
            return false;
        }
        oldModel.emplace_back(model->gameObject());
    } else if (rigOnRoot) {
        for (int i = 0; i < root->childCount(); ++i) {
            engine::Transform* child = root->GetChild(i);
            // Has to come before the ContainsCore test, which is also true for a core object
            // itself: the other way round, a targets rig directly under the root would make the
            // change be refused.
            if (own.IsKeptChild(child)) continue;
            if (own.ContainsCore(child)) {
                engine::Debug::LogWarning(std::string(kNotSuitable) + ": the model of " + gameObject()->name +
                                          " cannot be told apart from the avatar's own objects; it stays");
                return false;
            }
            // Just collected at this point. A later child can still refuse the change, and
            // destroying children inside the loop would shift the indices it runs on.
            oldModel.emplace_back(child->gameObject());
        }
    }

    // Held objects would go with the old hands' sockets.
    for (HandTarget* h : {leftHandTarget.get(), rightHandTarget.get()})
        if (h && h->grabbedObject) h->LetGo();
    // The bones are cleared while the old model still exists, so that the targets do not go on
    // pointing into destroyed objects.
    HeadTarget::ClearBones(headTarget.get());
    HandTarget::ClearBones(leftHandTarget.get());
    HandTarget::ClearBones(rightHandTarget.get());

    for (auto& go : oldModel)
        if (go) engine::Object::DestroyImmediate(go.get());
    if (rigOnRoot && avatarRig) engine::Object::DestroyImmediate(avatarRig.get());
    avatarRig = nullptr;

    engine::GameObject* model = engine::Object::Instantiate(avatarPrefab, root->position(), root->rotation());
    model->transform()->SetParent(root, true);
    model->transform()->SetLocalPosition(engine::Vector3::zero);
    if (engine::Transform* camera = TransformExtension::FindDeepChild(model->transform(), "First Person Camera"))
        engine::Object::DestroyImmediate(camera->gameObject());
    if (headTarget && !headTarget->gameObject()->GetComponentInChildren<engine::Camera>(true))
        TrackingFactories::CheckCamera(headTarget.get());

    // The rig check precedes InitializeAvatar, which looks at targetsRig when it decides whether
    // to move the model's animator controller over.
    CheckTargetRig(this);
    InitializeAvatar();
    AddCharacterColliders();
    // Measured before the scaling step, since each of the three scaling methods compares the
    // player with this height. A number left from the old model would give the new one a wrong
    // size.
    avatarNeckHeight = GetAvatarNeckHeight();
    switch (scaling) {
    case ScalingType::ScaleAvatarToTracking:
        ScaleAvatarToTracking();
        break;
    case ScalingType::ScaleTrackingToAvatar:
        ScaleTrackingToAvatar();
        break;
    case ScalingType::SetHeightToAvatar:
        SetTrackingHeightToAvatar();
        break;
    case ScalingType::None:
        break;
    }
    // The new model's own transform is passed, so the mesh search starts there and not at the
    // avatar's root.
    ApplyCustomizations(model->transform());
    return true;
}

void HumanoidControl::InitializeAvatar() {
    avatarRig = GetAvatar(gameObject());
    // The targets rig carries the animation; the model's animator goes off,
    // the model itself stays visible.
    if (avatarRig && avatarRig->hasController() && targetsRig && !targetsRig->hasController()) {
        // The controller is moved, not shared, so on a second pass for the same model, such as the
        // one ScaleAvatar makes, avatarRig has none left and this block is skipped.
        targetsRig->SetRuntimeAnimatorController(avatarRig->runtimeAnimatorController());
        avatarRig->SetRuntimeAnimatorController(nullptr);
        avatarRig->SetEnabled(false);
    }
    RetrieveBones();
    InitAvatar();
    MatchTargetsToAvatar();
    if (leftHandTarget) leftHandTarget->StartTarget();
    if (rightHandTarget) rightHandTarget->StartTarget();
}

// Differs from InitializeAvatar in two ways: the model is the first humanoid animator found under
// the given root, and MatchTargetsToAvatar is not called. The targets rig is passed over in the
// search, because it may be humanoid and lie under the same root. With no match avatarRig ends up
// null, yet the later steps still run.
void HumanoidControl::InitializeAvatar2(engine::GameObject* avatarRoot) {
    engine::Animator* found = nullptr;
    if (avatarRoot)
        for (auto* a : avatarRoot->GetComponentsInChildren<engine::Animator>(true))
            if (a->isHuman() && a != targetsRig.get()) {
                found = a;
                break;
            }
    avatarRig = found;
    if (avatarRig && avatarRig->hasController() && targetsRig && !targetsRig->hasController()) {
        targetsRig->SetRuntimeAnimatorController(avatarRig->runtimeAnimatorController());
        avatarRig->SetRuntimeAnimatorController(nullptr);
        avatarRig->SetEnabled(false);
    }
    RetrieveBones();
    InitAvatar();
    if (leftHandTarget) leftHandTarget->StartTarget();
    if (rightHandTarget) rightHandTarget->StartTarget();
}

// ---- remote look ----

void HumanoidControl::ApplyCustomizations(engine::Transform* avatar) {
    if (!isRemote || !avatar) return;
    ApplyCompanyData();
    // Whatever is not 0 goes to the female method, which itself refuses numbers outside 1 to 4.
    if (gender == 0)
        ApplyMaleCustomizations(avatar);
    else
        ApplyFemaleCustomization(avatar);
}

void HumanoidControl::ApplyCompanyData() {
    // The search starts at the avatar's root, so labels that are not part of the model are found
    // too. An avatar without such a label is left alone.
    SetLabel(transform(), kNameTag, "<" + nameTag + ">");
    SetLabel(transform(), kCompanyNameTag, companyNameTag);
}

void HumanoidControl::ApplyMaleCustomizations(engine::Transform* avatar) {
    ApplyTexture(avatar, "MakeHuman_simplequimbelMesh", skinColor);
    ApplyTexture(avatar, "MakeHuman_simpleTshirt_longsleeves_gameMesh", shirtColor);
    ApplyTexture(avatar, "MakeHuman_simpleJeans_GameMesh", pantsColor);
    ApplyTexture(avatar, "MakeHuman_simpleClassicShoes_gameMesh", shoesColor);
}

void HumanoidControl::ApplyFemaleCustomization(engine::Transform* avatar) {
    // Tested before the number is used as an index: gender 1 reads row 0 and gender 4 row 3. A
    // negative gender also arrives here, as the caller sorts out just the 0.
    if (gender < 1 || gender > static_cast<int32_t>(kFemaleBodies.size())) {
        engine::Debug::LogWarning("No body for gender " + std::to_string(gender) + ": " + gameObject()->name +
                                  " is not dressed");
        return;
    }
    // An empty eye colour stops all five textures, not just the eyes, so a look that was not
    // filled in leaves the model as it is without a row of warnings.
    if (femaleEyeColor.empty()) return;
    const FemaleBody& body = kFemaleBodies[gender - 1];
    ApplyTexture(avatar, kFemaleEyes, femaleEyeColor);
    ApplyTexture(avatar, body.hair, femaleHairStyle);
    ApplyTexture(avatar, body.body, femaleSkinColor);
    ApplyTexture(avatar, kFemaleShoes, femaleShoeColor);
    ApplyTexture(avatar, body.outfit, femaleOutfit);
}

// ---- pose event ----

void HumanoidControl::UpdatePoseEvent() {
    // Without listeners the pose is not gathered at all.
    if (onHumanoidPose.empty()) return;
    // Taken once before the loop, so the listeners all get the same pose and time, even if one of
    // them moves the avatar.
    const HumanoidPose snapshot = HumanoidPose::Retrieve(*this, engine::Time::time());
    // By index: a listener may add another.
    for (size_t i = 0; i < onHumanoidPose.size(); ++i) onHumanoidPose[i](snapshot);
}

} // namespace Kardel::Humanoid
