// The elements of a stored scene as a load reads them: a JSON array of texts,
// the first a settings record, each other one a planning record by its
// "ClassType". None may crash, and a record that reads must write a text that
// reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Settings.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/JsonRecord.h"
#include "planning/jobsite/Jobsite.h"

namespace {

Jobsite* jobsite = nullptr;

void CheckRoundTrip(const engine::Record& record) {
    const std::string written = engine::JsonRecord::Write(record);
    engine::JsonRead<engine::Record> again = engine::JsonRecord::ReadAs(record.GetRecordClass(), written);
    if (!again.record || engine::JsonRecord::Write(*again.record) != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    engine::World::Reset();
    jobsite = engine::GameObject::Create("Jobsite")->AddComponent<Jobsite>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<char[]> buffer;
    std::vector<std::string_view> elements;
    std::optional<engine::Json> json;
    if (!engine::JsonRecord::QuickReadTexts(text, buffer, elements)) {
        json = engine::JsonRecord::Parse(text);
        if (!json || !json->is_array()) return 0;
        elements.clear();
        for (const engine::Json& element : *json) {
            if (!element.is_string()) return 0;
            elements.push_back(element.get_ref<const std::string&>());
        }
    }
    if (elements.empty()) return 0;
    engine::JsonRead<Settings> settings = engine::JsonRecord::Read<Settings>(elements[0]);
    if (settings.record) CheckRoundTrip(*settings.record);
    for (size_t i = 1; i < elements.size(); ++i) {
        IPlanningSceneStore::StoredRecord stored = jobsite->ReadStoredRecord(elements[i]);
        if (stored.record) {
            if (!stored.error.empty()) std::abort();
            CheckRoundTrip(*stored.record);
        }
    }
    return 0;
}
