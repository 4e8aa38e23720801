/*
 * Turns pushed poses into listener calls: SetValue records whether the name differs from the
 * previous pose's, then Update checks that flag and the presence of a pose against the event type.
 */
#include "avatar/poses/PoseEvent.h"

namespace Kardel::Humanoid {

void PoseEvent::SetValue(Pose* value) {
    const std::string& before = pose ? pose->name : std::string();
    const std::string& after = value ? value->name : std::string();
    // Compared before the assignment replaces the old pose; pushing the same name again clears the
    // flag.
    poseChanged = before != after;
    pose = value;
    Update();
}

void PoseEvent::Update() {
    if (poseEvent.listenerCount() == 0) return;
    const bool present = pose.get() != nullptr;
    bool fire = false;
    switch (eventType) {
    case Type::Never:
        break;
    case Type::OnStart:
        fire = present && poseChanged;
        break;
    case Type::OnEnd:
        fire = !present && poseChanged;
        break;
    case Type::WhileActive:
        fire = present;
        break;
    case Type::WhileInactive:
        fire = !present;
        break;
    case Type::OnChange:
        fire = poseChanged;
        break;
    case Type::Continuous:
        fire = true;
        break;
    }
    if (fire) poseEvent.Invoke(pose.get());
}

} // namespace Kardel::Humanoid
