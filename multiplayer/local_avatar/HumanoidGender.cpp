/*
 * Gives the local avatar its body and clothes from the profile in DoNotDestroyData. AddTo loads
 * the body templates; Start then chooses one by the profile's Gender, has HumanoidControl change
 * to it, finds the new model below the humanoid, hands it to the registry and puts one texture on
 * each named mesh. The change must come before the search, because the meshes to dress belong to
 * the model that is then worn.
 */
#include "multiplayer/local_avatar/HumanoidGender.h"

#include <array>
#include <string>

#include "avatar/dev/AvatarModels.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "core/DoNotDestroyData.h"
#include "core/Utilities.h"
#include "core/services/NeighbourServices.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "venue/ui/HudPositionManager.h"

VQ_DEFINE_TYPE(HumanoidGender)

using Kardel::Humanoid::HumanoidControl;

namespace {

// Object names inside the models, matched by SearchDownForChild. If a mesh is renamed in a model,
// Dress no longer finds it and skips it without a message.
constexpr const char* kMaleSkin = "MakeHuman_simplequimbelMesh";
constexpr const char* kMaleShirt = "MakeHuman_simpleTshirt_longsleeves_gameMesh";
constexpr const char* kMaleTrousers = "MakeHuman_simpleJeans_GameMesh";
constexpr const char* kMaleShoes = "MakeHuman_simpleClassicShoes_gameMesh";
constexpr const char* kFemaleEyes = "low-polyMesh";
constexpr const char* kFemaleShoes = "zubs_basic_flatshoe2aMesh";

// The name of the worn model below the humanoid, then three meshes within it. Eyes and shoes are
// not listed because the four bodies share one mesh name for each.
struct FemaleBody {
    const char* avatar;
    const char* hair;
    const char* body;
    const char* outfit;
};
// By body 1 to 4.
constexpr std::array<FemaleBody, 4> kFemaleBodies{{
    {"female001(Clone)", "braid01Mesh", "female01Mesh", "female_elegantsuit01Mesh"},
    {"female002(Clone)", "braid01Mesh", "female01Mesh", "female_casualsuit01Mesh"},
    {"female003(Clone)", "cornrowsofzub5Mesh", "female003Mesh", "female_elegantsuit01Mesh"},
    {"female004(Clone)", "afro01Mesh", "female004Mesh", "female_casualsuit01Mesh"},
}};

// A name without a texture leaves the material without one.
void Dress(engine::Transform* avatar, const char* meshName, const std::string& textureName) {
    if (!avatar) return;
    engine::GameObject* mesh = Utilities::SearchDownForChild(avatar, meshName);
    auto* renderer = mesh ? mesh->GetComponent<engine::Renderer>() : nullptr;
    // A missing avatar, mesh or renderer skips this one piece, and the calls for the other pieces
    // still run.
    if (!renderer) return;
    std::shared_ptr<engine::Texture> texture =
        textureName.empty() ? nullptr : engine::Resources::Load<engine::Texture>(textureName);
    if (std::shared_ptr<engine::Material> material = renderer->material()) material->SetMainTexture(texture);
}

engine::Transform* ModelBelow(HumanoidControl& humanoid, const char* name) {
    engine::GameObject* go = Utilities::SearchDownForChild(humanoid.transform(), name);
    return go ? go->transform() : nullptr;
}

} // namespace

void HumanoidGender::Register(engine::TypeInfo& type) {
    type.Field("maleModel", &HumanoidGender::maleModel)
        .List("femaleModels", &HumanoidGender::femaleModels)
        .Field("gender", &HumanoidGender::gender)
        .Field("meetingHUD", &HumanoidGender::meetingHUD)
        .Field("colliders", &HumanoidGender::colliders);
}

void HumanoidGender::RemapReferences(const engine::ObjectRemap& remap) {
    remap(meetingHUD);
    remap(colliders);
}

void HumanoidGender::Start() {
    IIxoHumanoidManger* registry = NeighbourServices::LocalAvatar();
    auto* humanoid = registry ? dynamic_cast<HumanoidControl*>(registry->humanoidControl()) : nullptr;
    DoNotDestroyData* profile = DoNotDestroyData::Instance();
    // WearMale and WearFemale use DoNotDestroyData::Instance() without testing it and rely on this
    // check.
    if (!humanoid || !profile) return;
    const int body = profile->Gender;
    const bool hasFemaleBody = body >= 1 && body <= 4;
    // Bodies 1 to 4 use femaleModels[0] to [3]. The order of the tests matters: the range test
    // keeps a negative number from being cast to size_t, and the size test comes before the
    // indexing. With two templates loaded, body 3 fails 3 <= 2 and falls through to the male body.
    if (hasFemaleBody && static_cast<size_t>(body) <= femaleModels.size() && femaleModels[body - 1]) {
        WearFemale(*registry, *humanoid, body);
        return;
    }
    // A number with no body, or a body missing from the templates, wears the
    // male body rather than indexing past the list.
    if (body != 0)
        engine::Debug::LogWarning("HumanoidGender: no body " + std::to_string(body) + ", wearing the male body");
    WearMale(*registry, *humanoid);
}

void HumanoidGender::WearMale(IIxoHumanoidManger& registry, HumanoidControl& humanoid) {
    if (!maleModel) return;
    humanoid.remoteAvatar = maleModel.get();
    humanoid.ChangeAvatar(maleModel.get());
    engine::Transform* avatar = ModelBelow(humanoid, kMaleAvatarName);
    // If the model was not found, the registry is given null and each Dress call below returns at
    // once.
    registry.SetAvatar(avatar);
    const DoNotDestroyData& profile = *DoNotDestroyData::Instance();
    Dress(avatar, kMaleSkin, profile.SkinColor);
    Dress(avatar, kMaleShirt, profile.ShirtColor);
    Dress(avatar, kMaleTrousers, profile.PantsColor);
    Dress(avatar, kMaleShoes, profile.ShoesColor);
}

void HumanoidGender::WearFemale(IIxoHumanoidManger& registry, HumanoidControl& humanoid, int body) {
    // Start has checked that body is 1 to 4 and has a template. This list and kFemaleBodies are
    // both indexed by body - 1, so they must keep the same order: body 2 reads index 1,
    // "female002(Clone)".
    engine::GameObject* model = femaleModels[body - 1].get();
    humanoid.remoteAvatar = model;
    humanoid.ChangeAvatar(model);
    if (!meetingHUD) MoveMeetingHudForFemaleHeight();
    if (colliders) colliders->SetPosition(kFemaleCollidersPosition);

    const DoNotDestroyData& profile = *DoNotDestroyData::Instance();
    gender = profile.Gender;
    const FemaleBody& names = kFemaleBodies[body - 1];
    // Below the humanoid: remote avatars wear models of the same names.
    engine::Transform* avatar = ModelBelow(humanoid, names.avatar);
    registry.SetAvatar(avatar);
    Dress(avatar, kFemaleEyes, profile.FemaleEyeColor);
    Dress(avatar, names.hair, profile.FemaleHairStyle);
    Dress(avatar, names.body, profile.FemaleSkinColor);
    Dress(avatar, kFemaleShoes, profile.FemaleShoeColor);
    Dress(avatar, names.outfit, profile.FemaleOutfit);
}

void HumanoidGender::MoveMeetingHudForFemaleHeight() {
    engine::GameObject* hud = engine::GameObject::Find(kMeetingHudName);
    if (!hud) return;
    // Filling the field also marks the HUD as handled, since WearFemale calls this only while
    // meetingHUD is empty. When no HUD is found it stays empty.
    meetingHUD = hud;
    if (auto* panel = hud->GetComponent<HudPositionManager>()) panel->FemaleSetup(kFemaleHudPosition);
}

HumanoidGender* HumanoidGender::AddTo(engine::GameObject* humanoid, engine::Transform* collidersObject) {
    if (!humanoid) return nullptr;
    auto* dressing = humanoid->AddComponent<HumanoidGender>();
    dressing->maleModel = engine::Resources::LoadTemplate(Kardel::Dev::AvatarModels::kMaleModel);
    // The order of kFemaleModels decides the body numbers, the first being body 1. Each name takes
    // a slot even if its template comes back empty, so later bodies keep their numbers and Start's
    // test of the slot catches the gap.
    for (const char* name : Kardel::Dev::AvatarModels::kFemaleModels)
        dressing->femaleModels.emplace_back(engine::Resources::LoadTemplate(name));
    dressing->colliders = collidersObject;
    return dressing;
}
