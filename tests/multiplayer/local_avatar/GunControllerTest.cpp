// The sample gun with a real pointer, light, sound and magazine over Bullet,
// and the flash light it fires.
#include "multiplayer/local_avatar/GunController.h"

#include "avatar/events/Counter.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/PhysicsTest.h"
#include "engine/render/Light.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/pointers/InteractionPointer.h"
#include "multiplayer/local_avatar/FlashLight.h"
#include "multiplayer/local_avatar/SceneScripts.h"

namespace {

using namespace engine;
using Kardel::Counter;
using Kardel::InteractionPointer;

// Fires a GunController and watches what comes out of it: a light, a sound, a count in a magazine
// and a push on a physics body. The fixture wires the gun to its parts by hand, and the tests call
// its methods directly, step the world where time or physics matters, or send the same calls by
// name. A bullet is the state that links loading and shooting: LoadBullet sets it, taking one from
// the magazine if there is one, and Shoot spends it. The last test creates scripts by name and
// sets a field through the type registry.
class GunControllerTest : public vqtest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Kardel::InteractionLibrary::Install();
        GameObject* go = GameObject::Create("Gun");
        gun = go->AddComponent<GunController>();
        GameObject* muzzle = GameObject::Create("Muzzle flash");
        muzzle->transform()->SetParent(go->transform(), false);
        light = muzzle->AddComponent<Light>();
        // Light and sound both start off, so either one being on later can only come from a shot.
        light->SetEnabled(false);
        flash = muzzle->AddComponent<FlashLight>();
        gun->flashLight = flash;
        sound = go->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->clip = AudioClip::Create("Shot", 480, 1, 48000);
        gun->audioSource = sound;
        pointer = InteractionPointer::Add(go->transform());
        gun->interactionPointer = pointer;
    }

    // Fired, then the flash and sound reset, so the next shot shows afresh.
    bool Fired() {
        // Both must be on: a flash without a sound does not count as a shot. It is read straight
        // after Shoot, with no step between, before the flash or the clip can run out.
        const bool fired = light->enabled() && sound->isPlaying();
        sound->Stop();
        light->SetEnabled(false);
        return fired;
    }

    GunController* gun = nullptr;
    Light* light = nullptr;
    FlashLight* flash = nullptr;
    AudioSource* sound = nullptr;
    InteractionPointer* pointer = nullptr;
};

TEST_F(GunControllerTest, WithAutoLoadEveryShotFires) {
    for (int i = 0; i < 3; ++i) {
        gun->Shoot();
        EXPECT_TRUE(Fired()) << "shot " << i;
    }
}

TEST_F(GunControllerTest, WithoutAutoLoadEachShotNeedsABulletLoaded) {
    gun->autoLoad = false;
    // The first shot fires with no LoadBullet before it, because a new gun starts with a bullet
    // loaded; this shot uses it up.
    gun->Shoot();
    EXPECT_TRUE(Fired());
    gun->Shoot();
    EXPECT_FALSE(Fired());
    gun->LoadBullet(); // no magazine: always a bullet
    gun->Shoot();
    EXPECT_TRUE(Fired());
}

TEST_F(GunControllerTest, TheMagazineRunsOutAndIsReplaced) {
    gun->autoLoad = false;
    // Drops the bullet a new gun starts with, so the one found after LoadBullet must have come
    // from the magazine.
    gun->bulletLoaded = false;
    auto* magazine = GameObject::Create("Magazine")->AddComponent<Counter>();
    magazine->min = 0;
    magazine->max = 2;
    // One below the maximum, so that a refill to 2 can be told from a return to the starting 1.
    magazine->SetValue(1);
    gun->magazine = magazine;

    gun->LoadBullet();
    EXPECT_TRUE(gun->bulletLoaded);
    EXPECT_EQ(magazine->value(), 0);
    gun->Shoot();
    EXPECT_TRUE(Fired());

    gun->LoadBullet(); // empty: nothing loaded, the count stays at its minimum
    EXPECT_FALSE(gun->bulletLoaded);
    EXPECT_EQ(magazine->value(), 0);
    gun->Shoot();
    EXPECT_FALSE(Fired());

    gun->ReplaceMagazine();
    EXPECT_EQ(magazine->value(), 2);
    gun->LoadBullet();
    EXPECT_TRUE(gun->bulletLoaded);
}

TEST_F(GunControllerTest, TheFlashGoesOutAfterItsDuration) {
    flash->duration = 0.1f;
    gun->Shoot();
    EXPECT_TRUE(light->enabled());
    // With a duration of 0.1 s, three steps must fall short of it and eight must reach it, which
    // holds for a step between 0.0125 s and about 0.033 s.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(light->enabled());
    Step(5);
    EXPECT_FALSE(light->enabled());
}

TEST_F(GunControllerTest, AShotPushesTheBodyInFocusAlongThePointer) {
    GameObject* target = Box("Target", {0, 0, 5});
    auto* body = target->AddComponent<Rigidbody>();
    // Without gravity the shot is the one thing that moves the body, and the box stays in the
    // pointer's line.
    body->SetUseGravity(false);
    body->SetMass(2);
    // The pointer finds its object in focus during a step, so one has to run before the shot.
    Step();
    ASSERT_EQ(pointer->objectInFocus.get(), target);

    gun->Shoot();
    Step();
    // The push is an impulse of 10, so a mass of 2 leaves at 10 / 2 = 5 along z. A mass other than
    // 1 shows that the mass is taken into account.
    EXPECT_NEAR(body->velocity().z, 10.0f / 2.0f, 1e-2f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->angularVelocity().magnitude(), 0.0f, 1e-3f); // pushed through its centre
    EXPECT_GT(body->position().z, 5.0f);
}

TEST_F(GunControllerTest, AStaticTargetOnlyFlashesAndSounds) {
    GameObject* wall = Box("Wall", {0, 0, 5});
    Step();
    ASSERT_EQ(pointer->objectInFocus.get(), wall);
    gun->Shoot();
    EXPECT_TRUE(Fired());
    Step();
    EXPECT_EQ(wall->transform()->position(), (Vector3{0, 0, 5}));
}

TEST_F(GunControllerTest, GrabbingSwitchesThePointerOnAndLettingGoOff) {
    // Switched off first, so the grab has something to change. Both calls are given a null hand.
    pointer->active = false;
    gun->OnHandGrabbed(nullptr);
    EXPECT_TRUE(pointer->active);
    gun->OnHandLetGo(nullptr);
    EXPECT_FALSE(pointer->active);
}

TEST_F(GunControllerTest, BoundControlsReachTheGunByName) {
    gun->autoLoad = false;
    gun->bulletLoaded = false;
    gun->gameObject()->SendMessage("LoadBullet");
    gun->gameObject()->SendMessage("Shoot");
    EXPECT_TRUE(Fired());
    // Fired has just switched the light off, so finding it on again shows that this message
    // arrived.
    flash->gameObject()->SendMessage("Flash");
    EXPECT_TRUE(light->enabled());
}

// A scene file names the scripts; their fields are set by name too.
class SceneScriptsTest : public vqtest::WorldTest {};

TEST_F(SceneScriptsTest, AreMadeByNameWithTheirFields) {
    SceneScripts::Install();
    GameObject* go = GameObject::Create("Props");
    for (const char* name : {"GunController", "FlashLight", "KinematicMovements", "ControllerDebugger",
                             "ControllerInteraction", "EngineXRHand", "FootPhysics", "HumanoidBehaviours"})
        EXPECT_NE(go->AddComponent(name), nullptr) << name;
    const TypeInfo* gun = TypeRegistry::Instance().Find("GunController");
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->FindField("autoLoad"), nullptr);
    // The field is true on a new gun, so reading false afterwards proves that the setter reached
    // this very component.
    EXPECT_TRUE(gun->FindField("autoLoad")->set(*go->GetComponent<GunController>(), Value(false)));
    EXPECT_FALSE(go->GetComponent<GunController>()->autoLoad);
}

} // namespace
