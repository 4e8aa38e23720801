#pragma once
// A controller hand of a pawn. This declares what the pawn reads of its
// hands (the back reference); the hands' own behaviour builds on it.
#include "avatar/targets/Target.h"

namespace Kardel::Pawn {

class PawnControl;

class PawnHand : public Target {
    VQ_TYPE(PawnHand, Target)

public:
    PawnControl* pawn() const;
    void SetPawn(PawnControl* pawn);

    void StartTarget() override {}
    void InitSensors() override {}
    void UpdateTarget() override {}

    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::Ref<PawnControl> _pawn;
};

} // namespace Kardel::Pawn
