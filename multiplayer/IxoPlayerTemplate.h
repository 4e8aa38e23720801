#pragma once
// The presence object's template "IxoPlayer", built in code: a networked root
// whose transform follows the owner's head on every peer, the attendee's
// voice output, the icons and the named children the venue looks for.
namespace engine {
class GameObject;
}

namespace IxoPlayerTemplate {

inline constexpr float kProximityRadius = 2.0f; // metres within which mute icons show
inline constexpr const char* kHandColliderName = "IxoPlayerHandCollider";
inline constexpr const char* kRemoteFaceCameraName = "RemoteFaceCamera";
inline constexpr const char* kGlobalSpeakingTextName = "GlobalSpeakingText";
inline constexpr const char* kGlobalSpeakingIndicatorName = "GlobalSpeakingIndicator";
inline constexpr const char* kSpeakingIconName = "SpeakingIcon";
inline constexpr const char* kOutOfRangeIconName = "OutOfRangeIcon";

void Build(engine::GameObject& root);
// Registers the template with the resources, and the voice zone's component type.
void Install();

} // namespace IxoPlayerTemplate
