#pragma once
// Base of the typed events: an owner pushes the current value of what it
// observes into a list of events; each event keeps a little state about the
// values pushed so far and, by its type, decides whether this push runs its
// function call, at once, inside the push.
#include <string_view>

#include "avatar/events/FunctionCall.h"

namespace Kardel {

class EventHandler {
public:
    enum class Type {
        Never = 0,
        OnStart = 1,
        OnEnd = 2,
        WhileActive = 3,
        WhileInactive = 4,
        OnChange = 5,
        Continuous = 6
    };

    virtual ~EventHandler() = default;

    Type eventType = Type::Continuous;
    bool eventNetworking = false;
    FunctionCall functionCall;
    bool initialized = false;
    bool _boolValue = false;
    bool boolChanged = true;
    bool boolInverse = false;
    int _intValue = 0;
    bool intChanged = false;
    float _floatValue = 0.0f;
    bool floatChanged = false;

    // ---- virtual operations, in slot order ----
    virtual bool boolValue() const { return _boolValue; }
    virtual void SetBoolValue(bool value) { _boolValue = value; }
    // Chooses and runs one update variant by the call's first parameter.
    virtual void Update();
    virtual void UpdateVoid();
    virtual void UpdateBool();
    virtual void UpdateInt();
    virtual void UpdateFloat();
    virtual void UpdateString();
    virtual void UpdateVector3();
    virtual void UpdateGameObject();
    virtual void UpdateRigidbody();
    // The text forms take an animator parameter name.
    virtual void UpdateString(std::string_view s);
    virtual void UpdateStringBool(std::string_view s);
    virtual void UpdateStringFloat(std::string_view s);
    virtual void UpdateStringInt(std::string_view s);

    void UpdateAnimationParameter();
    bool CheckCondition(bool active, bool changed, bool valueChanged) const;
    // The call's target object is missing or destroyed.
    bool isDead() const;

protected:
    EventHandler() = default;
    explicit EventHandler(Type type) : eventType(type) {}

    // The type rule on the stored state.
    bool Holds(bool valueChanged) const { return CheckCondition(boolValue(), boolChanged, valueChanged); }
    // What OnChange of the int and float forms follows: the changed flag of
    // that form, or the active state's for events that never set it.
    virtual bool NumericChanged(bool flag) const { return flag; }
    bool FromEvent() const;
    const FunctionCall::Parameter& P() const;
};

// A float to int truncated toward zero, saturating; NaN gives 0.
int TruncateToInt(float value);

} // namespace Kardel
