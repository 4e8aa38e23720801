/*
 * Forwards JSON work to engine::JsonRecord and holds back reading by class name until Initialize
 * has run.
 */
#include "core/JsonUtil.h"

#include "engine/core/World.h"

namespace {
// The first call registers a reset hook, once, that clears the flag. After a world reset
// Initialize must therefore run again.
bool& InitializedFlag() {
    static bool initialized = false;
    static const bool hooked = [] {
        engine::World::AddResetHook([] { initialized = false; });
        return true;
    }();
    (void)hooked;
    return initialized;
}
} // namespace

void JsonUtil::Initialize() { InitializedFlag() = true; }

bool JsonUtil::Initialized() { return InitializedFlag(); }

std::optional<std::string> JsonUtil::GetTokenValue(std::string_view name, std::string_view json) {
    return engine::JsonRecord::TokenValue(name, json);
}

bool JsonUtil::PopulateObject(engine::Record& record, std::string_view json, std::string* error) {
    return engine::JsonRecord::Merge(record, json, error);
}

engine::JsonRead<engine::Record> JsonUtil::DynamicToObject(std::string_view className, std::string_view json) {
    // Called too early, this returns a null record with an error text instead of throwing, so
    // callers must check the result.
    if (!Initialized()) return {nullptr, "JsonUtil.DynamicToObject called before JsonUtil.Initialize"};
    return engine::JsonRecord::ReadAs(className, json);
}

std::unique_ptr<engine::Record> EngineUtils::CloneObject(const engine::Record* source) {
    return source ? engine::JsonRecord::Clone(*source) : nullptr;
}
