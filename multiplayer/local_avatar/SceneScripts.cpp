/*
 * Touches the StaticType of each listed script and discards the result, since the reference alone
 * is what counts.
 */
#include "multiplayer/local_avatar/SceneScripts.h"

#include "multiplayer/local_avatar/ControllerDebugger.h"
#include "multiplayer/local_avatar/ControllerInteraction.h"
#include "multiplayer/local_avatar/EngineXRHand.h"
#include "multiplayer/local_avatar/FlashLight.h"
#include "multiplayer/local_avatar/FootPhysics.h"
#include "multiplayer/local_avatar/GunController.h"
#include "multiplayer/local_avatar/HumanoidBehaviours.h"
#include "multiplayer/local_avatar/KinematicMovements.h"

// A further script type that must be found by name needs its include and a mention here, unless
// other linked code already refers to it.
void SceneScripts::Install() {
    // Naming each type links its registration in (a static library drops unreferenced files).
    (void)HumanoidBehaviours::StaticType();
    (void)FlashLight::StaticType(), (void)GunController::StaticType(), (void)KinematicMovements::StaticType();
    (void)ControllerDebugger::StaticType(), (void)ControllerInteraction::StaticType();
    (void)EngineXRHand::StaticType(), (void)FootPhysics::StaticType();
}
