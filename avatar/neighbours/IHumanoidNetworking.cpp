#include "avatar/neighbours/IHumanoidNetworking.h"

#include <atomic>

#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

namespace {
// Every avatar asks when it registers: without any networking object alive
// the answer is none, and a thousand avatars need not search each other.
std::atomic<int> liveNetworkings{0};
} // namespace

IHumanoidNetworking::IHumanoidNetworking() { ++liveNetworkings; }
IHumanoidNetworking::IHumanoidNetworking(const IHumanoidNetworking& other) : Pawn::IPawnNetworking(other) {
    ++liveNetworkings;
}
IHumanoidNetworking::~IHumanoidNetworking() { --liveNetworkings; }

IHumanoidNetworking* HumanoidNetworking::GetLocalHumanoidNetworking() {
    if (liveNetworkings.load() <= 0) return nullptr;
    IHumanoidNetworking* found = nullptr;
    engine::ForEachGameObject([&](engine::GameObject* go) {
        for (const auto& c : go->components())
            if (auto* n = dynamic_cast<IHumanoidNetworking*>(c.get()); n && n->isLocal()) {
                found = n;
                return false;
            }
        return true;
    });
    return found;
}

} // namespace Kardel::Humanoid
