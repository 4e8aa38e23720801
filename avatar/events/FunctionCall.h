#pragma once
// A method call configured as scene data: a target object, "Type/Method"
// (split at the last "/") and one parameter description. The call binds on
// its first run to a registered method of exactly the parameter's kind and
// keeps that binding through weak handles: once the bound component is gone
// the next run binds again (or does nothing). Names reach only what a type
// registers. A call that cannot bind does nothing and logs nothing.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/neighbours/NetworkObject.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel {

class FunctionCall {
public:
    enum class ParameterType {
        Void = 0,
        Float = 1,
        Int = 2,
        Bool = 3,
        Vector3 = 4,
        GameObject = 5,
        Rigidbody = 6,
        String = 7
    };
    enum class Networking { No = 0, Yes = 1 };
    enum class BindingKind {
        None,
        Method,
        MethodBool,
        MethodFloat,
        MethodInt,
        MethodVector3,
        MethodGameObject,
        MethodRigidbody,
        MethodString,
        MethodStringBool,
        MethodStringFloat,
        MethodStringInt
    };

    struct Parameter {
        bool fromEvent = false;
        std::string localProperty;
        ParameterType type = ParameterType::Void;
        float floatConstant = 0.0f;
        int intConstant = 0;
        bool boolConstant = false;
        std::string stringConstant;
        engine::Vector3 vector3Constant;
        engine::Ref<engine::GameObject> gameObjectConstant;
        engine::Ref<engine::Rigidbody> rigidbodyConstant;
    };

    // Thrown out of a run whose method threw (already logged with the call's
    // name); the push or script that ran it ends there.
    struct Failed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    FunctionCall() = default;
    // A copy starts unbound.
    FunctionCall(const FunctionCall& other);
    FunctionCall& operator=(const FunctionCall& other);
    virtual ~FunctionCall() = default;

    engine::Ref<engine::GameObject> targetGameObject;
    std::string methodName;
    NetworkObject networkObject;
    std::vector<Parameter> parameters;

    // ---- virtual operations, in slot order ----
    // With the constants of the first parameter.
    virtual void Execute(Networking networking);
    virtual void Execute(float value);
    virtual bool GetTargetMethod();

    void Execute(bool value, Networking networking);
    void Execute(int value);
    void Execute(const engine::Vector3& value);
    void Execute(engine::GameObject* value);
    void Execute(engine::Rigidbody* value);
    void Execute(std::string_view value, bool networkSync);
    void ExecuteString(std::string_view s, bool value);
    void ExecuteString(std::string_view s, float value);
    void ExecuteString(std::string_view s, int value);

    // A copied owner points its calls into its own copied tree.
    void RemapReferences(const engine::ObjectRemap& remap);

    // A new parameter as the last element (a one-element array when there was none).
    Parameter& AddParameter();
    BindingKind bindingKind() const { return binding_.kind; }
    // The first parameter, or none.
    const Parameter* firstParameter() const { return parameters.empty() ? nullptr : &parameters.front(); }

    static engine::GameObject* GetGameObject(engine::Object* obj);
    static engine::ValueKind ToSystemType(ParameterType type);
    // The component named before the last "/" (none without one or for an
    // empty name); methodName gets the text after it (or the whole name).
    static engine::Component* GetComponent(engine::GameObject* target, std::string_view fullMethodName,
                                           std::string& methodName);
    static engine::Component* GetComponent(engine::GameObject* target, std::string_view fullMethodName);
    // These bind anew at every use.
    static void Execute(engine::GameObject* target, std::string_view methodName);
    static void Execute(engine::GameObject* target, std::string_view methodName, bool boolValue);
    static void Execute(engine::GameObject* target, std::string_view methodName, std::string_view stringValue);

private:
    struct Binding {
        BindingKind kind = BindingKind::None;
        engine::Ref<engine::Component> component;
        const engine::MethodInfo* method = nullptr;
        bool script = false;
        bool animator = false;
        // The scene-object constant captured at binding (a parameterless binding).
        bool capturedConstant = false;
        engine::Ref<engine::GameObject> constant;
    };

    // Bound and the bound component still there; rebinds otherwise.
    bool Bound();
    void Invoke(const engine::Value& arg);
    void InvokeString(std::string_view s, const engine::Value& arg);
    void Fail(std::string_view what);

    Binding binding_;
};

} // namespace Kardel
