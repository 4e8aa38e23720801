#pragma once
// Told by a pawn hand that grabbed the object carrying it.
namespace Kardel::Pawn {

class PawnHand;

class IHandGrabEvents {
public:
    virtual ~IHandGrabEvents() = default;
    virtual void OnHandGrabbed(PawnHand* handTarget) = 0;
    virtual void OnHandLetGo(PawnHand* handTarget) = 0; // never called
};

} // namespace Kardel::Pawn
