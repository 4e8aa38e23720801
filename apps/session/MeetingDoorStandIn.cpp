/*
 * Plays an attendee who picks the first meeting offered in the lobby: it puts the avatar in front
 * of the door, waits for the panel to open and clicks the button with scripted input. Frame has to
 * be called repeatedly, since each call handles one step and the state carries over. Success and
 * failure both end through Finish, which differs only in the logged reason.
 */
#include "apps/session/MeetingDoorStandIn.h"

#include "core/services/NeighbourServices.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "venue/ui/IxoButtonMessenger.h"

engine::GameObject* MeetingDoorStandIn::FirstMeetingButton() const {
    // Inactive while the panel is closed: searched below the panel, not by name in the scene.
    engine::GameObject* hud = engine::GameObject::Find("MeetingRoomHud");
    if (!hud) return nullptr;
    for (engine::Transform* t : hud->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject()->name == kFirstMeeting) return t->gameObject();
    return nullptr;
}

void MeetingDoorStandIn::Finish(const std::string& why) {
    engine::Debug::Log("Meeting stand-in: " + why);
    mStep = Step::Done;
}

bool MeetingDoorStandIn::Frame() {
    switch (mStep) {
    case Step::WalkToDoor: {
        engine::GameObject* button = FirstMeetingButton();
        auto* messenger = button ? button->GetComponent<IxoButtonMessenger>() : nullptr;
        // The door is found through the button: its messenger names the target object.
        engine::GameObject* door = messenger ? engine::GameObject::Find(messenger->targetName) : nullptr;
        IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
        engine::GameObject* humanoid = avatar ? avatar->GetHumanoid() : nullptr;
        if (!door || !humanoid) {
            Finish("the lobby has no meeting panel with a first meeting and its door; staying in the lobby");
            break;
        }
        // Facing the door from its near side, feet on the floor.
        engine::Vector3 at = door->transform()->position() - door->transform()->forward() * kStopBefore;
        // Only the height comes from the avatar. With the door at (0, 1, 5), forward +z,
        // kStopBefore 1 and the avatar at height 0, it stands at (0, 0, 4). The look target uses
        // the same height, so the body does not tilt.
        at.y = humanoid->transform()->position().y;
        humanoid->transform()->SetPosition(at);
        humanoid->transform()->LookAt(
            engine::Vector3(door->transform()->position().x, at.y, door->transform()->position().z));
        // Passes the new position to physics at once instead of leaving it for a later sync.
        engine::Physics::SyncTransforms();
        engine::Debug::Log("Meeting stand-in: walked up to " + door->name);
        mStep = Step::AwaitPanel;
        break;
    }
    case Step::AwaitPanel: {
        engine::GameObject* button = FirstMeetingButton();
        // The search also returns inactive buttons, so finding one does not mean the panel is
        // open.
        if (button && button->activeInHierarchy()) {
            mInput = &engine::ScriptedInput::Install();
            mStep = Step::Click;
        } else if (++mWaited > kPanelFrames) {
            Finish("the meeting panel did not open at the door; staying in the lobby");
        }
        break;
    }
    case Step::Click: {
        // Press and release fall in separate calls, so the UI gets a frame in which the button is
        // down.
        if (mPressed) {
            mInput->SetMouseButton(0, false);
            Finish("chose the first meeting on the panel");
            break;
        }
        engine::GameObject* button = FirstMeetingButton();
        auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || !button->activeInHierarchy()) {
            Finish("the meeting panel closed before a choice; staying in the lobby");
            break;
        }
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal, so their average is the centre: (100, 200) and (300, 260)
        // give (200, 230).
        mInput->SetMousePosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        mInput->SetMouseButton(0, true);
        mPressed = true;
        break;
    }
    case Step::Done:
        break;
    }
    return mStep == Step::Done;
}
