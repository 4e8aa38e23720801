#pragma once
// The head target of a pawn: a scene object at neck height under the pawn
// that carries the pawn's first-person camera sensor. It measures the neck
// to eyes offset once at start, gives the pawn its neck point, moves the
// camera rig onto the head while an XR device is loaded but the headset does
// not track, and turns the head relative to the body.
#include <memory>

#include "avatar/neighbours/Sensor.h"
#include "avatar/targets/Target.h"

namespace Kardel::Pawn {

class PawnControl;
class PawnHead;

// A sensor whose target is a pawn head.
class CameraSensor : public Sensor {
public:
    PawnHead* cameraTarget() const;
};

class PawnHead : public Target {
    VQ_TYPE(PawnHead, Target)

public:
    static void Register(engine::TypeInfo& type);
    PawnHead();
    PawnHead(const PawnHead& other);

    PawnControl* pawn() const;
    void SetPawn(PawnControl* pawn);
    void Init(PawnControl* pawn) { SetPawn(pawn); }

    // The first-person camera sensor (made switched off; the scene may switch it on).
    std::unique_ptr<EngineCamera> engineCamera;
    // Neck to eyes in the head's own axes, measured at start.
    engine::Vector3 neck2eyes;
    bool calibrated = false; // not read

    // "Head Target" under the pawn at neck height.
    static PawnHead* Create(PawnControl* pawn);
    // The last pawn in the scene whose head this is.
    PawnControl* GetPawn() const;
    void SetShow(bool) {}
    void UpdateHeadTargetFromCamera() {}
    // The camera on the head target, one capsule radius ahead.
    void UpdateCameraFromHeadTarget();
    // The camera rig's parent turned and moved so the camera sits on the head.
    void UpdateCameraParentFromHeadTarget();
    // Pitch relative to the body, about the head's own position (degrees).
    void RotationX(float xAngle);
    // Yaw relative to the body, about the neck point (degrees).
    void RotationY(float yAngle);

    // ---- virtual operations, in slot order ----
    void StartTarget() override;
    void InitSensors() override {}
    void StartSensors() override;
    void UpdateSensors() override;
    void UpdateTarget() override;
    virtual void CheckSensor() {}
    // The camera's position in the head's own axes, or zero without a camera.
    virtual engine::Vector3 neckEyeDelta() const;
    // The head's point at local -neck2eyes, world space.
    virtual engine::Vector3 neckPosition() const;

    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::Ref<PawnControl> _pawn;
};

} // namespace Kardel::Pawn
