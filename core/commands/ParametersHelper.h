#pragma once
// Chooses the record class of a planning object text by its top-level "Type" value.
#include <memory>
#include <string>
#include <string_view>

#include "core/commands/AbstractParameter.h"
#include "engine/io/JsonRecord.h"

enum class EObjectType {
    Box = 0,
    Cylinder = 1,
    ZCylinder = 2,
    Sphere = 3,
    Text = 4,
    Custom = 5,
    Crane = 6,
    Complex = 7,
    SupportLine = 8,
    Dimension = 9,
    Ground = 10,
};

struct ParametersHelper {
    static constexpr const char* TYPE_TOKEN = "Type";

    // The top-level "Type" must be a JSON string holding a name (exact case) or
    // its number as decimal text; anything else is Custom (logged, except when
    // the key is absent).
    static EObjectType GetObjectType(std::string_view aRawParams);
    static EObjectType GetObjectTypeOf(const engine::Json& aParams);
    // The record class of a kind; numbers outside the table read as Custom.
    static const char* RecordClassName(EObjectType type);
    // Reads the text strictly into the kind's record class once the planning
    // scene has registered it; until then leniently into a PendingParameter
    // tagged with that class name.
    static engine::JsonRead<AbstractParameter> ParseObjectParams(std::string_view aRawParams);
};
