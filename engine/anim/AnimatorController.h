#pragma once
// The data an Animator plays: declared parameters and, per layer, states
// (a clip name and the root motion it carries) with transitions on
// parameters. There is no pose sampling: clips only name what plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorTransition {
    std::string destination;
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    std::string clip;        // empty: the state plays nothing
    float clipLength = 1.0f; // seconds
    bool loop = true;
    Vector3 rootVelocity;       // metres per second, in the object's own axes
    float rootTurnSpeed = 0.0f; // degrees per second about the object's up
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    int defaultState = 0;
};

class AnimatorController : public Object {
    VQ_TYPE(AnimatorController, Object)

public:
    std::string name;
    std::string GetName() const override { return name; }
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers{AnimatorControllerLayer{}};

    void AddParameter(std::string parameterName, AnimatorControllerParameterType type);
    // Adds a state to a layer; the first state added is the default.
    AnimatorState& AddState(std::string stateName, std::string clip, int layer = 0);
};

} // namespace engine
