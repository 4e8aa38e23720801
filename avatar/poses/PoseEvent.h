#pragma once
// Events on the pose a hand recognises: the hand pushes its mixer's detected
// pose every frame, and each event fires by its type when a pose is
// recognised, lost, held or changed. Poses with the same name count as the
// same pose.
#include "avatar/events/EventHandler.h"
#include "avatar/events/EventHandlers.h"
#include "avatar/poses/Pose.h"
#include "engine/core/Event.h"

namespace Kardel::Humanoid {

// The listeners bound in the scene, called in order with the pose.
class EnginePoseEvent : public engine::Event<Pose*> {};

class PoseEvent : public EventHandler {
public:
    PoseEvent() : EventHandler(Type::OnChange) {}
    explicit PoseEvent(Type type) : EventHandler(type) {}

    EnginePoseEvent poseEvent;
    engine::Ref<Pose> pose;
    bool poseChanged = false;

    Pose* value() const { return pose.get(); }
    void SetValue(Pose* value);
    void Update() override;
};

class PoseEventList : public EventHandlers<PoseEvent> {
public:
    Pose* value() const { return events.empty() ? nullptr : events.front()->value(); }
    void SetValue(Pose* v) {
        PushAll([v](PoseEvent& e) { e.SetValue(v); });
    }
};

} // namespace Kardel::Humanoid
