#pragma once
// A timeline for the simulated headset runtime, standing in for a person
// wearing the headset: at given seconds, what the runtime reports. Before each
// frame's device poll the steps whose time has come go into the runtime, and
// the engine's centre-eye, head and hand nodes take the same poses (in the
// engine's frame, without the eye height), so the headset binding and the
// engine's XR support report one headset.
//
// The file is one JSON object read strictly; poses are in the runtime's own
// right-handed frame, orientations as x, y, z, w:
//   {"version": "1.44.0",
//    "steps": [{"at": 0,
//               "eyeHeight": 1.6, "userPresent": true,
//               "handTracking": false, "headsetType": "OculusQuest",
//               "nodes": {"Head": {"present": true, "orientationTracked": true,
//                                  "positionTracked": true,
//                                  "position": [0, 0, 0], "orientation": [0, 0, 0, 1]}},
//               "controllers": {"LTouch": {"buttons": 256, "touches": 256, "nearTouches": 0,
//                                          "indexTrigger": 0.5, "handTrigger": 0,
//                                          "thumbstick": [0, 1]},
//                               "RTouch": null},
//               "skeletons": {"HandLeft": [{"parent": -1, "position": [0, 0, 0],
//                                           "orientation": [0, 0, 0, 1]}]},
//               "handStates": {"HandLeft": {"status": 1, "position": [0, 1, 0],
//                                           "orientation": [0, 0, 0, 1],
//                                           "boneRotations": [[0, 0, 0, 1]]}},
//               "recenter": true}]}
// Node names are the runtime's (EyeLeft, EyeRight, EyeCenter, HandLeft,
// HandRight, TrackerZero … TrackerThree, Head); controllers are LTouch,
// RTouch, LTrackedRemote and RTrackedRemote (null disconnects one); hands and
// skeletons are HandLeft and HandRight. Fields left out of a node or a
// controller keep their defaults (absent, untracked, released). Steps come in
// time order; an unknown key, a wrong type, a value out of range or malformed
// text refuses the whole file with the reader's error.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xr/HeadsetPlugin.h"

namespace engine {

class SimulatedHeadset;
class ScriptedXR;

class HeadsetScript {
public:
    struct Node {
        bool present = false, orientationTracked = false, positionTracked = false;
        headset::PoseStatef pose{};
    };
    struct Step {
        float at = 0.0f;
        std::optional<float> eyeHeight;
        std::optional<bool> userPresent;
        std::optional<bool> handTracking;                  // tracked hands instead of controllers
        std::optional<headset::SystemHeadset> headsetType; // "GearVR", "OculusGo", "OculusQuest"
        std::map<int, Node> nodes;                         // by runtime node number
        std::map<std::uint32_t, std::optional<headset::ControllerState4>> controllers; // null: disconnected
        std::map<int, headset::Skeleton> skeletons;                                    // by hand: 0 left, 1 right
        std::map<int, headset::HandStateInternal> handStates;
        bool recenter = false;
    };

    std::optional<std::string> version;
    std::vector<Step> steps;

    // Nothing and the error text on failure.
    static std::optional<HeadsetScript> Read(std::string_view text, std::string& error);
    static std::optional<HeadsetScript> Load(const std::filesystem::path& file, std::string& error);

    // Opens the simulated runtime and, from now on, before each frame's device
    // poll, plays the steps whose time has come into it and into the world's
    // scripted XR nodes (a scripted provider is installed when there is none).
    // False, with the loader's error logged, when the runtime cannot be opened.
    static bool Play(HeadsetScript script);
    // The steps due at that time not applied yet; for the frame hook and tests.
    void ApplyUntil(SimulatedHeadset& runtime, ScriptedXR& xr, double seconds);

private:
    size_t next_ = 0;
};

} // namespace engine
