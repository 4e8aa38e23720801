#include "avatar/pawn/PawnHand.h"

#include "avatar/pawn/PawnControl.h"

namespace Kardel::Pawn {

VQ_DEFINE_TYPE(PawnHand)

PawnControl* PawnHand::pawn() const { return _pawn.get(); }
void PawnHand::SetPawn(PawnControl* pawn) { _pawn = pawn; }
void PawnHand::RemapReferences(const engine::ObjectRemap& remap) { remap(_pawn); }

} // namespace Kardel::Pawn
