/*
 * Runs collider setup and component helpers against objects in a test world. Cube models with a
 * chosen scale, label or collider go through SettingsManager::SetupCollider, and the colliders
 * found afterwards show which choice was made. The later tests use Utilities to add, freeze and
 * release a rigid body and to copy a component from a template, with Speaker as a small component
 * whose registered fields can be compared.
 */
#include <gtest/gtest.h>

#include "core/Description.h"
#include "core/SettingsManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

class SetupColliderTest : public vqtest::WorldTest {
protected:
    // The mesh is the same cube for each model, so the scale alone sets the proportions: (2, 0.2,
    // 2) gives a plate a tenth as high as it is wide.
    GameObject* Model(const char* name, const Vector3& scale) {
        auto* go = GameObject::Create(name);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::GetMesh(PrimitiveType::Cube));
        go->AddComponent<MeshRenderer>();
        go->transform()->SetLocalScale(scale);
        return go;
    }
    SettingsManager* manager() { return GameObject::Create("Settings")->AddComponent<SettingsManager>(); }
};

TEST_F(SetupColliderTest, ThinFlatPlateKeepsABoxAndACubeGetsAConvexMesh) {
    auto* settings = manager();
    auto* plate = Model("Plate", Vector3(2, 0.2f, 2));
    auto* cube = Model("Cube", Vector3(1, 1, 1));
    settings->SetupCollider(plate);
    settings->SetupCollider(cube);
    EXPECT_NE(plate->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(plate->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(cube->GetComponent<BoxCollider>(), nullptr);
    auto* mesh = cube->GetComponent<MeshCollider>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->convex());
}

TEST_F(SetupColliderTest, LeavesCabsAndObjectsWithCollidersAlone) {
    auto* settings = manager();
    auto* cab = Model("Cab", Vector3(1, 1, 1));
    // In shape this equals the cube that gets a mesh collider in the test above, so it is not the
    // size that keeps it bare.
    cab->AddComponent<Description>()->description = "Cab";
    settings->SetupCollider(cab);
    EXPECT_EQ(cab->GetComponent<Collider>(), nullptr);
    auto* fitted = Model("Fitted", Vector3(1, 1, 1));
    auto* own = fitted->AddComponent<BoxCollider>();
    settings->SetupCollider(fitted);
    EXPECT_EQ(fitted->GetComponent<Collider>(), own);
    EXPECT_EQ(fitted->GetComponents<Collider>().size(), 1u);
    // Nothing to expect here: the null call just has to return.
    settings->SetupCollider(nullptr);
}

} // namespace

#include "core/Utilities.h"
#include "engine/physics/Rigidbody.h"

namespace {

class Speaker : public Behaviour {
    VQ_TYPE(Speaker, Behaviour)
public:
    // Both defaults differ from the values the copy test sets, 9 and a clip name, so a field that
    // was not carried over would show.
    int volume = 3;
    std::string clip = "none";
    static void Register(TypeInfo& type) { type.Field("volume", &Speaker::volume).Field("clip", &Speaker::clip); }
};
VQ_DEFINE_TYPE(Speaker)

using UtilityCopyTest = vqtest::WorldTest;

TEST_F(UtilityCopyTest, RigidBodiesAreAddedFrozenAndReleased) {
    auto* go = GameObject::Create("Load");
    EXPECT_FALSE(Utilities::HasRigidBody(go));
    auto* body = Utilities::GetRigidBody(go, true);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->constraints(), kFreezeAll);
    EXPECT_EQ(Utilities::GetRigidBody(go, false), body);
    EXPECT_EQ(Utilities::UnfreezeRigidbody(body)->constraints(), kConstraintsNone);
    EXPECT_TRUE(Utilities::HasRigidBody(go));
}

TEST_F(UtilityCopyTest, CopiesRegisteredFieldsFromATemplateOfTheSameClass) {
    auto* source = GameObject::CreateTemplate("Template")->AddComponent<Speaker>();
    source->volume = 9;
    source->clip = "Click_Standard_00";
    auto* target = GameObject::Create("Target");
    auto* copy = static_cast<Speaker*>(Utilities::AddComponent(target, source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->volume, 9);
    EXPECT_EQ(copy->clip, "Click_Standard_00");
    EXPECT_EQ(Utilities::AddComponent(target, source), copy) << "an existing component is reused";
    EXPECT_EQ(Utilities::GetCopyOf(target->transform(), source), nullptr) << "different classes";
    // The macro gives the last member name, without the object in front of it.
    EXPECT_EQ(VQ_MEMBER_NAME(source->volume), "volume");
    EXPECT_EQ(VQ_MEMBER_NAME(copy->clip), "clip");
}

} // namespace
