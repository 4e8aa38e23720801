#pragma once
// Partial JSON merges into records, one value out of a JSON text, and a text
// read into a record class chosen by name. Only top-level keys count: a key
// inside a nested object or a text value equal to a name never matches.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/JsonRecord.h"

struct JsonUtil {
    // Readies DynamicToObject; the command entry object calls it when it starts.
    static void Initialize();
    static bool Initialized();

    // The text of the top-level value of `name` (a text, a number or a flag as
    // "True"/"False"); none when absent, null, an object or an array.
    static std::optional<std::string> GetTokenValue(std::string_view name, std::string_view json);

    // Merges the top-level keys of `json` into the record by field type. The
    // record changes only when the whole merge succeeds; otherwise false with
    // the reader's error in `error`.
    static bool PopulateObject(engine::Record& record, std::string_view json, std::string* error = nullptr);

    // A new record of the registered class of that name, strictly read.
    static engine::JsonRead<engine::Record> DynamicToObject(std::string_view className, std::string_view json);
};

struct EngineUtils {
    // Deep copy of a record graph; a record referenced twice is copied once. Null for null.
    static std::unique_ptr<engine::Record> CloneObject(const engine::Record* source);
    template <class T>
    static std::unique_ptr<T> CloneObject(const T* source) {
        return source ? engine::JsonRecord::Clone(*source) : nullptr;
    }
};
