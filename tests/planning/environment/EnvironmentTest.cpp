/*
 * Drives the surroundings of the jobsite, by commands and by settings records, and checks the
 * scene objects that result: sun, sky, ground, shadows, dimension views and the camera target. The
 * holders work both ways: ChangeSettings applies a record to the scene, FetchSettings writes the
 * current state back into one. Several tests compare the two, because the value stored and the
 * thing shown may differ when a value has no match. The last tests follow a camera target that is
 * waited for over many frames.
 */
#include <gtest/gtest.h>

#include "core/GlobalSettings.h"
#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "planning/commands/EnvironmentCommands.h"
#include "planning/environment/EnvironmentHolders.h"
#include "planning/environment/SkyboxHandler.h"
#include "planning/environment/Sun.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

class EnvironmentTest : public PlanningTest {
protected:
    // Looked up by name on each call, so the object has to exist under exactly this name.
    engine::Transform* SunLight() const { return engine::GameObject::Find("Sun_LightObject")->transform(); }
    SkyboxHandler* Sky() const { return SkyboxHandler::Instance(); }
    std::shared_ptr<engine::Material> Shown() const {
        return engine::Camera::main()->gameObject()->GetComponent<engine::Skybox>()->material;
    }
    // Asks the sky handler itself, through a new record, for the sky it would store; the settings
    // manager's copy is checked separately.
    int Fetched() const {
        Settings record;
        Sky()->FetchSettings(record);
        return record.Sky;
    }
};

// Compares each component as it stands. Angles are not wrapped, so 0 and 360 degrees count as
// different.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(EnvironmentTest, TheSunStandsAtThePositionLookingAtTheOriginTiltedByTheAngle) {
    Send("ChangeSunPosition", R"({"Angle":30,"PositionX":100,"PositionZ":0})");
    ExpectNear(SunLight()->position(), {100, 0, 0});
    // From (100, 0, 0) the way to the origin is along -X, a yaw of 270 degrees, and the angle
    // tilts it down by 30. The forward vector is then about (-0.87, -0.5, 0): -cos 30 and -sin 30.
    ExpectNear(SunLight()->eulerAngles(), {30, 270, 0});
    const engine::Vector3 forward = SunLight()->forward();
    EXPECT_LT(forward.x, -0.8f);
    EXPECT_NEAR(forward.y, -0.5f, 1e-3f);
}

TEST_F(EnvironmentTest, AZeroDirectionLeavesOnlyTheAngle) {
    Send("ChangeSunPosition", R"({"Angle":45,"PositionX":0,"PositionZ":0})");
    // A light standing at the origin has no direction towards it, so the yaw stays 0 and only the
    // tilt is applied.
    ExpectNear(SunLight()->position(), {0, 0, 0});
    ExpectNear(SunLight()->eulerAngles(), {45, 0, 0});
}

TEST_F(EnvironmentTest, UndoPutsTheSunBackAndRedoAppliesAgain) {
    const engine::Vector3 before = SunLight()->position();
    const engine::Vector3 angles = SunLight()->eulerAngles();
    Send("ChangeSunPosition", R"({"Angle":30,"PositionX":100,"PositionZ":-20})");
    commander->UndoLastCommand();
    ExpectNear(SunLight()->position(), before);
    ExpectNear(SunLight()->eulerAngles(), angles);
    commander->RedoLastUndoneCommand();
    ExpectNear(SunLight()->position(), {100, 0, -20});
}

// One row: how many materials the handler has, the sky asked for, the index of the material
// expected on the camera, and the value expected in the settings.
struct SkyCase {
    const char* name;
    int materials;
    int sky;
    int shownEntry;
    int stored;
};
void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.name; }

class SkyCases : public EnvironmentTest, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(SkyCases, ShowAndStore) {
    const SkyCase& c = GetParam();
    Sky()->skyboxMaterials.resize(c.materials);
    // Taken before the command, so the expected material is looked up in the list as the test set
    // it up.
    const auto materials = Sky()->skyboxMaterials;
    engine::LogCapture log;
    Send("AddSkybox", "{\"Sky\":" + std::to_string(c.sky) + "}");
    EXPECT_EQ(Shown(), materials[c.shownEntry]);
    EXPECT_EQ(Fetched(), c.stored);
    EXPECT_EQ(engine::Camera::main()->clearFlags, engine::CameraClearFlags::Skybox);
}

// With 13 materials, 0, 40 and -3 all fall back to entry 4. With three materials there is no entry
// 4: sky 7 then shows entry 0, while the stored value is still 4.
INSTANTIATE_TEST_SUITE_P(Skies, SkyCases,
                         ::testing::Values(SkyCase{"Mountains", 13, 7, 7, 7}, SkyCase{"Sunset", 13, 2, 2, 2},
                                           SkyCase{"NoneIsTheDefault", 13, 0, 4, 4},
                                           SkyCase{"NoMaterialIsTheDefault", 13, 40, 4, 4},
                                           SkyCase{"NegativeIsTheDefault", 13, -3, 4, 4},
                                           SkyCase{"ThreeMaterialsSkyTwo", 3, 2, 2, 2},
                                           SkyCase{"ThreeMaterialsSkySeven", 3, 7, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvironmentTest, ASkyWithoutMaterialIsLogged) {
    engine::LogCapture log;
    Send("AddSkybox", R"({"Sky":40})");
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "SkyboxHandler: no sky material for sky 40; the default sky is shown."));
}

// The settings hold the sky shown: from the start (the default sky), after the
// game start, after the command and its undo; a settings change keeps its own value.
TEST_F(EnvironmentTest, TheSettingsHoldTheSkyThatIsShown) {
    // Reads the manager anew on every call, so each check sees the value of that moment.
    auto held = [] { return SettingsManager::Instance()->CurrentSettings()->Sky; };
    EXPECT_EQ(Shown(), Sky()->skyboxMaterials[4]);
    EXPECT_EQ(Fetched(), 4);
    EXPECT_EQ(held(), 4);
    Send("AddSkybox", R"({"Sky":7})");
    EXPECT_EQ(held(), 7);
    commander->UndoLastCommand();
    EXPECT_EQ(held(), 4);
    Sky()->SetSkyBox(9, true);
    EXPECT_EQ(held(), 9);
    auto record = SettingsManager::Instance()->CurrentSettings();
    record->Sky = 0; // the 2D view
    SettingsManager::Instance()->ChangeSettings(record);
    // Sky 0 shows the default material, yet the record keeps its 0. With AddSkybox the same 0 is
    // stored as 4.
    EXPECT_EQ(Shown(), Sky()->skyboxMaterials[4]);
    EXPECT_EQ(held(), 0);
}

TEST_F(EnvironmentTest, UndoOfAddSkyboxRestoresTheSkyAndTheStoredValue) {
    Send("AddSkybox", R"({"Sky":3})");
    Send("AddSkybox", R"({"Sky":9})");
    // Undo goes back to the sky of the command before, 3, and not to the default.
    commander->UndoLastCommand();
    EXPECT_EQ(Shown(), Sky()->skyboxMaterials[3]);
    EXPECT_EQ(Fetched(), 3);
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(Shown(), Sky()->skyboxMaterials[9]);
    EXPECT_EQ(Fetched(), 9);
}

TEST_F(EnvironmentTest, TurnedOffTheSkyIgnoresSettingsChanges) {
    Sky()->SetSkyBox(3, true);
    // Turning the sky off shows the default material but keeps 3 as the stored value. The record
    // with sky 9 changes neither until it is sent again after the sky is back on.
    Sky()->ToggleSkyBox(false);
    auto record = std::make_shared<Settings>();
    record->Sky = 9;
    Sky()->ChangeSettings(record);
    EXPECT_EQ(Shown(), Sky()->skyboxMaterials[4]);
    EXPECT_EQ(Fetched(), 3);
    Sky()->ToggleSkyBox(true);
    Sky()->ChangeSettings(record);
    EXPECT_EQ(Shown(), Sky()->skyboxMaterials[9]);
}

TEST_F(EnvironmentTest, ChangeSpeedStartsAStillSunAndThenMultiplies) {
    Sun* sun = engine::GameObject::Find("Sun_LightObject")->GetComponent<Sun>();
    EXPECT_FLOAT_EQ(sun->degreeRotation, 0.0f);
    // A still sun starts with a day of 10 minutes, whatever the factor: 360 degrees in 600 seconds
    // is 0.6 a second. The factor 2 then stretches the day to 20 minutes, which halves the speed
    // to 0.3. A factor of 0 on a turning sun makes both values 0 and stops it.
    sun->ChangeSpeed(0.0f);
    EXPECT_FLOAT_EQ(sun->dayTimeMinutes, 10.0f);
    EXPECT_FLOAT_EQ(sun->degreeRotation, 0.6f);
    sun->ChangeSpeed(2.0f);
    EXPECT_FLOAT_EQ(sun->dayTimeMinutes, 20.0f);
    EXPECT_FLOAT_EQ(sun->degreeRotation, 0.3f);
    sun->ChangeSpeed(0.0f);
    EXPECT_FLOAT_EQ(sun->dayTimeMinutes, 0.0f);
    EXPECT_FLOAT_EQ(sun->degreeRotation, 0.0f);
}

TEST_F(EnvironmentTest, AStillSunDoesNotTurnAndATurningOneDoes) {
    const engine::Vector3 before = SunLight()->eulerAngles();
    Frame(10);
    ExpectNear(SunLight()->eulerAngles(), before);
    Sun* sun = engine::GameObject::Find("Sun_LightObject")->GetComponent<Sun>();
    sun->dayTimeMinutes = 1.0f / 60.0f; // a turn a second
    // The factor 1 keeps the day length and only brings the speed up to date: one turn a second is
    // 360 degrees a second, so a single frame is enough to pass 1 degree.
    sun->ChangeSpeed(1.0f);
    Frame(1);
    EXPECT_GT(std::abs(SunLight()->eulerAngles().x - before.x), 1.0f);
}

TEST_F(EnvironmentTest, TheGroundTextureFollowsTheRecordAndAnUnknownIndexIsKept) {
    auto* terrainHandler = engine::GameObject::Find("TerrainHandler")->GetComponent<TerrainHandler>();
    auto* renderer = engine::GameObject::Find("BaseTerrain")->GetComponent<engine::Renderer>();
    ASSERT_EQ(terrainHandler->mPossibleTerrains.size(), 8u);
    auto record = std::make_shared<Settings>();
    record->Ground = TerrainHandler::GRASS;
    terrainHandler->ChangeSettings(record);
    EXPECT_EQ(renderer->material()->mainTexture(), terrainHandler->mPossibleTerrains[5]);
    // There are 8 textures, so index 12 has none. The renderer keeps the grass, entry 5, but the
    // record's 12 is still handed back by FetchSettings.
    record->Ground = 12;
    terrainHandler->ChangeSettings(record);
    EXPECT_EQ(renderer->material()->mainTexture(), terrainHandler->mPossibleTerrains[5]);
    Settings fetched;
    terrainHandler->FetchSettings(fetched);
    EXPECT_EQ(fetched.Ground, 12);
}

TEST_F(EnvironmentTest, TheShadowHolderPassesTheFlag) {
    auto* shadows = engine::GameObject::Find("ShadowSettings")->GetComponent<ShadowSettings>();
    auto record = std::make_shared<Settings>();
    record->Shadows = true;
    shadows->ChangeSettings(record);
    EXPECT_TRUE(GlobalSettings::showShadows);
    Settings fetched;
    // The global flag is changed behind the holder's back, to show that FetchSettings reads the
    // flag and not a copy from the last change.
    GlobalSettings::showShadows = false;
    shadows->FetchSettings(fetched);
    EXPECT_FALSE(fetched.Shadows);
}

TEST_F(EnvironmentTest, TheDimensionHolderCallsTheViewsOnlyWhenTheModeChanges) {
    auto* dimensions = engine::GameObject::Find("DimensionSettings")->GetComponent<DimensionSettings>();
    auto* overlay = engine::GameObject::Find("OverlayCamera")->GetComponent<engine::Camera>();
    overlay->clearFlags = engine::CameraClearFlags::SolidColor; // tells whether the views were called
    auto record = std::make_shared<Settings>();
    record->DimensionMode = static_cast<int>(EDimensionModes::None);
    // The mode is already None, so the marker colour set above must survive this call.
    dimensions->ChangeSettings(record);
    EXPECT_EQ(overlay->clearFlags, engine::CameraClearFlags::SolidColor);

    record->DimensionMode = static_cast<int>(EDimensionModes::Obscurable);
    dimensions->ChangeSettings(record);
    EXPECT_EQ(GlobalSettings::currentDimensionMode, EDimensionModes::Obscurable);
    EXPECT_EQ(overlay->clearFlags, engine::CameraClearFlags::Nothing);
    Settings fetched;
    dimensions->FetchSettings(fetched);
    EXPECT_EQ(fetched.DimensionMode, 1);

    // Going back to None is a change again, so the views are called and the overlay camera now
    // clears only depth.
    record->DimensionMode = static_cast<int>(EDimensionModes::None);
    dimensions->ChangeSettings(record);
    EXPECT_EQ(overlay->clearFlags, engine::CameraClearFlags::Depth);
}

TEST_F(EnvironmentTest, ACameraTargetThatAppearsLateEndsTheWait) {
    Send("SetCameraTarget", R"({"ID":"31"})");
    // Fetched before the box is added, since AddObject would then be the last command in the
    // history.
    auto* wait = dynamic_cast<SetCameraSelectionCommand*>(commander->ExecutedCommands().back().get());
    ASSERT_NE(wait, nullptr);
    Frame(5);
    EXPECT_TRUE(wait->IsWaiting());
    Send("AddObject", BoxJson(31));
    Frame(2);
    EXPECT_FALSE(wait->IsWaiting());
    EXPECT_EQ(wait->NewSelection(), Object(31));
}

TEST_F(EnvironmentTest, ACameraTargetThatNeverComesIsDroppedAndUndoCancels) {
    engine::LogCapture log;
    Send("SetCameraTarget", R"({"ID":"32"})");
    auto* wait = dynamic_cast<SetCameraSelectionCommand*>(commander->ExecutedCommands().back().get());
    ASSERT_NE(wait, nullptr);
    // 400 frames of 0.31 s pass the limit of 120 s, after which the command gives up with a
    // warning but can still be asked for its state.
    engine::Application::RunFrames(400, 0.31f); // 124 s of game time
    EXPECT_FALSE(wait->IsWaiting());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "SetCameraTarget: no object with ID 32 after 120 s; dropped."));

    Send("SetCameraTarget", R"({"ID":"33"})");
    auto* second = dynamic_cast<SetCameraSelectionCommand*>(commander->ExecutedCommands().back().get());
    // No frame follows, so the undo itself has to end the wait.
    commander->UndoLastCommand();
    EXPECT_FALSE(second->IsWaiting());
}

} // namespace
} // namespace vqtest
