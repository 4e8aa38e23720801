#pragma once
// The headset wearer's keyboard, hung on the VR menu below its buttons: a text
// field over rows of letter keys and Space, BackSpace and Clear. Each key is a
// gaze key (it fills while a pointer rests on it, then types once) and a
// finger key (an index finger pushed into it and pulled back types it). The
// Add key, pressed with a finger, puts the typed name on the host room list
// kept on this device ("HostList", the list the login menu shows too). A
// pointer resting on Add shows what it does.
namespace engine {
class GameObject;
class Transform;
struct Vector3;
} // namespace engine

class HeadsetKeyboard {
public:
    static constexpr const char* kName = "VR Keyboard";
    static constexpr const char* kFieldName = "Typed Text";
    static constexpr const char* kAddKeyName = "Add";
    static constexpr const char* kListName = "HostList";
    static constexpr const char* kAddTip = "Push Add with a finger to keep the typed name as a host room";
    static constexpr float kKeySize = 0.036f, kKeyPitch = 0.04f; // metres
    static constexpr float kProximityDepth = 0.12f, kActionDepth = 0.06f;

    // The keyboard under `menu` at `at` (the menu's frame, facing the viewer
    // along -z), made inactive and woken once wired.
    static engine::GameObject* Build(engine::Transform& menu, const engine::Vector3& at);
};
