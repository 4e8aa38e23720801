/*
 * Reads a JSON timeline of headset states and plays it into two receivers: the simulated runtime,
 * which holds the vendor's records, and the engine's ScriptedXR. Read checks the whole text and
 * builds every step before any is played; the small readers throw Refused, which Read turns into
 * the error text. Play moves the timeline into a hook that runs before each frame and calls
 * ApplyUntil with the current time. The position in the list is kept in next_, so a step is
 * applied once, in order, and what a step leaves out stays as earlier steps set it.
 */
#include "engine/xr/HeadsetScript.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/io/JsonRecord.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/XRSettings.h"

namespace engine {

namespace {

using nlohmann::json;

// Carries the message for content that is valid JSON but not a valid script. It does not derive
// from std::exception, so a handler for that type would miss it; Read catches it by its own type.
struct Refused {
    std::string text;
};

// The numbers are those of headset::Node. Callers compare a find on one call with end() from
// another, which works because each call returns the same static map.
const std::map<std::string, int, std::less<>>& NodeNumbers() {
    static const std::map<std::string, int, std::less<>> numbers = {
        {"EyeLeft", 0},     {"EyeRight", 1},   {"EyeCenter", 2},  {"HandLeft", 3},     {"HandRight", 4},
        {"TrackerZero", 5}, {"TrackerOne", 6}, {"TrackerTwo", 7}, {"TrackerThree", 8}, {"Head", 9}};
    return numbers;
}

// Each mask is a single bit. It serves as the key in a step's controllers and as the
// ConnectedControllers value of the record.
const std::map<std::string, std::uint32_t, std::less<>>& ControllerMasks() {
    static const std::map<std::string, std::uint32_t, std::less<>> masks = {
        {"LTouch", 0x1u}, {"RTouch", 0x2u}, {"LTrackedRemote", 0x01000000u}, {"RTrackedRemote", 0x02000000u}};
    return masks;
}

// Hands count from 0 here, while the same two names are 3 and 4 as nodes.
int HandNumber(const std::string& name) {
    if (name == "HandLeft") return 0;
    if (name == "HandRight") return 1;
    throw Refused{"unknown hand \"" + name + "\" (HandLeft or HandRight)"};
}

// A number that a float holds: never infinite or NaN.
float Number(const json& v, const std::string& what) {
    if (!v.is_number()) throw Refused{what + " must be a number"};
    const double d = v.get<double>();
    // Written as a negated comparison so that NaN, which fails any comparison, is refused too. The
    // test is made on the double because 1e39 would no longer fit once narrowed.
    if (!(std::fabs(d) <= FLT_MAX)) throw Refused{what + " is out of range (" + v.dump() + ")"};
    return static_cast<float>(d);
}

// Far past any room a person walks in: a position beyond it is a broken script.
constexpr float kMaxMetres = 10000.0f;

// Only JSON booleans pass; 0 and 1 are refused.
bool Flag(const json& v, const std::string& what) {
    if (!v.is_boolean()) throw Refused{what + " must be true or false"};
    return v.get<bool>();
}

std::uint32_t Bits(const json& v, const std::string& what) {
    // The type test comes first, so negative numbers and fractions never reach the conversion;
    // even 1.0 is refused, and 4294967295 is the largest value accepted.
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFull)
        throw Refused{what + " must be a whole number of bits"};
    return static_cast<std::uint32_t>(v.get<std::uint64_t>());
}

template <size_t N>
std::array<float, N> Numbers(const json& v, const std::string& what) {
    // The length must match exactly, so a missing or extra number is an error and never filled in
    // or dropped.
    if (!v.is_array() || v.size() != N) throw Refused{what + " must be a list of " + std::to_string(N) + " numbers"};
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = Number(v[i], what);
    return out;
}

headset::Vector3f Position(const json& v, const std::string& what) {
    auto p = Numbers<3>(v, what);
    for (float c : p)
        if (std::fabs(c) > kMaxMetres) throw Refused{what + " must be within 10000 metres of the origin"};
    return {p[0], p[1], p[2]};
}

headset::Quatf Orientation(const json& v, const std::string& what) {
    auto q = Numbers<4>(v, what);
    double norm = 0;
    for (float c : q) norm += static_cast<double>(c) * c; // in doubles: large floats do not overflow
    // `norm` is the squared length, so anything shorter than about 0.001 is refused. The
    // quaternion is returned as written, not scaled to length 1.
    if (norm < 1e-6) throw Refused{what + " must not be zero"};
    return {q[0], q[1], q[2], q[3]};
}

void RequireObject(const json& v, const std::string& what) {
    if (!v.is_object()) throw Refused{what + " must be an object"};
}

HeadsetScript::Node ReadNode(const std::string& name, const json& v) {
    RequireObject(v, "node \"" + name + "\"");
    HeadsetScript::Node node;
    // An all-zero quaternion is no rotation, so a node that gives only a position must start from
    // the identity.
    node.pose.Pose.Orientation = {0, 0, 0, 1};
    // An unknown key is refused so that a misspelt one does not silently leave its default in
    // place. The other readers do the same.
    for (const auto& [key, value] : v.items()) {
        std::string what = name + "." + key;
        if (key == "present")
            node.present = Flag(value, what);
        else if (key == "orientationTracked")
            node.orientationTracked = Flag(value, what);
        else if (key == "positionTracked")
            node.positionTracked = Flag(value, what);
        else if (key == "position")
            node.pose.Pose.Position = Position(value, what);
        else if (key == "orientation")
            node.pose.Pose.Orientation = Orientation(value, what);
        else
            throw Refused{"unknown key \"" + key + "\" in node \"" + name + "\""};
    }
    return node;
}

// Builds a complete record for one controller, so a step that names a controller replaces its
// whole state: a button or trigger left out is released, not carried over from an earlier step.
headset::ControllerState4 ReadController(const std::string& name, std::uint32_t mask, const json& v) {
    RequireObject(v, "controller \"" + name + "\"");
    headset::ControllerState4 state{};
    state.State.ConnectedControllers = mask;
    // The two bits are LTouch and LTrackedRemote; either mask on the right side gives zero here.
    const bool left = (mask & 0x01000001u) != 0;
    for (const auto& [key, value] : v.items()) {
        std::string what = name + "." + key;
        if (key == "buttons") {
            state.State.Buttons = Bits(value, what);
        } else if (key == "touches") {
            state.State.Touches = Bits(value, what);
        } else if (key == "nearTouches") {
            state.State.NearTouches = Bits(value, what);
        } else if (key == "indexTrigger" || key == "handTrigger") {
            float f = Number(value, what);
            if (f < 0.0f || f > 1.0f) throw Refused{what + " must be 0 to 1"};
            // The record has separate left and right fields while the script has one key for both,
            // so the side from the mask picks the field.
            float& slot = key == "indexTrigger" ? (left ? state.State.LIndexTrigger : state.State.RIndexTrigger)
                                                : (left ? state.State.LHandTrigger : state.State.RHandTrigger);
            slot = f;
        } else if (key == "thumbstick") {
            auto s = Numbers<2>(value, what);
            // Each axis is checked by itself, so the corner (1, 1) is allowed.
            if (s[0] < -1.0f || s[0] > 1.0f || s[1] < -1.0f || s[1] > 1.0f) throw Refused{what + " must be -1 to 1"};
            (left ? state.State.LThumbstick : state.State.RThumbstick) = {s[0], s[1]};
        } else {
            throw Refused{"unknown key \"" + key + "\" in controller \"" + name + "\""};
        }
    }
    return state;
}

headset::Skeleton ReadSkeleton(int hand, const std::string& name, const json& v) {
    // The upper limit is the size of the record's Bones array and must hold before the loop writes
    // into it.
    if (!v.is_array() || v.empty() || v.size() > 24) throw Refused{"skeleton \"" + name + "\" must list 1 to 24 bones"};
    headset::Skeleton skeleton{};
    skeleton.Type = hand;
    // NumBoneCapsules stays 0, as the script has no key for capsules.
    skeleton.NumBones = static_cast<std::uint32_t>(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const json& b = v[i];
        std::string what = name + " bone " + std::to_string(i);
        RequireObject(b, what);
        headset::Bone& bone = skeleton.Bones[i];
        // A bone's id is its place in the list. Without a "parent" key it is a root, marked by -1.
        bone.Id = static_cast<std::int32_t>(i);
        bone.ParentBoneIndex = -1;
        bone.Pose.Orientation = {0, 0, 0, 1};
        for (const auto& [key, value] : b.items()) {
            if (key == "parent") {
                // Large unsigned values are sorted out before the signed conversion:
                // 18446744073709551615 would otherwise turn into -1 and pass as a root.
                const bool small =
                    value.is_number_integer() && !(value.is_number_unsigned() && value.get<std::uint64_t>() > 23);
                if (!small || value.get<std::int64_t>() < -1 || value.get<std::int64_t>() >= 24)
                    throw Refused{what + ".parent must be -1 to 23"};
                bone.ParentBoneIndex = static_cast<std::int16_t>(value.get<std::int64_t>());
            } else if (key == "position") {
                bone.Pose.Position = Position(value, what + ".position");
            } else if (key == "orientation") {
                bone.Pose.Orientation = Orientation(value, what + ".orientation");
            } else {
                throw Refused{"unknown key \"" + key + "\" in " + what};
            }
        }
    }
    return skeleton;
}

headset::HandStateInternal ReadHandState(const std::string& name, const json& v) {
    RequireObject(v, "hand state \"" + name + "\"");
    headset::HandStateInternal state{};
    // Rotations start as the identity and the scale as 1, so a hand state that names only a few
    // keys still describes an unturned hand of normal size.
    state.RootPose.Orientation = {0, 0, 0, 1};
    state.PointerPose.Orientation = {0, 0, 0, 1};
    for (auto& q : state.BoneRotations) q = {0, 0, 0, 1};
    state.HandScale = 1.0f;
    for (const auto& [key, value] : v.items()) {
        std::string what = name + "." + key;
        if (key == "status") {
            // Read as 32 unsigned bits and stored in a signed field, so a status with its top bit
            // set becomes negative.
            state.Status = static_cast<std::int32_t>(Bits(value, what));
        } else if (key == "position") {
            state.RootPose.Position = Position(value, what);
        } else if (key == "orientation") {
            state.RootPose.Orientation = Orientation(value, what);
        } else if (key == "boneRotations") {
            if (!value.is_array() || value.size() > 24) throw Refused{what + " must list at most 24 rotations"};
            // A shorter list is allowed; the bones after its end keep the identity set above.
            for (size_t i = 0; i < value.size(); ++i) state.BoneRotations[i] = Orientation(value[i], what);
        } else {
            throw Refused{"unknown key \"" + key + "\" in hand state \"" + name + "\""};
        }
    }
    return state;
}

// `previous` is the time of the step before, or 0 for the first one.
HeadsetScript::Step ReadStep(const json& s, float previous) {
    if (!s.is_object()) throw Refused{"a step must be an object"};
    if (!s.contains("at")) throw Refused{"a step needs at"};
    HeadsetScript::Step step;
    for (const auto& [key, value] : s.items()) {
        if (key == "at") {
            step.at = Number(value, "at");
            // Equal times are allowed, and such steps are applied in list order. ApplyUntil stops
            // at the first step still to come, so it depends on this order.
            if (step.at < 0.0f || step.at < previous) throw Refused{"steps must come in time order from 0"};
        } else if (key == "eyeHeight") {
            step.eyeHeight = Number(value, "eyeHeight");
            if (*step.eyeHeight < 0.0f || *step.eyeHeight > 3.0f) throw Refused{"eyeHeight must be 0 to 3 metres"};
        } else if (key == "userPresent") {
            step.userPresent = Flag(value, "userPresent");
        } else if (key == "recenter") {
            step.recenter = Flag(value, "recenter");
        } else if (key == "handTracking") {
            step.handTracking = Flag(value, "handTracking");
        } else if (key == "headsetType") {
            static const std::map<std::string, headset::SystemHeadset> kHeadsets = {
                {"GearVR", headset::HeadsetGearVR},
                {"OculusGo", headset::HeadsetGo},
                {"OculusQuest", headset::HeadsetQuest}};
            // A value that is no text takes the same path as an unknown name, so both get the
            // message below.
            auto it = value.is_string() ? kHeadsets.find(value.get<std::string>()) : kHeadsets.end();
            if (it == kHeadsets.end()) throw Refused{"headsetType must be \"GearVR\", \"OculusGo\" or \"OculusQuest\""};
            step.headsetType = it->second;
        } else if (key == "nodes") {
            RequireObject(value, "nodes");
            for (const auto& [name, node] : value.items()) {
                auto it = NodeNumbers().find(name);
                if (it == NodeNumbers().end()) throw Refused{"unknown node \"" + name + "\""};
                step.nodes[it->second] = ReadNode(name, node);
            }
        } else if (key == "controllers") {
            RequireObject(value, "controllers");
            for (const auto& [name, controller] : value.items()) {
                auto it = ControllerMasks().find(name);
                if (it == ControllerMasks().end()) throw Refused{"unknown controller \"" + name + "\""};
                // Null means unplugged and is stored as an empty optional, because leaving the
                // controller out means something else: no change.
                if (controller.is_null())
                    step.controllers[it->second] = std::nullopt;
                else
                    step.controllers[it->second] = ReadController(name, it->second, controller);
            }
        } else if (key == "skeletons") {
            RequireObject(value, "skeletons");
            for (const auto& [name, skeleton] : value.items()) {
                int hand = HandNumber(name);
                // The hand's number is both the key of the step's map and the Type written into
                // the record.
                step.skeletons[hand] = ReadSkeleton(hand, name, skeleton);
            }
        } else if (key == "handStates") {
            RequireObject(value, "handStates");
            for (const auto& [name, state] : value.items())
                step.handStates[HandNumber(name)] = ReadHandState(name, state);
        } else {
            throw Refused{"unknown key \"" + key + "\" in a step"};
        }
    }
    return step;
}

// The engine's nodes for the runtime's; the others have no engine node.
std::optional<XRNode> EngineNode(int runtimeNode) {
    switch (runtimeNode) {
    case 0:
        return XRNode::LeftEye;
    case 1:
        return XRNode::RightEye;
    case 2:
        return XRNode::CenterEye;
    case 3:
        return XRNode::LeftHand;
    case 4:
        return XRNode::RightHand;
    case 9:
        return XRNode::Head;
    default:
        return std::nullopt;
    }
}

// Mirrors a runtime node into the engine's own tracking, so code that asks the engine and code
// that asks the runtime see the same pose.
void SetEngineNode(ScriptedXR& xr, int runtimeNode, const HeadsetScript::Node& node) {
    std::optional<XRNode> engineNode = EngineNode(runtimeNode);
    // The four trackers end here; they reach only the runtime.
    if (!engineNode) return;
    if (!node.present) {
        xr.RemoveNode(*engineNode);
        return;
    }
    // Into the engine's left-handed frame, as the headset binding converts.
    const headset::Posef& p = node.pose.Pose;
    // Changing handedness negates z, so (1, 2, 3) becomes (1, 2, -3). In the rotation the same
    // mirroring negates the x and y parts and keeps z and w.
    Vector3 position(p.Position.x, p.Position.y, -p.Position.z);
    Quaternion rotation(-p.Orientation.x, -p.Orientation.y, p.Orientation.z, p.Orientation.w);
    // Orientation accepts quaternions of other lengths, so this one is brought to length 1 before
    // the engine gets it.
    xr.SetNode(*engineNode, position, rotation.normalized(), node.orientationTracked);
}

} // namespace

// Gives either a complete script with `error` emptied or nullopt with the reason in `error`; a
// script that fails at a late step is dropped whole.
std::optional<HeadsetScript> HeadsetScript::Read(std::string_view text, std::string& error) {
    try {
        // The strict reader: duplicate keys and nesting past its limit refused.
        std::optional<json> parsed = JsonRecord::Parse(text, &error);
        if (!parsed) return std::nullopt;
        const json& doc = *parsed;
        // Checked before the loops, so doc.at("steps") below cannot fail and is known to be a
        // list. An empty list is accepted.
        if (!doc.is_object() || !doc.contains("steps") || !doc.at("steps").is_array())
            throw Refused{"the script must be an object with a list of steps"};
        HeadsetScript script;
        for (const auto& [key, value] : doc.items()) {
            if (key == "version") {
                if (!value.is_string()) throw Refused{"version must be a text"};
                script.version = value.get<std::string>();
            } else if (key != "steps") {
                throw Refused{"unknown key \"" + key + "\" in the script"};
            }
        }
        float previous = 0.0f;
        for (const json& s : doc.at("steps")) {
            script.steps.push_back(ReadStep(s, previous));
            // ReadStep needs this time to refuse a step that goes back.
            previous = script.steps.back().at;
        }
        error.clear();
        return script;
    } catch (const json::exception& e) {
        error = e.what();
    } catch (const Refused& r) {
        error = r.text;
    }
    return std::nullopt;
}

std::optional<HeadsetScript> HeadsetScript::Load(const std::filesystem::path& file, std::string& error) {
    // Binary mode hands the bytes to the parser unchanged, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Read(text.str(), error);
}

void HeadsetScript::ApplyUntil(SimulatedHeadset& runtime, ScriptedXR& xr, double seconds) {
    while (next_ < steps.size() && steps[next_].at <= seconds) {
        const Step& s = steps[next_++];
        // Each optional is tested for being set, not for its value, so `false` and 0 are passed on
        // while an absent key changes nothing.
        if (s.eyeHeight) runtime.SetUserEyeHeight(*s.eyeHeight);
        if (s.userPresent) runtime.SetUserPresent(*s.userPresent);
        if (s.handTracking) runtime.SetHandTrackingEnabled(*s.handTracking);
        if (s.headsetType) runtime.SetSystemHeadsetType(*s.headsetType);
        for (const auto& [number, node] : s.nodes) {
            runtime.SetNode(number, node.present, node.orientationTracked, node.positionTracked, node.pose);
            SetEngineNode(xr, number, node);
        }
        for (const auto& [mask, state] : s.controllers) {
            if (state)
                runtime.SetControllerState(mask, *state);
            else
                runtime.DisconnectController(mask);
        }
        for (const auto& [hand, skeleton] : s.skeletons) runtime.SetSkeleton(hand, headset::Success, skeleton);
        for (const auto& [hand, state] : s.handStates) runtime.SetHandState(hand, headset::Success, state);
        // Asked for last, when the poses of the same step are already in place.
        if (s.recenter) runtime.RequestRecenter();
    }
}

// Returns false, with no hook added, when the simulated runtime does not open. Otherwise the
// hook's shared pointers keep the script and the runtime alive after this returns.
bool HeadsetScript::Play(HeadsetScript timeline) {
    auto runtime = std::make_shared<SimulatedHeadset>();
    if (!runtime->Open()) return false;
    if (timeline.version) runtime->SetVersion(timeline.version->c_str());
    auto script = std::make_shared<HeadsetScript>(std::move(timeline));
    // Before the engine's device poll (order -100); the time is that of the frame about to run.
    Application::AddHook(
        FramePhase::PreFrame,
        [script, runtime] {
            // Looked up on every frame because the provider may have been replaced; the cast gives
            // null for no provider or one of another type, and a ScriptedXR is then installed.
            auto* xr = dynamic_cast<ScriptedXR*>(XRSettings::provider());
            if (!xr) xr = &ScriptedXR::Install();
            // The person wears the headset that the engine loaded.
            if (!XRSettings::loadedDeviceName().empty()) xr->SetPresent(XRSettings::loadedDeviceName(), true);
            script->ApplyUntil(*runtime, *xr, Time::timeAsDouble());
        },
        -200);
    return true;
}

} // namespace engine
