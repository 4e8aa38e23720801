/*
 * Checks that teleporters are created through a factory installed at run time, and that without
 * one the caller gets null and a warning.
 */
#include "core/services/NeighbourServices.h"

#include <gtest/gtest.h>

#include "core/support/ServiceDoubles.h"
#include "engine/core/Debug.h"
#include "support/WorldTest.h"

namespace {

class NeighbourServicesTest : public vqtest::WorldTest {
protected:
    void TearDown() override {
        // The factory does not belong to the world, so it is removed here or later tests could
        // find it still installed.
        InteractionServices::SetTeleporterFactory(nullptr);
        WorldTest::TearDown();
    }
};

TEST_F(NeighbourServicesTest, TeleporterComesFromTheInstalledInteractionLibrary) {
    engine::GameObject* object = engine::GameObject::Create("Teleporter");
    engine::LogCapture log;
    EXPECT_EQ(InteractionServices::AddTeleporter(*object), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Teleporter: no interaction library is installed; none added."));

    InteractionServices::SetTeleporterFactory(
        [](engine::GameObject& o) -> ITeleporter* { return o.AddComponent<vqtest::FakeTeleporter>(); });
    ITeleporter* teleporter = InteractionServices::AddTeleporter(*object);
    ASSERT_NE(teleporter, nullptr);
    // The cast turns the component pointer into its interface part, whose address may differ.
    EXPECT_EQ(teleporter, static_cast<ITeleporter*>(object->GetComponent<vqtest::FakeTeleporter>()));
}

} // namespace
