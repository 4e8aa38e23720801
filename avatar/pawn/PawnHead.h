#pragma once
// The head target of a pawn: a scene object at neck height under the pawn
// that carries the pawn's first-person camera sensor. This declares what
// the pawn reads of its head (the camera sensor and the neck position).
#include <memory>

#include "avatar/neighbours/Sensor.h"
#include "avatar/targets/Target.h"

namespace Kardel::Pawn {

class PawnControl;

class PawnHead : public Target {
    VQ_TYPE(PawnHead, Target)

public:
    PawnHead();
    PawnHead(const PawnHead& other);

    PawnControl* pawn() const;
    void SetPawn(PawnControl* pawn);

    // The first-person camera sensor (made switched off; the scene may switch it on).
    std::unique_ptr<EngineCamera> engineCamera;
    // Neck to eyes in the head's own axes.
    engine::Vector3 neck2eyes;

    void StartTarget() override {}
    void InitSensors() override {}
    void StartSensors() override;
    void UpdateSensors() override;
    void UpdateTarget() override { UpdateSensors(); }
    // The head's point at local -neck2eyes, world space.
    virtual engine::Vector3 neckPosition() const;

    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::Ref<PawnControl> _pawn;
};

} // namespace Kardel::Pawn
