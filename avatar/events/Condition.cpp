/*
 * Decides whether a field of some object's component meets a comparison. Check resolves the
 * component from the text before the last slash of fullPropertyName, reads the field through type
 * information and passes the value to the comparison for propertyType. The field description is
 * cached in propertyInfo, while the component is looked up again at each check. A condition that
 * cannot be resolved passes, but a value of another type than propertyType expects fails.
 */
#include "avatar/events/Condition.h"

namespace Kardel {

// The order of these lists matches the operandIndex cases in the comparison methods. Reordering a
// list alone would pair a label with a different comparison.
const std::array<std::string, 2> Condition::boolOperands = {"== false", "== true"};
const std::array<std::string, 6> Condition::intOperands = {"==", "!=", ">", ">=", "<", "<="};
const std::array<std::string, 2> Condition::floatOperands = {">", "<"};
const std::array<std::string, 2> Condition::objectOperands = {"== null", "!= null"};

namespace {
// An object already marked for destruction counts as gone, though its pointer is not null yet.
bool Alive(const engine::Object* o) { return o && !o->isPendingDestroy(); }
} // namespace

engine::Component* Condition::GetComponent(engine::GameObject* target, std::string_view propertyName) {
    // The last slash divides the two names, so "A/B/speed" gives component "A/B" and field
    // "speed". Without a slash, or with nothing before it, there is no component name to look up.
    auto slash = propertyName.rfind('/');
    if (slash == std::string_view::npos || slash == 0 || !Alive(target)) return nullptr;
    return target->GetComponent(propertyName.substr(0, slash));
}

void Condition::GetTargetProperty() {
    engine::Component* component = GetComponent(targetGameObject.get(), fullPropertyName);
    if (!component) return;
    // A component was found, so the name surely contains a slash and rfind cannot fail here.
    propertyInfo = component->GetType().FindField(fullPropertyName.substr(fullPropertyName.rfind('/') + 1));
}

bool Condition::Check() {
    if (!Alive(targetGameObject.get())) return true;
    engine::Component* component = GetComponent(targetGameObject.get(), fullPropertyName);
    // The lookup is repeated at each check until it succeeds, so a component added later is still
    // picked up.
    if (!propertyInfo) GetTargetProperty();
    if (!propertyInfo || !component) return true;
    // The property was found on the type first seen; another component type must still have it.
    if (!component->GetType().FindField(propertyInfo->name)) return true;
    engine::Value v = propertyInfo->get(*component);
    switch (propertyType) {
    case PropertyType::Bool:
        return CheckBool(v);
    case PropertyType::Int:
        return CheckInt(v);
    case PropertyType::Float:
        return CheckFloat(v);
    case PropertyType::Object:
        return CheckObject(v);
    case PropertyType::Unsupported:
        return true;
    }
    return true;
}

bool Condition::CheckBool(const engine::Value& value) const {
    const bool* v = std::get_if<bool>(&value);
    if (!v) return false;
    // Index 1 asks for true; any other index, not just 0, asks for false.
    return operandIndex == 1 ? *v : !*v;
}

bool Condition::CheckInt(const engine::Value& value) const {
    const int* p = std::get_if<int>(&value);
    if (!p) return false;
    int v = *p;
    switch (operandIndex) {
    case 0:
        return v == intConstant;
    case 1:
        return v != intConstant;
    case 2:
        return v > intConstant;
    case 3:
        return v >= intConstant;
    case 4:
        return v < intConstant;
    case 5:
        return v <= intConstant;
    default:
        return false;
    }
}

bool Condition::CheckFloat(const engine::Value& value) const {
    const float* p = std::get_if<float>(&value);
    if (!p) return false;
    switch (operandIndex) {
    case 0:
        // Both comparisons are strict: with a constant of 0.5, a value of exactly 0.5 fails either
        // one.
        return *p > floatConstant;
    case 1:
        return *p < floatConstant;
    default:
        return false;
    }
}

bool Condition::CheckObject(const engine::Value& value) const {
    const auto* p = std::get_if<engine::Ref<engine::Object>>(&value);
    if (!p) return false;
    // A null value counts as "== null", as a destroyed one does.
    bool alive = Alive(p->get());
    switch (operandIndex) {
    case 0:
        return !alive;
    case 1:
        return alive;
    default:
        return false;
    }
}

Condition::PropertyType Condition::GetFromType(engine::ValueKind kind) {
    switch (kind) {
    case engine::ValueKind::Bool:
        return PropertyType::Bool;
    case engine::ValueKind::Int:
        return PropertyType::Int;
    case engine::ValueKind::Float:
        return PropertyType::Float;
    case engine::ValueKind::Object:
        return PropertyType::Object;
    // Kinds without a comparison end up as Unsupported, which Check lets pass.
    default:
        return PropertyType::Unsupported;
    }
}

} // namespace Kardel
