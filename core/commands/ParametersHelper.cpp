#include "core/commands/ParametersHelper.h"

#include "engine/core/Debug.h"
#include "engine/math/NumberFormat.h"

namespace {
constexpr const char* kNames[] = {"Box",   "Cylinder", "ZCylinder",   "Sphere",    "Text",  "Custom",
                                  "Crane", "Complex",  "SupportLine", "Dimension", "Ground"};
constexpr int kCount = 11;
} // namespace

EObjectType ParametersHelper::GetObjectType(std::string_view aRawParams) {
    std::optional<engine::Json> json = engine::JsonRecord::Parse(aRawParams);
    if (!json || !json->is_object()) return EObjectType::Custom; // the record read reports malformed text
    auto it = json->find(TYPE_TOKEN);
    if (it == json->end()) return EObjectType::Custom;
    if (!it->is_string()) {
        engine::Debug::Log("Requested value '" + it->dump() + "' was not found in EObjectType.");
        return EObjectType::Custom;
    }
    const std::string& text = it->get_ref<const std::string&>();
    for (int i = 0; i < kCount; ++i)
        if (text == kNames[i]) return static_cast<EObjectType>(i);
    int number = 0;
    if (!text.empty() && text.find_first_not_of("-0123456789") == std::string::npos &&
        engine::NumberFormat::ParseInt(text, number))
        return static_cast<EObjectType>(number);
    engine::Debug::Log("Requested value '" + text + "' was not found in EObjectType.");
    return EObjectType::Custom;
}

const char* ParametersHelper::RecordClassName(EObjectType type) {
    switch (type) {
    case EObjectType::Box:
        return "BoxSettingsParameter";
    case EObjectType::Cylinder:
        return "CylinderSettingsParameter";
    case EObjectType::ZCylinder:
        return "ZCylinderSettingsParameter";
    case EObjectType::Sphere:
        return "SphereSettingsParameter";
    case EObjectType::Text:
        return "TextSettingsParameter";
    case EObjectType::Crane:
        return "CraneSettingParameter";
    case EObjectType::Complex:
        return "WidthHeightLengthSettingsParameter";
    case EObjectType::SupportLine:
        return "SupportLinesParameter";
    case EObjectType::Dimension:
        return "DimensionsSettingsParameter";
    case EObjectType::Ground:
        return "GroundSettingsParameter";
    default:
        return "CustomSettingsParameter";
    }
}

engine::JsonRead<AbstractParameter> ParametersHelper::ParseObjectParams(std::string_view aRawParams) {
    const char* className = RecordClassName(GetObjectType(aRawParams));
    const engine::RecordClass* type = engine::RecordRegistry::Instance().Find(className);
    engine::JsonRead<engine::Record> read;
    if (type && type->IsA(AbstractParameter::StaticRecordClass())) {
        read = engine::JsonRecord::ReadAs(*type, aRawParams);
    } else {
        read = engine::JsonRecord::ReadAs(PendingParameter::StaticRecordClass(), aRawParams,
                                          engine::JsonReadMode::Lenient);
        if (read.record) static_cast<PendingParameter&>(*read.record).ClassType = className;
    }
    return {std::unique_ptr<AbstractParameter>(static_cast<AbstractParameter*>(read.record.release())),
            std::move(read.error)};
}
