#pragma once
// The local attendee's avatar tree in the main scene: "Humanoid Container"
// holding "Humanoid" (a HumanoidControl over the male body, with its trackers,
// body targets and first-person camera, and a notice line in front of the
// camera), and the registry IxoHumanoidManger wired to all of it. The main
// scene's builder calls Build once per load.
namespace engine {
class GameObject;
class Scene;
} // namespace engine

class IxoHumanoidManger;

struct LocalAvatarTree {
    static constexpr const char* kContainerName = "Humanoid Container";
    // Venue code recognises the local avatar's colliders by this ancestor name.
    static constexpr const char* kHumanoidName = "Humanoid";
    static constexpr const char* kRegistryName = "IxoHumanoidManger";
    static constexpr const char* kNotificationsName = "FPC Notifications";
    // In front of the first-person camera, metres.
    static constexpr float kNotificationDistance = 0.5f;

    // Builds the tree into the scene being loaded and gives its registry.
    static IxoHumanoidManger* Build(engine::Scene& scene);

    // The attendee's own components on the humanoid (walking, behaviours,
    // gestures), wired into the registry. Called by Build once the humanoid
    // and its targets exist.
    static void AddAttendeeComponents(IxoHumanoidManger& registry, engine::GameObject& humanoid);
};
