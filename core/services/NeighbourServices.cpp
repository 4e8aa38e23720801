/*
 * Keeps the slots through which other libraries plug their implementations into the core: a VR
 * tracker factory, a teleporter factory and a movements object. A library fills a slot with a Set
 * call; a later request uses what is there, or logs a warning and returns null while the slot is
 * empty. The booth layouts are kept here as well, and a world reset empties them and lowers the
 * shared input flags.
 */
#include "core/services/NeighbourServices.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

// A static inside a function is built on first use, so a library may install its factory during
// static initialisation, whatever the order of the source files.
TrackingServices::Factory& TrackerFactory() {
    static TrackingServices::Factory factory;
    return factory;
}

InteractionServices::TeleporterFactory& TeleporterMaker() {
    static InteractionServices::TeleporterFactory factory;
    return factory;
}

ITransformMovements*& Movements() {
    static ITransformMovements* movements = nullptr;
    return movements;
}

std::vector<BoothConfig>& Layouts() {
    static std::vector<BoothConfig> layouts;
    return layouts;
}

// Statics of this file go back to their start values with every world.
[[maybe_unused]] const bool kResetHook = (engine::World::AddResetHook([] {
                                              // The hook touches only the layouts and the input
                                              // flags; installed factories and the movements
                                              // pointer stay as they are.
                                              Layouts().clear();
                                              Ixo_OvrInputUtility::Reset();
                                          }),
                                          true);

} // namespace

void Ixo_OvrInputUtility::Reset() {
    isAutomatedWalking = false;
    hasKeyboardInputWalking = false;
    isHandButtonUIOnCooldown = false;
    isHandButtonUILocked = false;
    isLeftHandJoystickActive = false;
    isRightHandJoystickActive = false;
    isChangingRoom = false;
}

void TrackingServices::SetEngineVRTrackerFactory(Factory factory) { TrackerFactory() = std::move(factory); }

std::shared_ptr<IEngineVRTracker> TrackingServices::NewEngineVRTracker() {
    if (!TrackerFactory()) {
        engine::Debug::LogWarning("EngineVRTracker: no tracking library is installed; no tracker made.");
        return nullptr;
    }
    return TrackerFactory()();
}

std::vector<BoothConfig>& BoothLayouts::boothConfigs() { return Layouts(); }

void InteractionServices::SetTeleporterFactory(TeleporterFactory factory) { TeleporterMaker() = std::move(factory); }

ITeleporter* InteractionServices::AddTeleporter(engine::GameObject& object) {
    if (!TeleporterMaker()) {
        engine::Debug::LogWarning("Teleporter: no interaction library is installed; none added.");
        return nullptr;
    }
    return TeleporterMaker()(object);
}

// Only the pointer is stored, so the caller keeps ownership and must set null before the object
// goes away.
void TransformMovementsService::Set(ITransformMovements* movements) { Movements() = movements; }

ITransformMovements* TransformMovementsService::Get() {
    if (!Movements()) engine::Debug::LogWarning("TransformMovements: no interaction library is installed.");
    return Movements();
}
