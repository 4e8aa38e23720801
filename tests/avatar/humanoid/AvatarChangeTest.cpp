/*
 * Exercises replacing the model of a humanoid avatar, from the swap itself to the textures and
 * name tags put on it and the manager that steps through a list of models. The fixture registers
 * the model templates, captures log messages and builds an avatar to change. A recording network
 * player notes the model names announced, so a test can compare what peers hear with what the
 * local user sees. The parameterised suites cover the female looks, the tag texts and the index
 * wrapping. Registration has to come before a template is loaded, and the avatar looks up its
 * network player when it is created.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "../targets/HandsFixture.h"
#include "avatar/dev/AvatarModels.h"
#include "avatar/humanoid/AvatarManager.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/IHumanoidNetworking.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "core/Utilities.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using namespace Kardel::Humanoid;
using Dev::AvatarModels;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

// A local networked player that records the model names it is told.
class ChangeRecorder : public engine::Behaviour, public IHumanoidNetworking {
public:
    // Names in the order they were announced. A test that starts an avatar manager finds the start
    // model in here already and clears the list if it is not wanted.
    std::vector<std::string> changes;
    void Send(bool) override {}
    void Send(uint8_t) override {}
    void Send(int32_t) override {}
    void Send(float) override {}
    void Send(const Vector3&) override {}
    void Send(const Quaternion&) override {}
    std::optional<bool> ReceiveBool() override { return std::nullopt; }
    std::optional<uint8_t> ReceiveByte() override { return std::nullopt; }
    std::optional<int32_t> ReceiveInt() override { return std::nullopt; }
    std::optional<float> ReceiveFloat() override { return std::nullopt; }
    std::optional<Vector3> ReceiveVector3() override { return std::nullopt; }
    std::optional<Quaternion> ReceiveQuaternion() override { return std::nullopt; }
    float sendRate() const override { return 15; }
    Pawn::PawnNetworking::DebugLevel debug() const override { return Pawn::PawnNetworking::DebugLevel::Error; }
    Pawn::PawnNetworking::Smoothing smoothing() const override { return Pawn::PawnNetworking::Smoothing::None; }
    bool createLocalRemotes() const override { return false; }
    void SetCreateLocalRemotes(bool) override {}
    bool isLocal() const override { return true; }
    void InstantiatePawn(Pawn::PawnControl*) override {}
    void DestroyPawn(Pawn::PawnControl*) override {}
    void Grab(Pawn::PawnHand*, GameObject*, bool) override {}
    void LetGo(Pawn::PawnHand*) override {}
    void InstantiateHumanoid(HumanoidControl*) override {}
    void DestroyHumanoid(HumanoidControl*) override {}
    // The view is copied into a string because the text behind it need not outlive the call.
    void ChangeAvatar(HumanoidControl*, std::string_view name) override { changes.emplace_back(name); }
};

class AvatarChangeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        AvatarModels::Register();
        // The sink captures this fixture, so it has to be taken out again in TearDown before the
        // fixture is gone. SetSink hands back the earlier sink for that purpose.
        old_ = engine::Debug::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        // Restored first, so messages logged while the world is torn down no longer reach logs.
        engine::Debug::SetSink(old_);
        WorldTest::TearDown();
    }

    // The test avatar on a child "Model" of the root, or on the root itself.
    static HumanoidControl* Avatar(bool rigOnRoot = false) {
        GameObject* root = GameObject::Create("Avatar");
        if (rigOnRoot) {
            engine::BuildTestAvatar(*root);
        } else {
            GameObject* model = GameObject::Create("Model");
            model->transform()->SetParent(root->transform(), false);
            engine::BuildTestAvatar(*model);
        }
        // Added last because the component looks for its rig as it is added: the tests read
        // avatarRig and the targets straight afterwards, without running a frame.
        return root->AddComponent<HumanoidControl>();
    }
    static GameObject* Template(const char* name) { return engine::Resources::LoadTemplate(name); }
    // Fills the male and the female choices alike but leaves gender and isRemote alone, so those
    // two decide what is applied. A test overrides single fields after this call and before the
    // swap.
    static void DressAll(HumanoidControl* h) {
        h->nameTag = "Anna";
        h->companyNameTag = "Lift & Co";
        h->skinColor = "Skin_Type1";
        h->shirtColor = "Shirt_Striped_Blue";
        h->pantsColor = "Jeans_Blue";
        h->shoesColor = "Shoes_Black";
        h->femaleEyeColor = "blue_eye";
        h->femaleHairStyle = "braid_black";
        h->femaleSkinColor = "female001_skin_type1";
        h->femaleShoeColor = "flatshoes_basictex2";
        h->femaleOutfit = "blouseskirt_pattern_greytan";
    }
    // The main texture's name on that mesh below the avatar.
    static std::string TextureOn(HumanoidControl* h, std::string_view mesh) {
        GameObject* go = Utilities::SearchDownForChild(h->transform(), mesh);
        auto* r = go ? go->GetComponent<engine::Renderer>() : nullptr;
        // A missing mesh, a mesh without a texture and a textured mesh give three different
        // results, so a mesh that was never found cannot pass for one that kept its own texture.
        if (!r) return "no mesh";
        auto texture = r->material() ? r->material()->mainTexture() : nullptr;
        return texture ? texture->GetName() : "none";
    }
    // The name the test models give a mesh's original texture, for example "low-polyMesh Own".
    // Finding it means the mesh was not dressed.
    static std::string Own(std::string_view mesh) { return std::string(mesh) + " Own"; }
    static engine::TextMesh* Label(HumanoidControl* h, const char* name) {
        GameObject* go = Utilities::SearchDownForChild(h->transform(), name);
        return go ? go->GetComponent<engine::TextMesh>() : nullptr;
    }
    // Searches everything logged since SetUp, including messages from building the avatar.
    bool Logged(std::string_view part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logs;

private:
    engine::Debug::Sink old_;
};

TEST_F(AvatarChangeTest, TheNetworkHearsTheThirdPersonNameWhileTheUserSeesTheFirst) {
    // The player has to exist before the avatar, which picks up its networking while it is being
    // created.
    auto* net = GameObject::Create("Player")->AddComponent<ChangeRecorder>();
    HumanoidControl* h = Avatar();
    ASSERT_EQ(h->humanoidNetworking, net);

    h->ChangeAvatar(Template(AvatarModels::kMaleModel));
    // The first model is shown to the user and the second is the one peers get. With one argument,
    // as in the call before, the same model serves both.
    h->ChangeAvatar(Template("female001"), Template("female003"));
    EXPECT_EQ(net->changes, (std::vector<std::string>{AvatarModels::kMaleModel, "female003"}));
    ASSERT_TRUE(h->avatarRig);
    EXPECT_EQ(h->avatarRig->gameObject()->name, "female001(Clone)");
    EXPECT_EQ(h->avatarRig->transform()->parent(), h->transform());
    // The remote avatar is the template itself, not a copy of it, whereas the shown model is an
    // instance with "(Clone)" in its name.
    EXPECT_EQ(h->remoteAvatar.get(), Template("female003"));
    EXPECT_EQ(Utilities::SearchDownForChild(h->transform(), "Avatar_MakeHuman_medium_TP(Clone)"), nullptr)
        << "the earlier model is gone";
}

TEST_F(AvatarChangeTest, TheNewModelIsBoundMeasuredAndStripped) {
    engine::TestAvatarOptions withCamera;
    withCamera.firstPersonCamera = true;
    withCamera.height = 1.5f;
    // The options are captured by value, so the registered builder does not depend on a local that
    // ends with this test.
    engine::Resources::RegisterTemplate("ShortModel",
                                        [withCamera](GameObject& root) { engine::BuildTestAvatar(root, withCamera); });
    HumanoidControl* h = Avatar();
    // With scaling off, the neck height measured after the swap reflects the new model's own size.
    h->scaling = HumanoidControl::ScalingType::None;
    // Read before the swap, which overwrites it with the new model's measure.
    float tallNeck = h->avatarNeckHeight;
    ASSERT_TRUE(h->LocalChangeAvatar(Template("ShortModel")));
    // Neck height follows body height: a model of 1.5 against one of 1.8 gives a factor of about
    // 0.833.
    EXPECT_NEAR(h->avatarNeckHeight, tallNeck * 1.5f / 1.8f, 1e-3f);
    EXPECT_EQ(Utilities::SearchDownForChild(h->avatarRig->transform(), "First Person Camera"), nullptr);
    // The targets keep pointers to bones. If the swap did not bind them again, they would still
    // refer to the model that was removed.
    engine::Transform* neck = h->headTarget->neck.bone->transform.get();
    ASSERT_NE(neck, nullptr);
    EXPECT_EQ(neck, h->avatarRig->GetBoneTransform(engine::HumanBodyBones::Neck)) << "bones of the new model";
    EXPECT_TRUE(h->avatarRig->gameObject()->activeInHierarchy());
    // Nothing is checked after these frames. They run the avatar's updates on the freshly bound
    // bones, where a stale one would show up.
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
}

TEST_F(AvatarChangeTest, AnAnimatedModelHandsItsControllerOverAndStaysVisible) {
    engine::TestAvatarOptions animated;
    animated.controller = std::make_shared<engine::AnimatorController>();
    engine::Resources::RegisterTemplate("AnimatedModel",
                                        [animated](GameObject& root) { engine::BuildTestAvatar(root, animated); });
    HumanoidControl* h = Avatar();
    ASSERT_TRUE(h->LocalChangeAvatar(Template("AnimatedModel")));
    ASSERT_TRUE(h->avatarRig);
    // This compares shared pointers, so the targets rig has to hold the very controller the model
    // came with and not an equal one.
    EXPECT_EQ(h->targetsRig->runtimeAnimatorController(), animated.controller);
    EXPECT_FALSE(h->avatarRig->hasController());
    EXPECT_FALSE(h->avatarRig->enabled()) << "the model's animator goes off";
    EXPECT_TRUE(h->avatarRig->gameObject()->activeInHierarchy()) << "the model itself stays visible";
    // Switching the animator off must not cost the bone lookup: the hips are still found through
    // the disabled rig.
    EXPECT_EQ(h->hipsTarget->hips.bone->transform.get(), h->avatarRig->GetBoneTransform(engine::HumanBodyBones::Hips));
}

TEST_F(AvatarChangeTest, InitializingBelowAnObjectKeepsTheTargetsWhereTheyAre) {
    HumanoidControl* h = Avatar();
    engine::Animator* model = h->avatarRig.get();
    engine::Transform* head = h->headTarget->transform();
    // The shift is far larger than the tolerances below, so a target left alone (under 1e-5 from
    // here) and one matched to the model again (over 0.2 away) cannot be confused.
    const Vector3 moved = head->position() + Vector3{0.3f, 0, 0};
    head->SetPosition(moved);
    h->InitializeAvatar2(model->gameObject());
    EXPECT_EQ(h->avatarRig.get(), model);
    EXPECT_LT(Vector3::Distance(head->position(), moved), 1e-5f) << "not matched to the model again";
    h->InitializeAvatar();
    EXPECT_GT(Vector3::Distance(head->position(), moved), 0.2f) << "InitializeAvatar matches them";
}

TEST_F(AvatarChangeTest, ATemplateWithoutAHumanoidIsRefusedAndNothingIsSent) {
    // The builder adds nothing, so the template has no animator and no bones to bind.
    engine::Resources::RegisterTemplate("Crate", [](GameObject&) {});
    auto* net = GameObject::Create("Player")->AddComponent<ChangeRecorder>();
    HumanoidControl* h = Avatar();
    engine::Animator* before = h->avatarRig.get();
    h->ChangeAvatar(Template("Crate"));
    EXPECT_TRUE(Logged(HumanoidControl::kNotSuitable));
    // The refusal comes before the old model is given up and before the network is told, so a bad
    // template leaves user and peers as they were.
    EXPECT_EQ(h->avatarRig.get(), before);
    EXPECT_TRUE(net->changes.empty());
}

TEST_F(AvatarChangeTest, AModelOnTheRootGoesWithoutTheAvatarsOwnObjectsAfterLettingGo) {
    std::vector<std::string> calls;
    // The interaction is installed globally and writes into the local list, which is why the test
    // uninstalls it at its end.
    HandInteraction::Install(std::make_shared<RecordingInteraction>(calls));
    // With the rig on the root, the old model cannot be removed by destroying one object: the root
    // also carries the humanoid. Its animator and model children have to go one by one while the
    // avatar's own children stay.
    HumanoidControl* h = Avatar(true);
    h->physics = true;
    h->AddCharacterColliders();
    // These references turn false once their object is destroyed, so they can be tested after the
    // swap where a raw pointer could not.
    engine::Ref<engine::Transform> targetsRig(h->targetsRig->transform());
    engine::Ref<engine::Transform> realWorld(h->realWorld());
    ASSERT_TRUE(h->bodyCapsule);
    engine::Ref<engine::Transform> capsule(h->bodyCapsule->transform());
    GameObject* cup = GameObject::Create("Cup");
    h->rightHandTarget->Grab(cup);
    ASSERT_EQ(h->rightHandTarget->grabbedObject.get(), cup);

    ASSERT_TRUE(h->LocalChangeAvatar(Template(AvatarModels::kMaleModel)));
    EXPECT_TRUE(targetsRig && realWorld && capsule) << "the targets rig, tracking space and body capsule stay";
    EXPECT_EQ(h->targetsRig->transform(), targetsRig.get());
    EXPECT_EQ(h->gameObject()->GetComponent<engine::Animator>(), nullptr) << "the root's own animator went";
    EXPECT_EQ(h->avatarRig->gameObject()->name, std::string(AvatarModels::kMaleModel) + "(Clone)");
    // The hand must let go before its bones are removed. The empty reference and the recorded
    // "LetGo R" together show a proper release, not merely a lost hand.
    EXPECT_EQ(h->rightHandTarget->grabbedObject.get(), nullptr) << "let go while the old hand was still there";
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LetGo R"), calls.end());
    // Just the direct children of the root are compared. The new model sits one level down under
    // its clone, so parts of its own with these names do not matter.
    for (engine::Transform* child : h->transform()->children())
        for (const char* old : {"Armature", "Body", "Face"}) EXPECT_NE(child->gameObject()->name, old);
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
    HandInteraction::Install(nullptr);
}

TEST_F(AvatarChangeTest, AModelHoldingTheAvatarsOwnObjectsStays) {
    HumanoidControl* h = Avatar();
    engine::Animator* before = h->avatarRig.get();
    // With the tracking space below the model, destroying the model would take the tracking space
    // along. The swap has to notice this and refuse before it changes anything.
    h->realWorld()->SetParent(before->transform(), true);
    EXPECT_FALSE(h->LocalChangeAvatar(Template(AvatarModels::kMaleModel)));
    EXPECT_TRUE(Logged(HumanoidControl::kNotSuitable));
    EXPECT_EQ(h->avatarRig.get(), before);
    EXPECT_NE(h->headTarget->neck.bone->transform.get(), nullptr) << "bones kept";
}

TEST_F(AvatarChangeTest, ALocalAvatarGetsNoLook) {
    HumanoidControl* h = Avatar();
    DressAll(h);
    ASSERT_TRUE(h->LocalChangeAvatar(Template(AvatarModels::kMaleModel)));
    // The avatar is not marked remote, so even a full set of choices leaves the skin's own texture
    // and an empty name tag.
    EXPECT_EQ(TextureOn(h, "MakeHuman_simplequimbelMesh"), Own("MakeHuman_simplequimbelMesh"));
    EXPECT_EQ(Label(h, HumanoidControl::kNameTag)->text, "");
}

TEST_F(AvatarChangeTest, ARemoteMaleIsDressedAndAMissingMeshOrTextureIsSkipped) {
    HumanoidControl* h = Avatar();
    // Has to be set before the swap, because the look is applied while the model is being changed.
    h->isRemote = true;
    DressAll(h);
    h->shoesColor = "Shoes_Nowhere";
    // The texture of this name exists, but the path around it must not be followed. The jeans
    // therefore keep their own texture.
    h->pantsColor = "../textures/Jeans_Blue";
    ASSERT_TRUE(h->LocalChangeAvatar(Template(AvatarModels::kMaleModel)));
    EXPECT_EQ(TextureOn(h, "MakeHuman_simplequimbelMesh"), "Skin_Type1");
    EXPECT_EQ(TextureOn(h, "MakeHuman_simpleTshirt_longsleeves_gameMesh"), "Shirt_Striped_Blue");
    EXPECT_EQ(TextureOn(h, "MakeHuman_simpleJeans_GameMesh"), Own("MakeHuman_simpleJeans_GameMesh"))
        << "a name that leaves the resources finds nothing";
    EXPECT_EQ(TextureOn(h, "MakeHuman_simpleClassicShoes_gameMesh"), Own("MakeHuman_simpleClassicShoes_gameMesh"))
        << "an unknown texture keeps the model's own";
    EXPECT_TRUE(Logged("Shoes_Nowhere"));

    engine::Transform* model = h->avatarRig->transform();
    // Removed immediately, so the mesh is already missing when the customizations are applied
    // again in this same frame.
    engine::Object::DestroyImmediate(Utilities::SearchDownForChild(model, "MakeHuman_simpleJeans_GameMesh"));
    engine::Object::DestroyImmediate(Utilities::SearchDownForChild(h->transform(), HumanoidControl::kNameTag));
    // A texture name is not tied to a mesh. Using a skin texture on the shirt gives a value that
    // differs from the earlier one, which proves the second pass ran.
    h->shirtColor = "Skin_Type1";
    h->companyNameTag = "Other";
    // Works on the model already in place, without another swap. The missing jeans mesh and name
    // tag are passed over, and the shirt and company tag are still updated.
    h->ApplyCustomizations(model);
    EXPECT_EQ(TextureOn(h, "MakeHuman_simpleTshirt_longsleeves_gameMesh"), "Skin_Type1") << "the rest still applied";
    EXPECT_EQ(Label(h, HumanoidControl::kCompanyNameTag)->text, "Other");
}

// The gender and the mesh names expected to carry the skin, hair and outfit textures. Eyes and
// shoes use the same mesh names for all four rows, so the test names them directly.
struct FemaleCase {
    int gender;
    const char* body;
    const char* hair;
    const char* outfit;
};

class FemaleLookTest : public AvatarChangeTest, public ::testing::WithParamInterface<FemaleCase> {};

TEST_P(FemaleLookTest, TheGenderChoosesTheMeshes) {
    const FemaleCase& c = GetParam();
    HumanoidControl* h = Avatar();
    h->isRemote = true;
    DressAll(h);
    h->gender = c.gender;
    // Gender counts from 1 and the model table from 0, so gender 3 loads the entry at index 2.
    ASSERT_TRUE(h->LocalChangeAvatar(Template(AvatarModels::kFemaleModels[c.gender - 1])));
    EXPECT_EQ(TextureOn(h, c.body), "female001_skin_type1");
    EXPECT_EQ(TextureOn(h, c.hair), "braid_black");
    EXPECT_EQ(TextureOn(h, c.outfit), "blouseskirt_pattern_greytan");
    EXPECT_EQ(TextureOn(h, "low-polyMesh"), "blue_eye");
    EXPECT_EQ(TextureOn(h, "zubs_basic_flatshoe2aMesh"), "flatshoes_basictex2");
}

// Genders 1 and 2 share body and hair and differ in the outfit mesh, while 3 and 4 have bodies and
// hair of their own. Looking for the meshes of the wrong gender would leave at least one texture
// unchanged.
INSTANTIATE_TEST_SUITE_P(AvatarChange, FemaleLookTest,
                         ::testing::Values(FemaleCase{1, "female01Mesh", "braid01Mesh", "female_elegantsuit01Mesh"},
                                           FemaleCase{2, "female01Mesh", "braid01Mesh", "female_casualsuit01Mesh"},
                                           FemaleCase{3, "female003Mesh", "cornrowsofzub5Mesh",
                                                      "female_elegantsuit01Mesh"},
                                           FemaleCase{4, "female004Mesh", "afro01Mesh", "female_casualsuit01Mesh"}));

TEST_F(AvatarChangeTest, AnEmptyEyeColourOrAnUnknownGenderDressesNothing) {
    HumanoidControl* h = Avatar();
    h->isRemote = true;
    DressAll(h);
    h->gender = 3;
    // The eye colour acts as a switch for the whole female look: empty, it also holds back skin,
    // hair, outfit and shoes, although those are filled in.
    h->femaleEyeColor = "";
    ASSERT_TRUE(h->LocalChangeAvatar(Template("female003")));
    for (const char* mesh : {"female003Mesh", "cornrowsofzub5Mesh", "female_elegantsuit01Mesh", "low-polyMesh",
                             "zubs_basic_flatshoe2aMesh"})
        EXPECT_EQ(TextureOn(h, mesh), Own(mesh));
    EXPECT_EQ(Label(h, HumanoidControl::kNameTag)->text, "<Anna>") << "the tags are still set";

    // The eye colour is filled in again so that the unknown gender alone can explain why nothing
    // is dressed.
    h->femaleEyeColor = "blue_eye";
    h->gender = 7;
    h->ApplyCustomizations(h->avatarRig->transform());
    EXPECT_EQ(TextureOn(h, "low-polyMesh"), Own("low-polyMesh"));
}

struct TagCase {
    const char* name;
    const char* shown;
};

class NameTagTest : public AvatarChangeTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(NameTagTest, TheNameTagShowsThePlainText) {
    HumanoidControl* h = Avatar();
    h->isRemote = true;
    h->nameTag = GetParam().name;
    h->companyNameTag = "<i>Lifts</i>";
    ASSERT_TRUE(h->LocalChangeAvatar(Template(AvatarModels::kMaleModel)));
    engine::TextMesh* tag = Label(h, HumanoidControl::kNameTag);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text, GetParam().shown);
    // The tag puts angle brackets around the name, so a user called "b" shows as "<b>". With rich
    // text on, that would be read as a bold tag and vanish.
    EXPECT_FALSE(tag->richText) << "a peer's name is never markup";
    EXPECT_EQ(Label(h, HumanoidControl::kCompanyNameTag)->text, "<i>Lifts</i>");
    EXPECT_FALSE(Label(h, HumanoidControl::kCompanyNameTag)->richText);
}

// The brackets are added without looking at the name: an empty name gives "<>", and a name that
// already has brackets gets a second pair.
INSTANTIATE_TEST_SUITE_P(AvatarChange, NameTagTest,
                         ::testing::Values(TagCase{"", "<>"}, TagCase{"Anna", "<Anna>"}, TagCase{"b", "<b>"},
                                           TagCase{"<Anna>", "<<Anna>>"}));

// ---- the avatar manager ----

struct ModCase {
    int k, n, result;
};

class AvatarManagerModTest : public ::testing::TestWithParam<ModCase> {};

TEST_P(AvatarManagerModTest, WrapsBothWays) {
    EXPECT_EQ(AvatarManager::mod(GetParam().k, GetParam().n), GetParam().result);
}

// The remainder takes the range 0 to n - 1 even for negative k: -4 % 3 is -1 in C++, and adding 3
// gives 2. With n = 0 there is nothing to divide by and k comes back unchanged.
INSTANTIATE_TEST_SUITE_P(AvatarManager, AvatarManagerModTest,
                         ::testing::Values(ModCase{3, 3, 0}, ModCase{-1, 3, 2}, ModCase{4, 3, 1}, ModCase{-4, 3, 2},
                                           ModCase{0, 3, 0}, ModCase{5, 0, 5}, ModCase{-2, 0, -2}));

class AvatarManagerTest : public AvatarChangeTest {
protected:
    // Takes the animator of the template itself. The manager's list thus refers to templates, and
    // an instance appears when one is chosen.
    static engine::Ref<engine::Animator> Rig(const char* name) {
        return engine::Ref<engine::Animator>(Template(name)->GetComponent<engine::Animator>());
    }
    // A manager over the male body and female bodies 1 and 2, started.
    AvatarManager* Manager(int startIndex = 0) {
        net = GameObject::Create("Player")->AddComponent<ChangeRecorder>();
        HumanoidControl* h = Avatar();
        auto* m = h->gameObject()->AddComponent<AvatarManager>();
        m->fpAvatars = {Rig(AvatarModels::kMaleModel), Rig("female001"), Rig("female002")};
        // Has to be set before the frame below, which starts the manager and puts on the model at
        // this index.
        m->currentAvatarIndex = startIndex;
        engine::Application::RunFrame(kFrame);
        return m;
    }
    ChangeRecorder* net = nullptr;
};

// With three models, going on from 2 gives mod(3, 3) = 0 and going back from 0 gives mod(-1, 3) =
// 2. The start and both steps are announced, so the network hears three names.
TEST_F(AvatarManagerTest, StartsWithTheCurrentModelAndWrapsAround) {
    AvatarManager* m = Manager(2);
    EXPECT_EQ(net->changes, (std::vector<std::string>{"female002"}));
    m->NextAvatar();
    EXPECT_EQ(m->currentAvatarIndex, 0);
    m->PreviousAvatar();
    EXPECT_EQ(m->currentAvatarIndex, 2);
    EXPECT_EQ(net->changes, (std::vector<std::string>{"female002", AvatarModels::kMaleModel, "female002"}));
    EXPECT_EQ(m->humanoid->avatarRig->gameObject()->name, "female002(Clone)");
}

TEST_F(AvatarManagerTest, IndicesOutsideTheListOrEmptyEntriesDoNothing) {
    AvatarManager* m = Manager();
    // Drops the announcement made at start, so anything left in the list comes from the calls
    // below.
    net->changes.clear();
    // The list has three entries, so 3 is the first index past its end. An empty entry inside the
    // list is treated the same way as an index outside it.
    m->SetAvatar(3);
    m->SetAvatar(-1);
    m->fpAvatars[1] = nullptr;
    m->SetAvatar(1);
    EXPECT_TRUE(net->changes.empty());
}

TEST_F(AvatarManagerTest, AThirdPersonModelIsAnnouncedWhereThereIsOne) {
    AvatarManager* m = Manager();
    // One entry against three first-person models: index 0 announces the third-person name, while
    // index 1 has no counterpart and falls back to the first-person one.
    m->tpAvatars = {Rig("female003")};
    net->changes.clear();
    m->SetAvatar(0);
    m->SetAvatar(1);
    EXPECT_EQ(net->changes, (std::vector<std::string>{"female003", "female001"}));
    EXPECT_EQ(m->humanoid->avatarRig->gameObject()->name, "female001(Clone)");
}

} // namespace
} // namespace vqtest
