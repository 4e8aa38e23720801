#include "avatar/neighbours/IHumanoidNetworking.h"

#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

IHumanoidNetworking* HumanoidNetworking::GetLocalHumanoidNetworking() {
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
