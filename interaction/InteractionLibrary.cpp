/*
 * Wires the interaction components into the rest of the program in two ways. First it refers to
 * the static type of the component classes, so that they are linked in and registered. Then it
 * fills the avatar side's slots with lambdas that make controller sockets and physics, find
 * handles, and park or restore rigid bodies. The avatar code works through interfaces such as
 * ISocket and IHandle, so the concrete types are named here and not there.
 */
#include "interaction/InteractionLibrary.h"

#include "avatar/neighbours/InteractionParts.h"
#include "avatar/pawn/PawnHand.h"
#include "engine/core/GameObject.h"
#include "interaction/DestroyedJoints.h"
#include "interaction/HandInteraction.h"
#include "interaction/HandSocket.h"
#include "interaction/Handle.h"
#include "interaction/PinchInteraction.h"
#include "interaction/RigidbodyDisabled.h"
#include "interaction/Socket.h"
#include "interaction/Telegrabber.h"
#include "interaction/movement/TeleportTarget.h"
#include "interaction/movement/Teleporter.h"
#include "interaction/movement/TransformMovements.h"
#include "interaction/movement/Transportation.h"
#include "interaction/pawn/ControllerPhysics.h"
#include "interaction/pawn/ControllerSocket.h"
#include "interaction/physics/AdvancedHandPhysics.h"
#include "interaction/physics/BasicHandPhysics.h"
#include "interaction/physics/CharacterCapsule.h"
#include "interaction/physics/HeadCollisionHandler.h"
#include "interaction/physics/HumanoidCollisionHandler.h"
#include "interaction/physics/HybridPhysics.h"
#include "interaction/physics/MechanicalJoint.h"
#include "interaction/pointers/ColoringInteractionPointer.h"
#include "interaction/pointers/InteractionModule.h"
#include "interaction/pointers/MenuManager.h"

namespace Kardel {

// A new component type that nothing else refers to needs its own entry in this list, or it cannot
// be made by name.
void InteractionLibrary::Install() {
    // Naming each type links its registration in (a static library drops unreferenced files).
    (void)MechanicalJoint::StaticType(), (void)KinematicLimitations::StaticType();
    (void)HybridPhysics::StaticType(), (void)TrackedRigidbody::StaticType();
    (void)Handle::StaticType(), (void)NoGrab::StaticType(), (void)BallHandle::StaticType();
    (void)BarHandle::StaticType(), (void)RigidbodyDisabled::StaticType();
    (void)Socket::StaticType(), (void)DestroyedJoints::StaticType(), (void)HandSocket::StaticType();
    (void)PinchInteraction::StaticType(), (void)Telegrabber::StaticType();

    (void)Pawn::ControllerSocket::StaticType(), (void)Pawn::ControllerPhysics::StaticType();
    (void)Humanoid::BasicHandPhysics::StaticType(), (void)Humanoid::AdvancedHandPhysics::StaticType();
    (void)Humanoid::HumanoidCollisionHandler::StaticType(), (void)Humanoid::CharacterCapsule::StaticType();
    (void)Humanoid::HeadCollisionHandler::StaticType();

    (void)InteractionModule::StaticType(), (void)InteractionPointer::StaticType();
    (void)Humanoid::ColoringInteractionPointer::StaticType(), (void)MenuManager::StaticType();
    (void)Teleporter::StaticType(), (void)TeleportTarget::StaticType(), (void)Transportation::StaticType();

    // The venue's gesture teleporter and the avatar's moves go through these.
    InteractionServices::SetTeleporterFactory(
        [](engine::GameObject& object) -> ITeleporter* { return object.AddComponent<Teleporter>(); });
    TransformMovementsService::Set(&TransformMovements::Service());

    // Changes are made on a copy of the parts already installed, so slots not assigned below keep
    // their earlier value. The new set goes in with one Install call at the end.
    InteractionParts parts = InteractionParts::installed();
    // The socket gets its hand before it is returned, so the caller never receives one without a
    // target.
    parts.addControllerSocket = [](engine::GameObject* socketObject, Pawn::PawnHand* hand) -> ISocket* {
        auto* socket = socketObject->AddComponent<Pawn::ControllerSocket>();
        socket->controllerTarget = hand;
        return socket->asInterface();
    };
    parts.addControllerPhysics = [](Pawn::PawnHand* hand) -> IHybridPhysics* {
        return hand->gameObject()->AddComponent<Pawn::ControllerPhysics>();
    };
    // Looks for a handle without naming a hand side. The null test comes before asInterface
    // because a member call on a null handle is undefined, and a search that finds nothing has to
    // come out as a plain null.
    parts.getClosestHandle = [](engine::Transform* transform, const engine::Vector3& point) -> IHandle* {
        Handle* handle = Handle::GetClosestHandle(transform, point);
        return handle ? handle->asInterface() : nullptr;
    };
    // ParentRigidbody is overloaded for transforms and bodies, and the parameter types here pick
    // the body form. This slot and enableRigidbody belong together: one leaves a RigidbodyDisabled
    // component on the child, the other looks for it. Replace both or neither.
    parts.parentRigidbody = [](engine::Rigidbody* parent, engine::Rigidbody* child) {
        return RigidbodyDisabled::ParentRigidbody(parent, child);
    };
    parts.enableRigidbody = [](engine::Transform* transform) { return RigidbodyDisabled::EnableRigidbody(transform); };
    // The set is moved out here, so parts must not be used after this line.
    InteractionParts::Install(std::move(parts));

    HandInteraction::Install();
}

} // namespace Kardel
