/*
 * Defines the planning scene's shared settings and puts their start values back on each world
 * reset.
 */
#include "core/GlobalSettings.h"

#include "engine/core/World.h"

EWorldUnit GlobalSettings::currentWorldUnits = EWorldUnit::Foot;
EUserModes GlobalSettings::currentUserMode = EUserModes::Print;
EDimensionModes GlobalSettings::currentDimensionMode = EDimensionModes::None;
bool GlobalSettings::showShadows = false;

namespace {
// Initialising this constant registers the hook during static initialisation. The values in the
// hook repeat the definitions above, so change both together.
const bool kResetHooked = (engine::World::AddResetHook([] {
                               GlobalSettings::currentWorldUnits = EWorldUnit::Foot;
                               GlobalSettings::currentUserMode = EUserModes::Print;
                               GlobalSettings::currentDimensionMode = EDimensionModes::None;
                               GlobalSettings::showShadows = false;
                           }),
                           true);
} // namespace
