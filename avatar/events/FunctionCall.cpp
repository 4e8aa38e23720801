/*
 * Turns a target object and a "Type/Method" text into a cached binding, then runs it with the
 * stored constants or with a value handed in by the caller. The instance runs first go through
 * Bound(), which reuses the binding or calls GetTargetMethod(). They then compare the bound kind
 * with the kind of their value before Invoke or InvokeString makes the call. Both of those turn an
 * exception into a log entry and a Failed. The static overloads keep no binding and let exceptions
 * from the method pass through unchanged.
 */
#include "avatar/events/FunctionCall.h"

#include "avatar/events/IAnimatorParameters.h"
#include "avatar/events/Script.h"
#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel {

namespace {

using engine::ValueKind;

// An object marked for destruction counts as gone, even while a pointer to it can still be had.
bool Alive(const engine::Object* o) { return o && !o->isPendingDestroy(); }

constexpr std::string_view kAnimatorPrefix = "SetAnimatorParameter/";

// At least one character must follow the slash. The prefix has 21 characters, so
// "SetAnimatorParameter/" alone fails and "SetAnimatorParameter/x", with 22, passes.
bool IsAnimatorForm(const std::string& name) {
    return name.size() >= kAnimatorPrefix.size() + 1 && name.compare(0, kAnimatorPrefix.size(), kAnimatorPrefix) == 0;
}

// Takes the first component, in GetComponents() order, that implements the interface; component is
// set only on success. The caller needs it because the interface is not an engine object, so the
// binding's weak handle has to hold the component instead.
IAnimatorParameters* AnimatorOn(engine::GameObject* go, engine::Component*& component) {
    for (engine::Component* c : go->GetComponents())
        if (auto* a = dynamic_cast<IAnimatorParameters*>(c)) {
            component = c;
            return a;
        }
    return nullptr;
}

} // namespace

FunctionCall::FunctionCall(const FunctionCall& other)
    : targetGameObject(other.targetGameObject), methodName(other.methodName), parameters(other.parameters) {}

FunctionCall& FunctionCall::operator=(const FunctionCall& other) {
    targetGameObject = other.targetGameObject;
    methodName = other.methodName;
    parameters = other.parameters;
    // The old binding belongs to the previous target and name. Without this reset Bound() would go
    // on calling the old component for as long as it lives.
    binding_ = {};
    return *this;
}

void FunctionCall::RemapReferences(const engine::ObjectRemap& remap) {
    remap(targetGameObject);
    for (Parameter& p : parameters) {
        remap(p.gameObjectConstant);
        remap(p.rigidbodyConstant);
    }
    // The binding may still hold a component and a captured constant from the source tree, so the
    // next run has to bind again through the remapped references.
    binding_ = {};
}

// The reference points into the vector and lasts only until parameters is resized or replaced.
FunctionCall::Parameter& FunctionCall::AddParameter() {
    if (parameters.empty())
        parameters.resize(1);
    else
        parameters.back() = Parameter{};
    return parameters.back();
}

// A game object comes back as itself and a component as the object it belongs to; null and other
// kinds of object give null.
engine::GameObject* FunctionCall::GetGameObject(engine::Object* obj) {
    if (!obj) return nullptr;
    if (auto* go = dynamic_cast<engine::GameObject*>(obj)) return go;
    if (auto* c = dynamic_cast<engine::Component*>(obj)) return c->gameObject();
    return nullptr;
}

// GameObject and Rigidbody both become Object, so the kind alone cannot tell them apart. Void and
// values outside the enum give None.
engine::ValueKind FunctionCall::ToSystemType(ParameterType type) {
    switch (type) {
    case ParameterType::Float:
        return ValueKind::Float;
    case ParameterType::Int:
        return ValueKind::Int;
    case ParameterType::Bool:
        return ValueKind::Bool;
    case ParameterType::Vector3:
        return ValueKind::Vector3;
    case ParameterType::GameObject:
    case ParameterType::Rigidbody:
        return ValueKind::Object;
    case ParameterType::String:
        return ValueKind::String;
    default:
        return ValueKind::None;
    }
}

// "A/B/Run" gives component name "A/B" and method "Run"; "/Run" gives null but still sets
// methodName to "Run". The output string must not be the one fullMethodName views, because it is
// overwritten before the component name is read.
engine::Component* FunctionCall::GetComponent(engine::GameObject* target, std::string_view fullMethodName,
                                              std::string& methodName) {
    auto slash = fullMethodName.rfind('/');
    if (slash == std::string_view::npos) {
        methodName = std::string(fullMethodName);
        return nullptr;
    }
    methodName = std::string(fullMethodName.substr(slash + 1));
    std::string_view componentName = fullMethodName.substr(0, slash);
    if (componentName.empty() || !Alive(target)) return nullptr;
    return target->GetComponent(componentName);
}

engine::Component* FunctionCall::GetComponent(engine::GameObject* target, std::string_view fullMethodName) {
    std::string ignored;
    return GetComponent(target, fullMethodName, ignored);
}

// Binds from scratch, trying an animator setter first, then a script, then a registered method.
// Only the first parameter's type takes part in the choice.
bool FunctionCall::GetTargetMethod() {
    // Cleared before the early returns, so a failed attempt leaves kind None and Bound() tries
    // again on the next run.
    binding_ = {};
    engine::GameObject* target = targetGameObject.get();
    if (!Alive(target)) return false;
    const Parameter* p = firstParameter();
    // Without parameters an animator call counts as Void: it fires the trigger.
    const ParameterType type = p ? p->type : ParameterType::Void;

    if (IsAnimatorForm(methodName)) {
        engine::Component* component = nullptr;
        // Without an animator on the target, or with a type outside the four below, control falls
        // through to the ordinary lookup, which then looks for a component named
        // "SetAnimatorParameter".
        if (AnimatorOn(target, component)) {
            BindingKind kind = BindingKind::None;
            switch (type) {
            case ParameterType::Void:
                kind = BindingKind::MethodString;
                break;
            case ParameterType::Float:
                // For example, "SetAnimatorParameter/Speed" with a Float parameter binds as this
                // kind, and only ExecuteString(s, float) runs it.
                kind = BindingKind::MethodStringFloat;
                break;
            case ParameterType::Int:
                kind = BindingKind::MethodStringInt;
                break;
            case ParameterType::Bool:
                kind = BindingKind::MethodStringBool;
                break;
            default:
                break;
            }
            if (kind != BindingKind::None) {
                binding_.kind = kind;
                binding_.component = component;
                binding_.animator = true;
                return true;
            }
        }
    }

    std::string method;
    engine::Component* component = GetComponent(target, methodName, method);
    if (!component) return false;
    // A script has one entry point, so the text after the slash and the parameter type are
    // ignored. Kind Method lets it run whatever value the caller passes.
    if (dynamic_cast<Script*>(component)) {
        binding_.kind = BindingKind::Method;
        binding_.component = component;
        binding_.script = true;
        return true;
    }
    const engine::TypeInfo& info = component->GetType();
    auto find = [&](ValueKind kind, const engine::TypeInfo* argType = nullptr) -> const engine::MethodInfo* {
        const engine::MethodInfo* m = info.FindMethod(method, kind, argType);
        // A method that returns a value counts as not found, and the call stays unbound.
        return m && m->returnsVoid ? m : nullptr;
    };
    const engine::MethodInfo* found = nullptr;
    BindingKind kind = BindingKind::None;
    switch (type) {
    case ParameterType::Void:
        found = find(ValueKind::None), kind = BindingKind::Method;
        break;
    case ParameterType::Float:
        found = find(ValueKind::Float), kind = BindingKind::MethodFloat;
        break;
    case ParameterType::Int:
        found = find(ValueKind::Int), kind = BindingKind::MethodInt;
        break;
    case ParameterType::Bool:
        found = find(ValueKind::Bool), kind = BindingKind::MethodBool;
        break;
    case ParameterType::Vector3:
        found = find(ValueKind::Vector3), kind = BindingKind::MethodVector3;
        break;
    case ParameterType::Rigidbody:
        // The kind Object covers every object reference, so the type info is what narrows the
        // match to methods taking a Rigidbody.
        found = find(ValueKind::Object, &engine::Rigidbody::StaticType()), kind = BindingKind::MethodRigidbody;
        break;
    case ParameterType::String:
        found = find(ValueKind::String), kind = BindingKind::MethodString;
        break;
    case ParameterType::GameObject:
        found = find(ValueKind::Object, &engine::GameObject::StaticType());
        // p cannot be null here: without a parameter the type is Void.
        if (p->fromEvent) {
            kind = BindingKind::MethodGameObject;
        } else {
            // As a parameterless kind, this runs from every instance overload with the captured
            // object, and the caller's own value is ignored. A later change to gameObjectConstant
            // has no effect until the call binds again.
            kind = BindingKind::Method;
            binding_.capturedConstant = true;
            binding_.constant = p->gameObjectConstant;
        }
        break;
    }
    if (!found) {
        // Also drops the constant that the GameObject case may have stored before the lookup was
        // known to have failed.
        binding_ = {};
        return false;
    }
    binding_.kind = kind;
    binding_.component = component;
    binding_.method = found;
    return true;
}

// Only the component's life is checked. Editing targetGameObject, methodName or the parameter type
// of a bound call changes nothing until GetTargetMethod() runs again.
bool FunctionCall::Bound() {
    if (binding_.kind != BindingKind::None && Alive(binding_.component.get())) return true;
    return GetTargetMethod();
}

// Does not return: it logs the cause, then throws Failed carrying only the method name.
void FunctionCall::Fail(std::string_view what) {
    engine::Debug::LogException("Call " + methodName, what);
    throw Failed(methodName);
}

// Call only after Bound() has returned true, since the component is used without a null check.
void FunctionCall::Invoke(const engine::Value& arg) {
    engine::Component* component = binding_.component.get();
    try {
        // The flags must be tested before the general case: a script binding has no method
        // pointer, and a captured constant arrives with an empty arg although its method expects
        // an object.
        if (binding_.script) {
            static_cast<Script*>(component)->Execute();
        } else if (binding_.capturedConstant) {
            // The object captured at binding; none once it is destroyed.
            engine::GameObject* constant = binding_.constant.get();
            binding_.method->invoke(*component,
                                    engine::Value(engine::Ref<engine::Object>(Alive(constant) ? constant : nullptr)));
        } else if (binding_.animator) {
            static_cast<void>(arg);
        } else {
            binding_.method->invoke(*component, arg);
        }
    } catch (const Failed&) {
        // A method may itself run another call that failed and was logged there. Failed derives
        // from std::exception, so this handler has to come first or the same failure would be
        // logged again at each level.
        throw;
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown error");
    }
}

// For an animator binding s is the parameter's name; for a registered method it is the argument.
// The same precondition as Invoke applies.
void FunctionCall::InvokeString(std::string_view s, const engine::Value& arg) {
    engine::Component* component = binding_.component.get();
    try {
        if (binding_.animator) {
            // The cast succeeds because GetTargetMethod() sets the animator flag only for a
            // component that has already passed it.
            auto* a = dynamic_cast<IAnimatorParameters*>(component);
            switch (binding_.kind) {
            case BindingKind::MethodString:
                a->SetAnimationParameterTrigger(s);
                break;
            case BindingKind::MethodStringBool:
                // std::get throws if arg holds another type, so the caller must pair each kind
                // with its own value type, as the ExecuteString overloads do.
                a->SetAnimationParameterBool(s, std::get<bool>(arg));
                break;
            case BindingKind::MethodStringFloat:
                a->SetAnimationParameterFloat(s, std::get<float>(arg));
                break;
            case BindingKind::MethodStringInt:
                a->SetAnimationParameterInt(s, std::get<int>(arg));
                break;
            default:
                break;
            }
        } else if (binding_.kind == BindingKind::MethodString) {
            // The text is copied into the value, so the method does not depend on the lifetime of
            // the caller's view.
            binding_.method->invoke(*component, engine::Value(std::string(s)));
        }
    } catch (const Failed&) {
        throw;
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown error");
    }
}

void FunctionCall::Execute(Networking) {
    if (!Bound()) return;
    // The list may have been emptied since the call was bound; the method then gets default
    // constants, such as 0 or false.
    const Parameter empty;
    const Parameter& p = parameters.empty() ? empty : parameters.front();
    switch (binding_.kind) {
    case BindingKind::Method:
        Invoke({});
        break;
    case BindingKind::MethodBool:
        Invoke(p.boolConstant);
        break;
    case BindingKind::MethodInt:
        Invoke(p.intConstant);
        break;
    case BindingKind::MethodFloat:
        Invoke(p.floatConstant);
        break;
    case BindingKind::MethodGameObject:
        engine::Debug::Log("methodGO");
        Invoke(engine::Ref<engine::Object>(p.gameObjectConstant.get()));
        break;
    case BindingKind::MethodVector3:
        Invoke(p.vector3Constant);
        break;
    case BindingKind::MethodRigidbody:
        Invoke(engine::Ref<engine::Object>(p.rigidbodyConstant.get()));
        break;
    default: // the text kinds run nothing here
        break;
    }
}

namespace {
// A parameterless binding runs without the value; one of the value's own
// kind runs with it; any other is not invoked.
template <class Fn>
void Typed(FunctionCall::BindingKind bound, FunctionCall::BindingKind own, Fn run) {
    // Kinds are never converted. With a MethodFloat binding Execute(3) does nothing and
    // Execute(3.0f) passes 3.0; with a Method binding both run and the number is dropped.
    if (bound == FunctionCall::BindingKind::Method)
        run(false);
    else if (bound == own)
        run(true);
}
} // namespace

void FunctionCall::Execute(bool value, Networking) {
    if (!Bound()) return;
    Typed(binding_.kind, BindingKind::MethodBool,
          [&](bool with) { Invoke(with ? engine::Value(value) : engine::Value{}); });
}

void FunctionCall::Execute(int value) {
    if (!Bound()) return;
    Typed(binding_.kind, BindingKind::MethodInt,
          [&](bool with) { Invoke(with ? engine::Value(value) : engine::Value{}); });
}

void FunctionCall::Execute(float value) {
    if (!Bound()) return;
    Typed(binding_.kind, BindingKind::MethodFloat,
          [&](bool with) { Invoke(with ? engine::Value(value) : engine::Value{}); });
}

void FunctionCall::Execute(const engine::Vector3& value) {
    if (!Bound()) return;
    Typed(binding_.kind, BindingKind::MethodVector3,
          [&](bool with) { Invoke(with ? engine::Value(value) : engine::Value{}); });
}

// A destroyed or null object does not stop the call: the method still runs and receives an empty
// reference.
void FunctionCall::Execute(engine::GameObject* value) {
    if (!Bound()) return;
    Typed(binding_.kind, BindingKind::MethodGameObject, [&](bool with) {
        Invoke(with ? engine::Value(engine::Ref<engine::Object>(Alive(value) ? value : nullptr)) : engine::Value{});
    });
}

void FunctionCall::Execute(engine::Rigidbody* value) {
    if (!Bound()) return;
    Typed(binding_.kind, BindingKind::MethodRigidbody, [&](bool with) {
        Invoke(with ? engine::Value(engine::Ref<engine::Object>(Alive(value) ? value : nullptr)) : engine::Value{});
    });
}

// MethodString stands for both a registered text method and an animator trigger; InvokeString
// tells them apart by the animator flag.
void FunctionCall::Execute(std::string_view value, bool) {
    if (!Bound()) return;
    if (binding_.kind == BindingKind::Method)
        Invoke({});
    else if (binding_.kind == BindingKind::MethodString)
        InvokeString(value, {});
}

// Only animator bindings get the kinds that pair text with a value, so this and the two overloads
// below never pass both to a registered method. A Method binding runs without either.
void FunctionCall::ExecuteString(std::string_view s, bool value) {
    if (!Bound()) return;
    if (binding_.kind == BindingKind::Method)
        Invoke({});
    else if (binding_.kind == BindingKind::MethodStringBool)
        InvokeString(s, value);
}

void FunctionCall::ExecuteString(std::string_view s, float value) {
    if (!Bound()) return;
    if (binding_.kind == BindingKind::Method)
        Invoke({});
    else if (binding_.kind == BindingKind::MethodStringFloat)
        InvokeString(s, value);
}

void FunctionCall::ExecuteString(std::string_view s, int value) {
    if (!Bound()) return;
    if (binding_.kind == BindingKind::Method)
        Invoke({});
    else if (binding_.kind == BindingKind::MethodStringInt)
        InvokeString(s, value);
}

// A missing target, component or method ends quietly. For a script the text after the slash is not
// used.
void FunctionCall::Execute(engine::GameObject* target, std::string_view methodName) {
    std::string method;
    engine::Component* component = GetComponent(target, methodName, method);
    if (!component) return;
    if (auto* script = dynamic_cast<Script*>(component)) {
        script->Execute();
        return;
    }
    if (const auto* m = component->GetType().FindMethod(method, ValueKind::None); m && m->returnsVoid)
        m->invoke(*component, {});
}

// Scripts are skipped here, although the overload without a value runs them.
void FunctionCall::Execute(engine::GameObject* target, std::string_view methodName, bool boolValue) {
    std::string method;
    engine::Component* component = GetComponent(target, methodName, method);
    if (!component || dynamic_cast<Script*>(component)) return;
    if (const auto* m = component->GetType().FindMethod(method, ValueKind::Bool); m && m->returnsVoid)
        m->invoke(*component, boolValue);
}

// Pass a std::string or std::string_view, not a literal: a const char* converts to bool by a
// standard conversion, which ranks ahead of string_view, so the bool overload would be chosen.
void FunctionCall::Execute(engine::GameObject* target, std::string_view methodName, std::string_view stringValue) {
    std::string method;
    engine::Component* component = GetComponent(target, methodName, method);
    const engine::MethodInfo* m = component ? component->GetType().FindMethod(method, ValueKind::String) : nullptr;
    // This overload logs a failed lookup where the other two stay silent; without a component the
    // warning ends in an empty name.
    if (!m || !m->returnsVoid) {
        engine::Debug::LogWarning("Could not find Method " + std::string(methodName) + " for " +
                                  (component ? component->ToString() : std::string()));
        return;
    }
    m->invoke(*component, engine::Value(std::string(stringValue)));
}

} // namespace Kardel
