/*
 * Steps enabled animators once per frame through a single hook on the animation phase. Enabling an
 * animator puts it on a per-world list, and the hook walks a copy of that list and evaluates those
 * that are playing. An evaluation tests the current state's transitions against the parameters,
 * advances the state times and derives root motion from layer 0. Setting a controller must come
 * first, since it sizes the per-layer state and creates the parameters that the setters look up.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

VQ_DEFINE_TYPE(Animator)
VQ_DEFINE_TYPE(AnimatorController)

namespace {
// True while the frame hook is installed. A world reset clears it, so the next animator enabled
// installs the hook again.
bool gHooked = false;

// The enabled animators, so the animation step need not search the scenes.
struct Playing {
    // Raw pointers, kept valid by OnDisable removing the animator.
    std::vector<Animator*> animators;
    std::vector<Ref<Animator>> snapshot; // reused every frame
};
Playing& P() { return PerWorld<Playing>(); }

void EnsureHook() {
    // The static initialiser runs once per process, so repeated calls don't pile up reset hooks.
    static bool resetAdded = [] {
        World::AddResetHook([] { gHooked = false; });
        return true;
    }();
    (void)resetAdded;
    if (gHooked) return;
    gHooked = true;
    Application::AddHook(FramePhase::Animation, [] {
        // A step may enable, disable or destroy animators: walk a copy.
        Playing& p = P();
        // An animator destroyed during the walk reads as null, one disabled fails isPlaying, and
        // one enabled joins from the next frame.
        p.snapshot.assign(p.animators.begin(), p.animators.end());
        for (Ref<Animator>& a : p.snapshot)
            if (a && a->isPlaying()) a->Evaluate(Time::deltaTime());
        p.snapshot.clear();
    });
}

// Depth-first search that includes the start itself; with duplicate names the first in child order
// wins.
Transform* FindByName(Transform* t, const std::string& name) {
    if (t->gameObject()->name == name) return t;
    for (Transform* c : t->children())
        if (Transform* f = FindByName(c, name)) return f;
    return nullptr;
}
} // namespace

void AnimatorController::AddParameter(std::string parameterName, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::move(parameterName);
    p.type = type;
    parameters.push_back(std::move(p));
}

// Negative layers are treated as 0 and gaps are filled: adding to layer 2 of a one-layer
// controller creates layers 1 and 2, leaving layer 1 empty. The returned reference points into a
// vector, so finish with it before adding another state to the same layer.
AnimatorState& AnimatorController::AddState(std::string stateName, std::string clip, int layer) {
    if (layer < 0) layer = 0;
    if (static_cast<size_t>(layer) >= layers.size()) layers.resize(static_cast<size_t>(layer) + 1);
    AnimatorState s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    layers[static_cast<size_t>(layer)].states.push_back(std::move(s));
    return layers[static_cast<size_t>(layer)].states.back();
}

void Animator::Register(TypeInfo& type) {
    type.Method("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger));
    type.Field("applyRootMotion", &Animator::applyRootMotion);
    type.Field("speed", &Animator::speed);
}

// The bone cache is left out, since it refers to the source's transforms. States and times are
// copied, so the copy carries on from the same point.
Animator::Animator(const Animator& other)
    : Behaviour(other), avatar(other.avatar), applyRootMotion(other.applyRootMotion), speed(other.speed),
      controller_(other.controller_), params_(other.params_), states_(other.states_), stateTimes_(other.stateTimes_) {}

// Rebuilds states_ and stateTimes_ with one entry per layer; the other methods index both by layer
// number.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    states_.clear();
    stateTimes_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        params_[p.name] = Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    for (const auto& layer : controller_->layers) {
        // -1 marks a layer without states. An out-of-range default is clamped: 5 among three
        // states selects index 2.
        states_.push_back(
            layer.states.empty() ? -1 : std::clamp(layer.defaultState, 0, static_cast<int>(layer.states.size()) - 1));
        stateTimes_.push_back(0.0f);
    }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    int i = static_cast<int>(bone);
    if (!isHuman() || i < 0 || i >= kHumanBoneCount || !gameObject()) return nullptr;
    // The first call resolves the whole skeleton, so later lookups are plain index reads until
    // Rebind.
    if (!boneCacheValid_) {
        boneCache_.assign(kHumanBoneCount, nullptr);
        for (int b = 0; b < kHumanBoneCount; ++b) {
            const std::string& n = avatar->BoneName(static_cast<HumanBodyBones>(b));
            if (!n.empty()) boneCache_[static_cast<size_t>(b)] = FindByName(transform(), n);
        }
        boneCacheValid_ = true;
    }
    Transform* t = boneCache_[static_cast<size_t>(i)].get();
    // Only a mapped bone is worth a new search. A live bone that was merely renamed stays cached
    // until Rebind.
    if (!t && !avatar->BoneName(bone).empty()) {
        // Destroyed or re-made since: look again.
        t = FindByName(transform(), avatar->BoneName(bone));
        boneCache_[static_cast<size_t>(i)] = t;
    }
    return t;
}

void Animator::Rebind() { boneCacheValid_ = false; }

// Shared gate of the setters: the result is non-null only for a declared parameter of the matching
// type. The op text serves the log messages only.
Animator::Param* Animator::FindParam(std::string_view name, AnimatorControllerParameterType type, const char* op) {
    if (!controller_) {
        Debug::LogWarning(std::string("Animator.") + op + "('" + std::string(name) + "'): no controller on '" +
                          GetName() + "'");
        return nullptr;
    }
    auto it = params_.find(name);
    if (it == params_.end()) {
        Debug::LogWarning("Animator: parameter '" + std::string(name) + "' does not exist");
        return nullptr;
    }
    if (it->second.type != type) {
        Debug::LogWarning("Animator: parameter '" + std::string(name) + "' is not of the type " + op + " sets");
        return nullptr;
    }
    return &it->second;
}

void Animator::SetFloat(std::string_view n, float v) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Float, "SetFloat")) p->f = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Int, "SetInteger")) p->i = v;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Bool, "SetBool")) p->b = v;
}
// A trigger is stored in the bool slot and stays pending until a transition consumes it or
// ResetTrigger clears it.
void Animator::SetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}
// The getters neither log nor check the type. Asking for the float of an Int parameter reads its
// separate float slot, which SetInteger doesn't touch.
float Animator::GetFloat(std::string_view n) const {
    auto it = params_.find(n);
    return it != params_.end() ? it->second.f : 0.0f;
}
int Animator::GetInteger(std::string_view n) const {
    auto it = params_.find(n);
    return it != params_.end() ? it->second.i : 0;
}
bool Animator::GetBool(std::string_view n) const {
    auto it = params_.find(n);
    return it != params_.end() && it->second.b;
}
bool Animator::HasParameter(std::string_view n) const { return params_.count(n) > 0; }

// Returns the declarations with their defaults, not the current values.
std::vector<AnimatorControllerParameter> Animator::parameters() const {
    return controller_ ? controller_->parameters : std::vector<AnimatorControllerParameter>{};
}

bool Animator::isPlaying() const { return controller_ && isActiveAndEnabled(); }

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }

// Layers added to the controller after it was set have no entry in states_, hence the second
// bound. The pointer refers into the shared controller, so don't keep it across edits.
const AnimatorState* Animator::CurrentState(int layer) const {
    // The controller is shared and may have been edited since it was set.
    if (!controller_ || layer < 0 || layer >= layerCount() || static_cast<size_t>(layer) >= states_.size())
        return nullptr;
    int s = states_[static_cast<size_t>(layer)];
    const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
    return s >= 0 && static_cast<size_t>(s) < states.size() ? &states[static_cast<size_t>(s)] : nullptr;
}

std::string Animator::GetCurrentStateName(int layer) const {
    const AnimatorState* s = CurrentState(layer);
    return s ? s->name : std::string();
}

// Switches at once, without looking at transitions, and restarts the time even if the state is
// already current. Parameters and pending triggers are left alone.
void Animator::Play(std::string_view state, int layer) {
    if (!controller_ || layer < 0 || layer >= layerCount() || static_cast<size_t>(layer) >= states_.size()) {
        Debug::LogWarning("Animator.Play: no layer " + std::to_string(layer));
        return;
    }
    const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) {
            states_[static_cast<size_t>(layer)] = static_cast<int>(i);
            stateTimes_[static_cast<size_t>(layer)] = 0.0f;
            return;
        }
    Debug::LogWarning("Animator.Play: no state '" + std::string(state) + "'");
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const AnimatorState* s = isPlaying() ? CurrentState(layer) : nullptr;
    if (!s || s->clip.empty()) return {};
    // The weight is fixed at 1 because a layer has exactly one current state and no blending.
    return {AnimatorClipInfo{s->clip, 1.0f}};
}

// The time is scaled by speed and does not wrap at the clip length: two seconds at speed 0.5 read
// as 1.0.
float Animator::GetCurrentStateTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(stateTimes_.size())) return 0.0f;
    return stateTimes_[static_cast<size_t>(layer)];
}

// An undeclared parameter never satisfies a condition, not even IfNot.
bool Animator::Holds(const AnimatorTransition& t) const {
    auto it = params_.find(t.parameter);
    if (it == params_.end()) return false;
    const Param& p = it->second;
    // Bools and triggers compare as 1 or 0, so Equals with threshold 1 holds for a set bool.
    float value = p.type == AnimatorControllerParameterType::Float ? p.f
                  : p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i)
                                                                   : (p.b ? 1.0f : 0.0f);
    switch (t.mode) {
    case AnimatorConditionMode::If:
        return p.b;
    case AnimatorConditionMode::IfNot:
        return !p.b;
    case AnimatorConditionMode::Greater:
        return value > t.threshold;
    case AnimatorConditionMode::Less:
        return value < t.threshold;
    case AnimatorConditionMode::Equals:
        return value == t.threshold;
    case AnimatorConditionMode::NotEqual:
        return value != t.threshold;
    }
    return false;
}

void Animator::Evaluate(float deltaTime) {
    // Cleared before the early return, so readers don't see the motion of an earlier step.
    deltaPosition = Vector3::zero;
    deltaRotation = Quaternion::identity;
    if (!controller_) return;
    float dt = deltaTime * speed;
    for (size_t l = 0; l < controller_->layers.size() && l < states_.size(); ++l) {
        const AnimatorState* current = CurrentState(static_cast<int>(l));
        if (!current) continue;
        const auto& layer = controller_->layers[l];
        const AnimatorState& s = *current;
        // List order is priority: the first transition that holds is taken, and the break limits a
        // layer to one per step.
        for (const AnimatorTransition& t : s.transitions) {
            if (!Holds(t)) continue;
            auto p = params_.find(t.parameter);
            // Cleared immediately, so higher layers evaluated later in this step no longer see the
            // trigger.
            if (p->second.type == AnimatorControllerParameterType::Trigger) p->second.b = false; // consumed
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == t.destination) {
                    states_[l] = static_cast<int>(i);
                    stateTimes_[l] = 0.0f;
                }
            break;
        }
        // Runs after a possible switch, so a state entered in this step already has dt on its
        // clock.
        stateTimes_[l] += dt;
        if (l == 0 && transform()) {
            // Reads states_ again because a transition may have just replaced the state that s
            // refers to.
            const AnimatorState& cur = layer.states[static_cast<size_t>(states_[l])];
            // Turns the object-space velocity into world space. At 2 metres per second forward and
            // a dt of 0.5, the object moves 1 metre the way it faces.
            deltaPosition = transform()->rotation() * (cur.rootVelocity * dt);
            deltaRotation = Quaternion::AngleAxis(cur.rootTurnSpeed * dt, Vector3::up);
        }
    }
    // The deltas are computed either way; with the flag off, other code can read them and move the
    // object itself.
    if (applyRootMotion && transform()) {
        transform()->SetPosition(transform()->position() + deltaPosition);
        transform()->SetRotation(deltaRotation * transform()->rotation());
    }
}

void Animator::OnEnable() {
    EnsureHook();
    auto& list = P().animators;
    // A second entry would evaluate the animator twice per frame and double its speed.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Animator::OnDisable() {
    auto& list = P().animators;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace engine
