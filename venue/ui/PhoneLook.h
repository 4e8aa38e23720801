#pragma once
// The phone's orientation turning the attendee: the phone camera's yaw turns
// the avatar (a seated attendee only within 50 degrees of straight ahead),
// its pitch tilts the first-person camera, and the phone camera rides at the
// first-person camera's place. In the phone viewer the first-person camera
// takes the phone's whole orientation instead.
namespace engine {
class Transform;
}

struct PhoneLook {
    // One frame of following; `phone` is moved beside `fpc` first when it is elsewhere.
    static void Follow(engine::Transform* phone, engine::Transform* fpc, bool inMeetingRoom);
};
