// The headset script reader on any text: it may refuse, but what it takes
// holds only finite poses and known nodes, controllers and hands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/xr/HeadsetScript.h"
#include "tests/fuzz/ScriptFuzz.h"

namespace {

namespace h = engine::headset;

using fuzz::CheckFinite;

// Aborts if any of the seven numbers is infinite or not a number. It does not check that the
// quaternion has unit length.
void CheckPose(const h::Posef& pose) {
    for (float v : {pose.Position.x, pose.Position.y, pose.Position.z, pose.Orientation.x, pose.Orientation.y,
                    pose.Orientation.z, pose.Orientation.w})
        CheckFinite(v);
}

} // namespace

// libFuzzer calls this once before the first input. The empty sink drops log messages, which would
// otherwise slow the run and flood its output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // CheckScript handles refusals and step times, so the second lambda only has to check the
    // contents of a step that was accepted.
    return fuzz::CheckScript(
        data, size, [](std::string_view text, std::string& error) { return engine::HeadsetScript::Read(text, error); },
        [](const auto& step) {
            if (step.eyeHeight) CheckFinite(*step.eyeHeight);
            for (const auto& [node, state] : step.nodes) {
                // Node ids run from 0 to 9; a script name that mapped to anything else would abort
                // here.
                if (node < 0 || node > 9) std::abort();
                CheckPose(state.pose.Pose);
            }
            for (const auto& [hand, skeleton] : step.skeletons) {
                // The bone count is checked before the loop uses it as an index bound, so a count
                // such as 25 aborts here instead of steering the reads below.
                if ((hand != 0 && hand != 1) || skeleton.NumBones > 24) std::abort();
                for (uint32_t i = 0; i < skeleton.NumBones; ++i) CheckPose(skeleton.Bones[i].Pose);
            }
            for (const auto& [hand, state] : step.handStates) {
                if (hand != 0 && hand != 1) std::abort();
                CheckPose(state.RootPose);
                // This covers every rotation the state holds, including those the script did not
                // supply.
                for (const auto& q : state.BoneRotations)
                    for (float v : {q.x, q.y, q.z, q.w}) CheckFinite(v);
            }
            // An entry without a value is a controller the script set to null, so there are no
            // numbers to check.
            for (const auto& [mask, controller] : step.controllers)
                if (controller)
                    for (float v : {controller->State.LIndexTrigger, controller->State.RIndexTrigger,
                                    controller->State.LHandTrigger, controller->State.RHandTrigger,
                                    controller->State.LThumbstick.x, controller->State.LThumbstick.y,
                                    controller->State.RThumbstick.x, controller->State.RThumbstick.y})
                        CheckFinite(v);
        });
}
