/*
 * Forwards each hand interaction call to the service installed for the current world. Without one
 * the calls do nothing and the socket makers return null, so hand code can call them
 * unconditionally. Install has to run in a world before its hands can get sockets, a palm or input
 * through here.
 */
#include "avatar/neighbours/HandInteraction.h"

#include "engine/core/PerWorld.h"

namespace Kardel::Humanoid {

namespace {
struct Installed {
    std::shared_ptr<IHandInteraction> service;
};
Installed& I() { return engine::PerWorld<Installed>(); }
} // namespace

// The per-world slot shares ownership of the service; replacing it gives up that share, so a
// pointer from installed() should not be kept across an Install.
void HandInteraction::Install(std::shared_ptr<IHandInteraction> service) { I().service = std::move(service); }
IHandInteraction* HandInteraction::installed() { return I().service.get(); }

void HandInteraction::CheckLetGo(HandTarget* h) {
    if (auto* s = installed()) s->CheckLetGo(h);
}
void HandInteraction::Grab(HandTarget* h, engine::GameObject* obj, bool rangeCheck) {
    if (auto* s = installed()) s->Grab(h, obj, rangeCheck);
}
void HandInteraction::LetGo(HandTarget* h) {
    if (auto* s = installed()) s->LetGo(h);
}
engine::Component* HandInteraction::CreateGrabSocket(HandTarget* h) {
    auto* s = installed();
    return s ? s->CreateGrabSocket(h) : nullptr;
}
engine::Component* HandInteraction::CreatePinchSocket(HandTarget* h) {
    auto* s = installed();
    return s ? s->CreatePinchSocket(h) : nullptr;
}
void HandInteraction::DeterminePalmPosition(HandTarget* h) {
    if (auto* s = installed()) s->DeterminePalmPosition(h);
}
void HandInteraction::StartInteraction(HandTarget* h) {
    if (auto* s = installed()) s->StartInteraction(h);
}
void HandInteraction::OnTouchStart(HandTarget* h, engine::GameObject* obj) {
    if (auto* s = installed()) s->OnTouchStart(h, obj);
}
void HandInteraction::OnTouchEnd(HandTarget* h, engine::GameObject* obj) {
    if (auto* s = installed()) s->OnTouchEnd(h, obj);
}
void HandInteraction::GrabCheck(HandTarget* h, engine::GameObject* obj) {
    if (auto* s = installed()) s->GrabCheck(h, obj);
}
// The grab type is passed on as received; choosing what a pinch does is left to the service.
void HandInteraction::ReceivedGrab(HandTarget* h, engine::GameObject* obj, bool rangeCheck, GrabType grabType) {
    if (auto* s = installed()) s->ReceivedGrab(h, obj, rangeCheck, grabType);
}
void HandInteraction::ReceivedLetGo(HandTarget* h) {
    if (auto* s = installed()) s->ReceivedLetGo(h);
}

} // namespace Kardel::Humanoid
