#pragma once
// Named tweens on an object, advanced in Update by a TweenRunner that the
// first tween adds to the object. Each tween has a duration, an easing
// (EaseType::EaseOutExpo unless told otherwise) and callbacks by method name
// on a target object (the tweened object by default), sent without
// requiring a receiver; a tween whose object is gone simply ends.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Value.h"

namespace engine {

enum class EaseType { Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInExpo, EaseOutExpo, EaseInOutExpo };

// The easing used when a tween names none.
constexpr EaseType kDefaultEase = EaseType::EaseOutExpo;

// t in [0, 1] → eased progress (0 at 0, 1 at 1).
float Ease(EaseType type, float t);

struct TweenArgs {
    std::string name;
    float time = 1.0f;  // seconds of game time
    float delay = 0.0f; // seconds before it starts
    EaseType ease = kDefaultEase;
    // Sent once the end value is set; with onCompleteParams as argument when given.
    std::string onComplete;
    Ref<GameObject> onCompleteTarget;
    Value onCompleteParams;
    // Value tweens: sent every step with the float value.
    std::string onUpdate;
    Ref<GameObject> onUpdateTarget;
    std::function<void(float)> onUpdateFn;
    std::function<void()> onCompleteFn;
};

class TweenRunner : public Behaviour {
    VQ_TYPE(TweenRunner, Behaviour)

public:
    TweenRunner() = default;
    // Running tweens are not copied.
    TweenRunner(const TweenRunner& other) : Behaviour(other) {}

    enum class Kind { MoveTo, RotateTo, ValueTo };
    struct Tween {
        Kind kind;
        TweenArgs args;
        Vector3 from, to;
        float fromValue = 0, toValue = 0;
        float elapsed = 0;
        bool started = false;
        bool stopped = false;
    };

    void Add(Tween tween);
    // Stops every tween with that name (all when name is empty); true if any ran.
    bool Stop(std::string_view name);
    int count() const;
    void Update() override;

private:
    void Begin(Tween& t);
    void Apply(Tween& t, float eased);
    std::deque<Tween> tweens_; // callbacks may add while a step runs: references stay valid
};

class Tween {
public:
    // World position.
    static void MoveTo(GameObject* target, const Vector3& position, TweenArgs args = {});
    // Local Euler angles, each turning the short way.
    static void RotateTo(GameObject* target, const Vector3& localEulerAngles, TweenArgs args = {});
    // A float from → to with onUpdate every step.
    static void ValueTo(GameObject* owner, float from, float to, TweenArgs args);
    static bool Stop(GameObject* target, std::string_view name);
    static bool StopAll(GameObject* target);
    static int Count(const GameObject* target);
};

} // namespace engine
