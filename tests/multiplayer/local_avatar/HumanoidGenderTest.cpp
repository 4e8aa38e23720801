// The venue avatar put into the profile's body and dressed on its named meshes.
#include "multiplayer/local_avatar/HumanoidGender.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "../support/LocalAvatarRig.h"
#include "avatar/dev/AvatarModels.h"
#include "core/Utilities.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"
#include "support/WorldTest.h"
#include "venue/ui/HudPositionManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Kardel::Dev::AvatarModels;

// One garment or body part: where to look and what should be on it. The texture is compared with
// the string TextureOn returns, so a mesh that is absent reports "no mesh" and can never pass as
// "none".
struct MeshLook {
    const char* mesh;
    std::string texture; // "none": the material is left without one
};

// One gender number of the profile and what follows from it. The avatar object carries "(Clone)"
// because it is an instance in the scene, while the announced name has to be the bare model name
// that other attendees receive.
struct BodyRow {
    // Becomes the gtest parameter name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    int gender;
    const char* avatarObject;
    const char* announcedModel;
    std::vector<MeshLook> looks;
};

// Used for the female outfit alone: the outfit mesh then has to end up without a texture, yet the
// name still has to travel unchanged in the message.
const std::string kMissing = "no_such_texture";

// The profile's look in every row: the dev textures, the female outfit one
// that has no resource.
void SetLook(DoNotDestroyData& p) {
    // Male and female fields are both filled whatever the gender, because the message is checked
    // for both sets and a body dressed from the wrong set then shows up as a wrong texture name.
    p.SkinColor = AvatarModels::kMaleTextures[0];
    p.ShirtColor = AvatarModels::kMaleTextures[1];
    p.PantsColor = AvatarModels::kMaleTextures[2];
    p.ShoesColor = AvatarModels::kMaleTextures[3];
    p.FemaleEyeColor = AvatarModels::kFemaleTextures[0];
    p.FemaleHairStyle = AvatarModels::kFemaleTextures[1];
    p.FemaleSkinColor = AvatarModels::kFemaleTextures[2];
    p.FemaleShoeColor = AvatarModels::kFemaleTextures[3];
    p.FemaleOutfit = kMissing;
}

std::vector<MeshLook> Male() {
    return {{"MakeHuman_simplequimbelMesh", "Skin_Type1"},
            {"MakeHuman_simpleTshirt_longsleeves_gameMesh", "Shirt_Striped_Blue"},
            {"MakeHuman_simpleJeans_GameMesh", "Jeans_Blue"},
            {"MakeHuman_simpleClassicShoes_gameMesh", "Shoes_Black"}};
}
// The four female bodies share the eye and shoe meshes and differ in hair, body and outfit mesh,
// hence the three parameters. The textures stay the same because SetLook gives each row the same
// profile.
std::vector<MeshLook> Female(const char* hair, const char* body, const char* outfit) {
    return {{"low-polyMesh", "blue_eye"},
            {hair, "braid_black"},
            {body, "female001_skin_type1"},
            {"zubs_basic_flatshoe2aMesh", "flatshoes_basictex2"},
            {outfit, "none"}};
}

// Numbers 1 to 4 each have their own model. Number 9 stands for one without a body: it must wear,
// and announce, the same model as 0.
const BodyRow kBodies[] = {
    {"Male", 0, "Avatar_MakeHuman_medium_TP(Clone)", "Avatar_MakeHuman_medium_TP", Male()},
    {"Female1", 1, "female001(Clone)", "female001", Female("braid01Mesh", "female01Mesh", "female_elegantsuit01Mesh")},
    {"Female2", 2, "female002(Clone)", "female002", Female("braid01Mesh", "female01Mesh", "female_casualsuit01Mesh")},
    {"Female3", 3, "female003(Clone)", "female003",
     Female("cornrowsofzub5Mesh", "female003Mesh", "female_elegantsuit01Mesh")},
    {"Female4", 4, "female004(Clone)", "female004", Female("afro01Mesh", "female004Mesh", "female_casualsuit01Mesh")},
    {"UnknownNumber", 9, "Avatar_MakeHuman_medium_TP(Clone)", "Avatar_MakeHuman_medium_TP", Male()},
};

class VenueAvatarTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The preferences folder exists before the rig and the profile in it are built, and
        // TearDown releases it last, after the world has gone.
        prefs.emplace("venue-avatar");
        rig.emplace();
        colliders = GameObject::Create("Colliders")->transform();
        hud = GameObject::Create(HumanoidGender::kMeetingHudName);
        // A recognisable starting place that differs from the female HUD position, so both a move
        // and the lack of one can be seen.
        hud->transform()->SetLocalPosition({1, 2, 3});
        hudPanel = hud->AddComponent<HudPositionManager>();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the rig first, while the world it lives in still
        // stands.
        rig.reset();
        WorldTest::TearDown();
        prefs.reset();
    }
    // Puts the body on the way the venue does and returns the component. Gender and look are set
    // before the component is added, and the HUD is wired before the single frame runs; a null HUD
    // leaves the component to find one itself.
    HumanoidGender* Dress(int gender, GameObject* wiredHud = nullptr) {
        rig->profile->Gender = gender;
        SetLook(*rig->profile);
        HumanoidGender* dressing = HumanoidGender::AddTo(rig->humanoid->gameObject(), colliders);
        dressing->meetingHUD = wiredHud;
        engine::Application::RunFrame(1.0f / 60);
        return dressing;
    }
    // Three outcomes are kept apart: "no mesh" when the child or its renderer is absent, "none"
    // when there is no material or no texture on it, and otherwise the texture's name.
    static std::string TextureOn(engine::Transform* avatar, const char* mesh) {
        GameObject* go = Utilities::SearchDownForChild(avatar, mesh);
        auto* r = go ? go->GetComponent<engine::Renderer>() : nullptr;
        if (!r) return "no mesh";
        auto texture = r->material() ? r->material()->mainTexture() : nullptr;
        return texture ? texture->GetName() : "none";
    }

    std::optional<mptest::TempPrefsFolder> prefs;
    std::optional<mptest::LocalAvatarRig> rig;
    engine::Transform* colliders = nullptr;
    GameObject* hud = nullptr;
    HudPositionManager* hudPanel = nullptr;
};

class BodyTest : public VenueAvatarTest, public ::testing::WithParamInterface<BodyRow> {};

TEST_P(BodyTest, WearsTheBodyDressedOnItsNamedMeshesAndAnnouncesIt) {
    const BodyRow& row = GetParam();
    HumanoidGender* dressing = Dress(row.gender);

    engine::Transform* avatar = rig->registry->avatar();
    // Fatal, since the lines below dereference the avatar.
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->gameObject()->name, row.avatarObject);
    EXPECT_TRUE(avatar->IsChildOf(rig->humanoid->transform()));
    ASSERT_TRUE(rig->humanoid->avatarRig);
    EXPECT_EQ(rig->humanoid->avatarRig->gameObject()->name, row.avatarObject) << "the model worn";
    for (const MeshLook& look : row.looks) EXPECT_EQ(TextureOn(avatar, look.mesh), look.texture) << look.mesh;

    // For number 9 this is false, so the component must report 0 although the profile keeps 9.
    const bool female = row.gender >= 1 && row.gender <= 4;
    EXPECT_EQ(dressing->gender, female ? row.gender : 0);
    // Compares a yes or no on both sides, so the male rows also fail if the colliders do land on
    // the female position.
    EXPECT_EQ(Vector3::Distance(colliders->position(), HumanoidGender::kFemaleCollidersPosition) < 1e-5f, female);
    EXPECT_EQ(Vector3::Distance(hud->transform()->localPosition(), HumanoidGender::kFemaleHudPosition) < 1e-5f, female)
        << "the meeting-room panel moves for the female height";

    // What the other attendees are told next.
    Kardel::Humanoid::HumanoidNetworking::InstantiateHumanoid message(*rig->humanoid);
    EXPECT_EQ(message.avatarPrefabName, row.announcedModel);
    // The profile's own number goes out as text, not the one the component settled on: the last
    // row sends "9" along with the male model name.
    EXPECT_EQ(message.gender, std::to_string(row.gender));
    EXPECT_EQ(message.femaleEyeColor, "blue_eye");
    EXPECT_EQ(message.skinColor, "Skin_Type1");
    EXPECT_EQ(message.femaleOutfit, kMissing);
}

INSTANTIATE_TEST_SUITE_P(Bodies, BodyTest, ::testing::ValuesIn(kBodies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VenueAvatarTest, AStoredNumberWithoutABodyWearsTheMaleBody) {
    // Stored in the preferences instead of set on the profile, so the number has to pass through
    // the profile's own loading first. The check on Gender below proves that it did before the
    // body is judged.
    engine::PlayerPrefs::SetInt(rig->profile->GenderPrefKey, 9);
    SetLook(*rig->profile);
    HumanoidGender::AddTo(rig->humanoid->gameObject(), colliders);
    engine::Application::RunFrame(1.0f / 60); // the profile reads the preferences first
    ASSERT_EQ(rig->profile->Gender, 9);
    ASSERT_NE(rig->registry->avatar(), nullptr);
    EXPECT_EQ(rig->registry->avatar()->gameObject()->name, HumanoidGender::kMaleAvatarName);
    EXPECT_EQ(TextureOn(rig->registry->avatar(), "MakeHuman_simpleJeans_GameMesh"), "Jeans_Blue");
}

TEST_F(VenueAvatarTest, AWiredMeetingHudIsNeverMoved) {
    GameObject* wired = GameObject::Create("SomeHud");
    // Number 2 is a female body, for which the HUD found by name would have been moved.
    HumanoidGender* dressing = Dress(2, wired);
    EXPECT_EQ(dressing->meetingHUD.get(), wired);
    EXPECT_EQ(hud->transform()->localPosition(), (Vector3{1, 2, 3})) << "FemaleSetup not called";
}

TEST_F(VenueAvatarTest, AnUnwiredMeetingHudIsFoundByName) {
    HumanoidGender* dressing = Dress(4);
    // With nothing wired, the component must pick up the object that SetUp created under
    // kMeetingHudName.
    EXPECT_EQ(dressing->meetingHUD.get(), hud);
    // The panel is flagged to skip its own position start-up as part of the female setup.
    EXPECT_TRUE(hudPanel->skipPosInit);
}

} // namespace
