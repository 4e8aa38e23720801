/*
 * Moves or turns objects, or feeds out changing values, over game time. The static Tween calls
 * fill in a record and hand it to the object's TweenRunner. Its Update advances the records,
 * captures the start pose once the delay is over, applies the eased step and then runs the
 * completion callbacks. Stopped and finished records are only marked during the walk and erased at
 * its end, because callbacks may add or stop tweens or destroy the runner.
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

VQ_DEFINE_TYPE(TweenRunner)

float Ease(EaseType type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
    case EaseType::Linear:
        return t;
    case EaseType::EaseInQuad:
        return t * t;
    case EaseType::EaseOutQuad:
        return t * (2.0f - t);
    case EaseType::EaseInOutQuad:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case EaseType::EaseInExpo:
        // The curve alone would start at 2^-10, about 0.001, so 0 is returned outright. The clamp
        // above brings anything below 0 to this case too.
        return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case EaseType::EaseOutExpo:
        return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case EaseType::EaseInOutExpo:
        if (t == 0.0f || t == 1.0f) return t;
        // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    }
    return t;
}

namespace {
// Shortest signed turn from a to b, degrees.
float DeltaAngle(float a, float b) {
    // fmod keeps the sign of its first argument, so d lies between -360 and 360. From 350 to 10 it
    // is -340, which becomes 20; exactly 180 either way stays as it is.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
} // namespace

void TweenRunner::Add(Tween tween) { tweens_.push_back(std::move(tween)); }

// Marks the records without erasing them, so a callback may call it while Update walks the list.
// Stopping does not itself send a completion callback.
bool TweenRunner::Stop(std::string_view name) {
    bool any = false;
    for (Tween& t : tweens_)
        if (!t.stopped && (name.empty() || t.args.name == name)) {
            t.stopped = true;
            any = true;
        }
    return any;
}

int TweenRunner::count() const {
    int n = 0;
    for (const Tween& t : tweens_) n += t.stopped ? 0 : 1;
    return n;
}

// Runs on the first step after the delay, so the tween starts from where the object is then, not
// from where it was when the tween was added. A turn from 350 to 10 gets the goal 370, so plain
// interpolation covers 20 degrees, not 340.
void TweenRunner::Begin(Tween& t) {
    t.started = true;
    Transform* tr = transform();
    if (t.kind == Kind::MoveTo) t.from = tr->position();
    if (t.kind == Kind::RotateTo) {
        t.from = tr->localEulerAngles();
        // Aim each component the short way round.
        t.to = Vector3(t.from.x + DeltaAngle(t.from.x, t.to.x), t.from.y + DeltaAngle(t.from.y, t.to.y),
                       t.from.z + DeltaAngle(t.from.z, t.to.z));
    }
}

void TweenRunner::Apply(Tween& t, float e) {
    Transform* tr = transform();
    switch (t.kind) {
    case Kind::MoveTo:
        tr->SetPosition(t.from + (t.to - t.from) * e);
        break;
    case Kind::RotateTo:
        tr->SetLocalEulerAngles(t.from + (t.to - t.from) * e);
        break;
    case Kind::ValueTo: {
        float v = t.fromValue + (t.toValue - t.fromValue) * e;
        if (t.args.onUpdateFn) t.args.onUpdateFn(v);
        if (!t.args.onUpdate.empty()) {
            // Set when the tween was added; null now means the target is gone.
            if (GameObject* target = t.args.onUpdateTarget.get())
                target->SendMessage(t.args.onUpdate, Value(v), SendMessageOptions::DontRequireReceiver);
        }
        break;
    }
    }
}

void TweenRunner::Update() {
    Ref<TweenRunner> alive(this);
    float dt = Time::deltaTime();
    // Callbacks may add tweens; walk by index over the ones present now.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n && alive; ++i) {
        if (tweens_[i].stopped) continue;
        Tween& t = tweens_[i];
        t.elapsed += dt;
        if (t.elapsed < t.args.delay) continue;
        if (!t.started) Begin(t);
        // Time past the delay counts: elapsed 0.6 with delay 0.5 and time 1 gives 0.1. A zero or
        // negative time finishes on the first step.
        float progress = t.args.time > 0.0f ? (t.elapsed - t.args.delay) / t.args.time : 1.0f;
        bool done = progress >= 1.0f;
        Apply(t, done ? 1.0f : Ease(t.args.ease, progress));
        // An update callback may have destroyed the runner, and the record t with it.
        if (!alive) return;
        if (!done) continue;
        // Marked before the completion callbacks, so count and Stop called from them no longer see
        // this tween as running.
        tweens_[i].stopped = true;
        // A copy, because a callback may destroy the runner and with it the record that holds the
        // callbacks.
        TweenArgs args = tweens_[i].args;
        if (args.onCompleteFn) args.onCompleteFn();
        if (!args.onComplete.empty()) {
            if (GameObject* target = args.onCompleteTarget.get())
                target->SendMessage(args.onComplete, args.onCompleteParams, SendMessageOptions::DontRequireReceiver);
        }
    }
    if (!alive) return;
    std::erase_if(tweens_, [](const Tween& t) { return t.stopped; });
}

namespace {
TweenRunner* RunnerOf(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<TweenRunner>()) return r;
    return go->AddComponent<TweenRunner>();
}

void AddTween(GameObject* go, TweenRunner::Kind kind, const Vector3& to, float fromValue, float toValue,
              TweenArgs args) {
    TweenRunner* r = RunnerOf(go);
    if (!r) {
        Debug::LogWarning("Tween: no object to tween");
        return;
    }
    TweenRunner::Tween t;
    t.kind = kind;
    t.to = to;
    t.fromValue = fromValue;
    t.toValue = toValue;
    t.args = std::move(args);
    // Callbacks go to the tweened object unless a target is named; a named
    // target that is destroyed later gets nothing (not the tweened object).
    if (!t.args.onCompleteTarget) t.args.onCompleteTarget = go;
    if (!t.args.onUpdateTarget) t.args.onUpdateTarget = go;
    r->Add(std::move(t));
}
} // namespace

void Tween::MoveTo(GameObject* target, const Vector3& position, TweenArgs args) {
    AddTween(target, TweenRunner::Kind::MoveTo, position, 0, 0, std::move(args));
}
void Tween::RotateTo(GameObject* target, const Vector3& localEulerAngles, TweenArgs args) {
    AddTween(target, TweenRunner::Kind::RotateTo, localEulerAngles, 0, 0, std::move(args));
}
void Tween::ValueTo(GameObject* owner, float from, float to, TweenArgs args) {
    AddTween(owner, TweenRunner::Kind::ValueTo, Vector3::zero, from, to, std::move(args));
}
bool Tween::Stop(GameObject* target, std::string_view name) {
    auto* r = target ? target->GetComponent<TweenRunner>() : nullptr;
    // The runner takes an empty name to mean all tweens, so it is turned away here; StopAll passes
    // one on purpose.
    return r && !name.empty() && r->Stop(name);
}
bool Tween::StopAll(GameObject* target) {
    auto* r = target ? target->GetComponent<TweenRunner>() : nullptr;
    return r && r->Stop({});
}
int Tween::Count(const GameObject* target) {
    auto* r = target ? target->GetComponent<TweenRunner>() : nullptr;
    return r ? r->count() : 0;
}

} // namespace engine
