/*
 * Holds one comparison as data: the object to look at, the property path, the type that says which
 * kind of value is compared, and the index of the operand. EventReader fills these from JSON and
 * leaves the default where a key is absent, while the target object arrives later, through the
 * scene links.
 */
#pragma once
// A test of one registered property of a component, read by name at run
// time ("Type/property", split at the last "/"), against a constant.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {
struct FieldInfo;
}

namespace Kardel {

class Condition {
public:
    // The numbers are part of the JSON form: the reader takes 0 to 4 or the name at that position,
    // so 3 and "Float" both give Float.
    enum class PropertyType { Unsupported = 0, Bool = 1, Int = 2, Float = 3, Object = 4 };

    static const std::array<std::string, 2> boolOperands;
    static const std::array<std::string, 6> intOperands;
    static const std::array<std::string, 2> floatOperands;
    static const std::array<std::string, 2> objectOperands;

    virtual ~Condition() = default;

    engine::Ref<engine::GameObject> targetGameObject;
    std::string fullPropertyName;
    const engine::FieldInfo* propertyInfo = nullptr;
    PropertyType propertyType = PropertyType::Unsupported;
    int operandIndex = 0;
    int intConstant = 0;
    float floatConstant = 0.0f;

    bool Check();
    virtual void GetTargetProperty();
    static engine::Component* GetComponent(engine::GameObject* target, std::string_view propertyName);
    bool CheckBool(const engine::Value& propertyValue) const;
    bool CheckInt(const engine::Value& propertyValue) const;
    bool CheckFloat(const engine::Value& propertyValue) const;
    bool CheckObject(const engine::Value& propertyValue) const;
    static PropertyType GetFromType(engine::ValueKind kind);
};

} // namespace Kardel
