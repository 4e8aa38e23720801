#pragma once
// Plays an AnimatorController on a (humanoid) rig: named parameters, current
// states, transitions and root motion, evaluated once per frame in the
// animation phase (between Update and LateUpdate). Bones are found by the
// avatar's transform names below this object.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"

namespace engine {

struct AnimatorClipInfo {
    std::string clip;
    float weight = 1.0f;
};

class Animator : public Behaviour {
    VQ_TYPE(Animator, Behaviour)

public:
    static void Register(TypeInfo& type);

    Animator() : Behaviour(false) {}
    // The copy finds its bones again in its own tree.
    Animator(const Animator& other);

    std::shared_ptr<Avatar> avatar;
    bool applyRootMotion = false;
    float speed = 1.0f;

    // Valid humanoid description present.
    bool isHuman() const { return avatar && avatar->isHuman() && avatar->isValid(); }
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Null clears it. Parameters restart at their defaults, layers at their default states.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    bool hasController() const { return controller_ != nullptr; }

    // Null when the bone is not mapped, not found, or the avatar is not humanoid.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    void Rebind();

    // Unknown names and wrong types are logged and ignored.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // Also reads a trigger's pending state.
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    std::vector<AnimatorControllerParameter> parameters() const;

    // Playing: enabled on an active object with a controller.
    bool isPlaying() const;
    int layerCount() const;
    std::string GetCurrentStateName(int layer) const;
    bool IsInState(std::string_view state, int layer = 0) const { return GetCurrentStateName(layer) == state; }
    void Play(std::string_view state, int layer = 0);
    // The clip of the current state (none when it has no clip or nothing plays).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    int GetCurrentAnimatorClipInfoCount(int layer) const {
        return static_cast<int>(GetCurrentAnimatorClipInfo(layer).size());
    }
    // Seconds in the current state.
    float GetCurrentStateTime(int layer) const;

    // Root motion of the last evaluation, world space.
    Vector3 deltaPosition;
    Quaternion deltaRotation = Quaternion::identity;

    // One animation step (the frame loop calls it; tests may too).
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    Param* FindParam(std::string_view name, AnimatorControllerParameterType type, const char* op);
    bool Holds(const AnimatorTransition& t) const;
    // Null when nothing plays on the layer.
    const AnimatorState* CurrentState(int layer) const;

    std::shared_ptr<AnimatorController> controller_;
    std::map<std::string, Param, std::less<>> params_;
    std::vector<int> states_;
    std::vector<float> stateTimes_;
    mutable std::vector<Ref<Transform>> boneCache_;
    mutable bool boneCacheValid_ = false;
};

} // namespace engine
