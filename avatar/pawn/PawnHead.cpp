#include "avatar/pawn/PawnHead.h"

#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/pawn/PawnControl.h"

namespace Kardel::Pawn {

VQ_DEFINE_TYPE(PawnHead)

PawnHead::PawnHead() : engineCamera(TrackingFactories::NewEngineCamera()) {}

PawnHead::PawnHead(const PawnHead& other)
    : Target(other), engineCamera(TrackingFactories::NewEngineCamera()), neck2eyes(other.neck2eyes),
      _pawn(other._pawn) {
    engineCamera->enabled = other.engineCamera->enabled;
}

PawnControl* PawnHead::pawn() const { return _pawn.get(); }
void PawnHead::SetPawn(PawnControl* pawn) { _pawn = pawn; }

void PawnHead::StartSensors() { engineCamera->Start(transform()); }
void PawnHead::UpdateSensors() { engineCamera->Update(); }

engine::Vector3 PawnHead::neckPosition() const { return transform()->TransformPoint(-neck2eyes); }

void PawnHead::RemapReferences(const engine::ObjectRemap& remap) { remap(_pawn); }

} // namespace Kardel::Pawn
