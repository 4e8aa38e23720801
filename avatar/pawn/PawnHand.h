#pragma once
// A controller hand of a pawn: follows its controller through its
// controller sensor, notices what it touches, grabs it through its grab
// socket (by a handle) or by parenting its rigid body, and lets it go. A
// grab is recorded and announced (networking, "OnGrabbing", the object's
// IHandGrabEvents) only once the attach or the parenting succeeded.
#include <memory>
#include <vector>

#include "avatar/neighbours/InteractionParts.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/targets/Target.h"
#include "avatar/tracking_data/Bone.h"

namespace Kardel::Pawn {

class PawnControl;
using Side = Humanoid::Tracking::Side;

class PawnHand : public Target {
    VQ_TYPE(PawnHand, Target)

public:
    static void Register(engine::TypeInfo& type);
    PawnHand();
    PawnHand(const PawnHand& other);

    // The heaviest rigid body a hand grabs without a handle.
    static constexpr float maxGrabbingMass = 10.0f;

    engine::Ref<engine::Rigidbody> controllerRigidbody;
    Side side = Side::AnySide;
    bool twoHandedGrab = false;
    engine::Vector3 outward;
    std::unique_ptr<ControllerSensor> engineController;
    bool physics = false;
    engine::Ref<engine::GameObject> touchedObject;
    engine::Ref<engine::GameObject> grabbedPrefab; // not read
    engine::Ref<engine::GameObject> grabbedObject;
    bool grabbedRigidbody = false;

    PawnControl* pawn() const;
    void SetPawn(PawnControl* pawn);
    void Init(PawnControl* pawn) { SetPawn(pawn); }
    bool isLeft() const { return side == Side::Left; }
    bool isRight() const { return side == Side::Right; }
    PawnHand* otherController() const;
    ISocket* grabSocket() const;
    IHandle* grabbedHandle() const;
    IHybridPhysics* controllerPhysics() const;

    static PawnHand* Create(PawnControl* pawn, Side side);
    static ISocket* CreateGrabSocket(PawnHand* hand);
    static bool AlreadyGrabbedWithOtherController(PawnHand* hand, engine::GameObject* obj);
    static void Grab2(PawnHand* hand, engine::GameObject* obj);
    // False when the socket refused the handle (nothing recorded).
    static bool GrabHandle(PawnHand* hand, engine::Rigidbody* objRigidbody, IHandle* handle, bool rangeCheck);
    static void GrabRigidbodyWithoutHandle(PawnHand* hand, engine::Rigidbody* objRigidbody);
    static bool GrabRigidbodyParenting(PawnHand* hand, engine::Rigidbody* objRigidbody);
    static void LetGo(PawnHand* hand);
    static void LetGoWithoutHandle(PawnHand* hand);
    static void LetGoRigidbody(PawnHand* hand);

    void GrabTouchedObject();
    void Grab(engine::GameObject* obj) { Grab(obj, false); }
    void Grab(engine::GameObject* obj, bool rangeCheck);
    void LetGo() { LetGo(this); }
    PawnControl* GetPawn() const;
    void InitTarget();
    engine::Vector3 GetSocketPosition() const;

    // ---- virtual operations, in slot order ----
    void SetShowRealObjects(bool value) override { _showRealObjects = value; }
    void StartTarget() override;
    void InitSensors() override {}
    void StartSensors() override;
    void UpdateSensors() override;
    void UpdateTarget() override;
    virtual std::vector<engine::Collider*> GenerateColliders();

    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void CheckRigidbody();
    void CheckColliders();
    // The grab's announcements, once something is held.
    void Announce(engine::GameObject* obj);

    engine::Ref<PawnControl> _pawn;
    engine::Ref<engine::Component> grabSocket_;
    engine::Ref<engine::Component> grabbedHandle_;
    engine::Ref<engine::Component> controllerPhysics_;
};

} // namespace Kardel::Pawn
