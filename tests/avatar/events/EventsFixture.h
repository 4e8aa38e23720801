/*
 * Declares components whose state shows whether a call reached them: text lines in Recorder, a
 * count in Door, plain fields in Gauge. Register exposes members of these three by name, so a
 * member left out of it cannot be bound. AnimatorParameters takes another way: it implements an
 * interface and hands each setter on to the Animator on its own object.
 */
#pragma once
// Components the event tests bind to by name: a recorder with one method
// name in several argument kinds, a door, and a gauge whose properties the
// conditions read.
#include <stdexcept>
#include <string>
#include <vector>

#include "avatar/events/IAnimatorParameters.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"
#include "support/WorldTest.h"

namespace vqtest {

class Recorder : public engine::Behaviour {
    VQ_TYPE(Recorder, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);
    // Gains one entry per recorded call, in call order, and is emptied only by the tests
    // themselves.
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void Value(float v);
    // The prefix names the overload that ran, so that an int 1 and a float 1 give different
    // entries.
    void Value(int v) { calls.push_back("int " + std::to_string(v)); }
    void Value(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
    // Null becomes "object none", which tells a push of nothing from no push at all. The inner
    // parentheses are needed because + binds tighter than ?:.
    void Value(engine::GameObject* go) { calls.push_back("object " + (go ? go->name : std::string("none"))); }
    void Value(engine::Rigidbody* rb) {
        calls.push_back("body " + (rb ? rb->gameObject()->name : std::string("none")));
    }
    void Value(std::string s) { calls.push_back("text " + s); }
    void Value(engine::Vector3 v);
    void Throw() { throw std::runtime_error("door jammed"); }
    int Count() { return 1; }                    // returns a value: never bound
    void Hidden() { calls.push_back("Hidden"); } // not registered
};

class Door : public engine::Behaviour {
    VQ_TYPE(Door, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type) { type.Method("Open", &Door::Open); }
    int opened = 0;
    void Open() { ++opened; }
};

class Gauge : public engine::Behaviour {
    VQ_TYPE(Gauge, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);
    bool on = false;
    int level = 0;
    float ratio = 0.0f;
    engine::Ref<engine::GameObject> holder;
};

// The animator setters over a real engine animator.
class AnimatorParameters : public engine::Behaviour, public Kardel::IAnimatorParameters {
    VQ_TYPE(AnimatorParameters, engine::Behaviour)

public:
    // Looked up at each use, so the Animator may be added later than this component. The setters
    // use the result directly: an Animator must be on the same object by the time one of them
    // runs.
    engine::Animator* animator() const { return GetComponent<engine::Animator>(); }
    void SetAnimationParameterTrigger(std::string_view name) override { animator()->SetTrigger(name); }
    void SetAnimationParameterFloat(std::string_view name, float value) override { animator()->SetFloat(name, value); }
    void SetAnimationParameterInt(std::string_view name, int value) override { animator()->SetInteger(name, value); }
    void SetAnimationParameterBool(std::string_view name, bool value) override { animator()->SetBool(name, value); }
};

} // namespace vqtest
