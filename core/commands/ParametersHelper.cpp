/*
 * Turns the JSON text of a planning object into a parameter record whose class depends on the
 * object's kind. ParseObjectParams first tries a quick route that scans for the kind's name and
 * fills the record straight from the text. When that route yields no record, it parses the text
 * into a JSON tree, takes the kind from there and reads the record again from the start. Both
 * routes map the kind to a class name, look that up in the record registry and fall back to
 * PendingParameter while the class is not registered. The registered classes found by the quick
 * route are kept in a table shared by later calls.
 */
#include "core/commands/ParametersHelper.h"

#include <array>
#include <atomic>

#include "engine/core/Debug.h"
#include "engine/math/NumberFormat.h"

namespace {
// The position of a name is its EObjectType value, so the order must follow the enum: "Sphere" at
// index 3 is EObjectType::Sphere.
constexpr const char* kNames[] = {"Box",   "Cylinder", "ZCylinder",   "Sphere",    "Text",  "Custom",
                                  "Crane", "Complex",  "SupportLine", "Dimension", "Ground"};
// Bounds the name loops and sizes the table of registered classes; a new kind has to raise it
// together with kNames, the enum and RecordClassName.
constexpr int kCount = 11;

EObjectType TypeOfName(const std::string& text) {
    for (int i = 0; i < kCount; ++i)
        if (text == kNames[i]) return static_cast<EObjectType>(i);
    // Reached when no name matches: "3" becomes Sphere. The number is not checked against the
    // table, so "42" is returned unlogged as a value without an enumerator, which RecordClassName
    // sends to its default case.
    int number = 0;
    if (!text.empty() && text.find_first_not_of("-0123456789") == std::string::npos &&
        engine::NumberFormat::ParseInt(text, number))
        return static_cast<EObjectType>(number);
    engine::Debug::Log("Requested value '" + text + "' was not found in EObjectType.");
    return EObjectType::Custom;
}

// The quick reader's record, or null when it gives up (the tree read then reports).
std::unique_ptr<engine::Record> QuickRecord(const engine::RecordClass& type, bool registered,
                                            std::string_view aRawParams) {
    // A fresh record is made for each attempt, so whatever a failed quick read has already filled
    // in is dropped with it.
    std::unique_ptr<engine::Record> record = type.Create();
    engine::JsonReadMode mode = registered ? engine::JsonReadMode::Strict : engine::JsonReadMode::Lenient;
    if (!record || !engine::JsonRecord::QuickRead(*record, aRawParams, mode)) return nullptr;
    return record;
}
} // namespace

EObjectType ParametersHelper::GetObjectType(std::string_view aRawParams) {
    std::optional<engine::Json> json = engine::JsonRecord::Parse(aRawParams);
    if (!json) return EObjectType::Custom; // the record read reports malformed text
    return GetObjectTypeOf(*json);
}

EObjectType ParametersHelper::GetObjectTypeOf(const engine::Json& json) {
    if (!json.is_object()) return EObjectType::Custom;
    auto it = json.find(TYPE_TOKEN);
    if (it == json.end()) return EObjectType::Custom;
    // Only quoted values go on to TypeOfName: "Type": "3" gives Sphere, while an unquoted 3 is
    // logged and gives Custom.
    if (!it->is_string()) {
        engine::Debug::Log("Requested value '" + it->dump() + "' was not found in EObjectType.");
        return EObjectType::Custom;
    }
    return TypeOfName(it->get_ref<const std::string&>());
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
    // Takes Custom itself as well as values that have no enumerator.
    default:
        return "CustomSettingsParameter";
    }
}

engine::JsonRead<AbstractParameter> ParametersHelper::ParseObjectParams(std::string_view aRawParams) {
    engine::JsonRead<AbstractParameter> out;
    // Blank text returns the result as constructed, before any kind is looked for or any class
    // looked up.
    if (engine::JsonRecord::IsBlank(aRawParams)) return out;
    // Quickly: the kind from its token, the record straight from the text.
    // A quick read that gives up leaves the kind's message unlogged, so the
    // tree read below logs it once.
    std::optional<std::string_view> kind = engine::JsonRecord::QuickFindPlainText(TYPE_TOKEN, aRawParams);
    // Declared outside the block below because kind may be set from its text and is still read
    // afterwards.
    std::optional<engine::JsonToken> token;
    if (!kind) {
        token = engine::JsonRecord::QuickFindToken(TYPE_TOKEN, aRawParams);
        if (token && token->kind == engine::JsonTokenKind::String) kind = token->text;
    }
    if (kind) {
        int index = -1;
        // Only exact names count here. A kind written as "3" leaves index at -1 and is resolved by
        // the tree read through TypeOfName.
        for (int i = 0; i < kCount && index < 0; ++i)
            if (*kind == kNames[i]) index = i;
        if (index >= 0) {
            const char* className = RecordClassName(static_cast<EObjectType>(index));
            // Record classes live for the run: each kind's is looked up by
            // name until it is registered, then kept (a plan reads thousands).
            static std::array<std::atomic<const engine::RecordClass*>, kCount> registeredClasses{};
            // The acquire load pairs with the release store below, so a thread that sees the
            // pointer also sees what was written before it was stored. Null means not found yet,
            // and the registry is asked again on the next call.
            const engine::RecordClass* type = registeredClasses[index].load(std::memory_order_acquire);
            bool registered = type != nullptr;
            if (!registered) {
                type = engine::RecordRegistry::Instance().Find(className);
                // The base class check is what permits the downcast to AbstractParameter further
                // down; a class of that name with another base is treated as not registered.
                registered = type && type->IsA(AbstractParameter::StaticRecordClass());
                if (registered) registeredClasses[index].store(type, std::memory_order_release);
            }
            if (!registered) type = &PendingParameter::StaticRecordClass();
            if (std::unique_ptr<engine::Record> record = QuickRecord(*type, registered, aRawParams)) {
                // The cast holds because an unregistered kind had its type replaced by
                // PendingParameter's class just above.
                if (!registered) static_cast<PendingParameter&>(*record).ClassType = className;
                out.record.reset(static_cast<AbstractParameter*>(record.release()));
                return out;
            }
        }
    }
    // One parse serves the kind and the read.
    std::optional<engine::Json> json = engine::JsonRecord::Parse(aRawParams, &out.error);
    if (!json) return out;
    // The class is chosen anew from the tree, so a missing or unknown kind ends up as
    // CustomSettingsParameter here.
    const char* className = RecordClassName(GetObjectTypeOf(*json));
    const engine::RecordClass* type = engine::RecordRegistry::Instance().Find(className);
    const bool registered = type && type->IsA(AbstractParameter::StaticRecordClass());
    if (!registered) type = &PendingParameter::StaticRecordClass();
    std::unique_ptr<engine::Record> record = type->Create();
    engine::JsonReadContext context;
    context.mode = registered ? engine::JsonReadMode::Strict : engine::JsonReadMode::Lenient;
    // A null record stops the test before it is dereferenced. On either failure only the error is
    // set, and the partly read record is destroyed on return.
    if (!record || !engine::detail::ReadRecordObject(*type, *json, *record, context)) {
        out.error = record ? context.Message() : "cannot make a record of the abstract class " + type->name();
        return out;
    }
    if (!registered) static_cast<PendingParameter&>(*record).ClassType = className;
    out.record.reset(static_cast<AbstractParameter*>(record.release()));
    return out;
}
