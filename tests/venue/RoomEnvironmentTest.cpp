// A room's own sun and sky take over from the main scene's when the room is
// shown, and are given back when the attendee goes on.
#include "venue/RoomEnvironment.h"

#include "engine/render/Camera.h"
#include "venue/RoomLoader.h"
#include "venue/support/VenueFixture.h"

namespace {

using ROOMS = RoomLoader::ROOMS;

// The tests compare skies by pointer, so two materials with the same name would still differ; the
// name only labels them.
std::shared_ptr<engine::Material> SkyNamed(const std::string& name) {
    auto sky = std::make_shared<engine::Material>(engine::Shader::Find("Skybox/Panoramic"));
    sky->name = name;
    return sky;
}

// A directional light is what counts as a sun here. The point lamp in SetUp is there to show that
// other kinds stay on.
engine::Light* SunOn(engine::GameObject* go) {
    auto* light = go->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    return light;
}

// The main scene's sun, lamp and camera last for the whole test, so raw pointers will do. The suns
// of rooms vanish with their scene and are held as Ref, which then tests false.
class RoomEnvironmentTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        mainSun = SunOn(engine::GameObject::Create("Sun_LightObject"));
        lamp = engine::GameObject::Create("Lamp")->AddComponent<engine::Light>();
        lamp->type = engine::LightType::Point;
        engine::GameObject* eye = engine::GameObject::Create("Eye");
        camera = eye->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::Skybox;
        eye->AddComponent<engine::Skybox>()->material = chosen;
        // The lobby has a sun and a sky of its own; the lounge has neither.
        RegisterRoom("LOBBY", [this] {
            Spawn("EntranceSpawn", {0, 0, -5});
            engine::GameObject* env = engine::GameObject::Create("RoomEnvironment");
            env->AddComponent<RoomEnvironment>()->sky = lobbySky;
            engine::GameObject* sun = engine::GameObject::Create("RoomSun");
            sun->transform()->SetParent(env->transform(), false);
            // Runs when the lobby loads, so roomSun is empty until a test goes there.
            roomSun = SunOn(sun);
        });
        RegisterRoom("COCKTAIL_LOUNGE", [] { Spawn("EntranceSpawn", {0, 0, 1}); });
    }
    // After the load has settled, two more frames give the environments time to take over or give
    // back.
    void GoTo(ROOMS room) {
        loader->LoadNewRoom(room);
        Settle();
        Frames(2);
    }
    engine::Skybox* sky() const { return camera->GetComponent<engine::Skybox>(); }

    // Made with the fixture itself, before SetUp, so the camera and the room callbacks can already
    // use them.
    std::shared_ptr<engine::Material> chosen = SkyNamed("Chosen"), lobbySky = SkyNamed("LobbySky"),
                                      hallSky = SkyNamed("HallSky");
    engine::Ref<engine::Light> hallSun;
    engine::Light* mainSun = nullptr;
    engine::Light* lamp = nullptr;
    engine::Ref<engine::Light> roomSun;
    engine::Camera* camera = nullptr;
};

// Goes to a room with an environment and on to one without, which checks both the takeover and the
// return of the main sun and the chosen sky.
TEST_F(RoomEnvironmentTest, TheRoomsSunAndSkyStandInForTheMainScenesWhileItIsShown) {
    GoTo(ROOMS::LOBBY);
    ASSERT_TRUE(roomSun);
    EXPECT_TRUE(roomSun->enabled());
    EXPECT_FALSE(mainSun->enabled()) << "one sun lights the room and casts its shadows";
    EXPECT_TRUE(lamp->enabled()) << "only suns give way";
    EXPECT_EQ(sky()->material, lobbySky);

    GoTo(ROOMS::COCKTAIL_LOUNGE);
    EXPECT_FALSE(roomSun) << "the lobby went";
    EXPECT_TRUE(mainSun->enabled());
    EXPECT_EQ(sky()->material, chosen);
}

// Giving back must not blindly restore the sky saved on arrival: if it was replaced in the
// meantime, the newer one stays. The sun is still returned as usual.
TEST_F(RoomEnvironmentTest, ASkyChosenWhileInTheRoomStaysChosen) {
    GoTo(ROOMS::LOBBY);
    auto later = SkyNamed("Later");
    sky()->material = later; // the planning view's sky changed meanwhile
    Frames(2);
    EXPECT_EQ(sky()->material, later);
    GoTo(ROOMS::COCKTAIL_LOUNGE);
    EXPECT_EQ(sky()->material, later);
    EXPECT_TRUE(mainSun->enabled());
}

// Two environments overlap here, and the first to go must not hand the main sun back while the
// second still needs it.
TEST_F(RoomEnvironmentTest, ARoomShownBeforeThePreviousOneGoesKeepsTheMainSunOff) {
    RegisterRoom("EXPO_HALL", [this] {
        engine::GameObject* env = engine::GameObject::Create("RoomEnvironment");
        env->AddComponent<RoomEnvironment>()->sky = hallSky;
        hallSun = SunOn(env);
    });
    GoTo(ROOMS::LOBBY);
    // The hall loads and is shown while the lobby is still there.
    engine::SceneManager::LoadSceneAsync("EXPO_HALL", engine::LoadSceneMode::Additive);
    Frames(2);
    // Loading alone is not enough: the hall counts as shown once its scene is the active one.
    engine::SceneManager::SetActiveScene("EXPO_HALL");
    Frames(2);
    ASSERT_TRUE(hallSun);
    EXPECT_FALSE(roomSun->enabled()) << "the lobby's sun gives way too";
    // The lobby leaves while the hall is shown, so its departure must change neither the sun nor
    // the sky.
    engine::SceneManager::UnloadSceneAsync("LOBBY");
    Frames(2);
    EXPECT_FALSE(mainSun->enabled());
    EXPECT_TRUE(hallSun->enabled());
    EXPECT_EQ(sky()->material, hallSky);
    // With the last environment gone, the main scene gets back its own sun and Chosen, not the
    // lobby sky that was showing when the hall took over.
    engine::SceneManager::UnloadSceneAsync("EXPO_HALL");
    Frames(2);
    EXPECT_TRUE(mainSun->enabled());
    EXPECT_EQ(sky()->material, chosen);
}

} // namespace
