// The quick record reader against the tree reader: whatever the text, a quick
// read that succeeds holds exactly what the tree read holds, and the public
// read fails exactly when the tree read fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"

namespace {

// The type holds a shared pointer to itself, so "next" can be absent, null or a chain of further
// records, and the readers are compared on recursion as well as on flat fields.
struct FuzzInner : engine::Record {
    float X = 0;
    std::shared_ptr<FuzzInner> next;
    VQ_RECORD(FuzzInner, engine::Record)
    static void Fields(engine::RecordFields<FuzzInner>& f) {
        f.Field("X", &FuzzInner::X).Field("next", &FuzzInner::next);
    }
};

// A field kind is compared between the two readers when it has both a member here and an entry in
// Fields; a new kind needs both to be covered.
struct FuzzRecord : engine::Record {
    std::string ClassType, Text;
    int ID = 0;
    bool Flag = false;
    float F = 0;
    double D = 0;
    FuzzInner Inner;
    std::vector<int> Ints;
    std::vector<FuzzInner> Inners;
    std::vector<std::string> Texts;
    engine::Vector3 V;
    engine::Color C;
    VQ_RECORD(FuzzRecord, engine::Record)
    static void Fields(engine::RecordFields<FuzzRecord>& f) {
        f.ClassType("ClassType", &FuzzRecord::ClassType)
            .Field("Text", &FuzzRecord::Text)
            .Field("ID", &FuzzRecord::ID)
            .Field("Flag", &FuzzRecord::Flag)
            .Field("F", &FuzzRecord::F)
            .Field("D", &FuzzRecord::D)
            .Field("Inner", &FuzzRecord::Inner)
            .Field("Ints", &FuzzRecord::Ints)
            .Field("Inners", &FuzzRecord::Inners)
            .Field("Texts", &FuzzRecord::Texts)
            .Field("V", &FuzzRecord::V)
            .Field("C", &FuzzRecord::C);
    }
};

// The tree read alone: the record written out, or none.
std::optional<std::string> TreeRead(std::string_view text, engine::JsonReadMode mode) {
    // Text that does not parse and a tree that does not fill the record both end in nullopt, so
    // the caller can compare success by presence alone.
    std::optional<engine::Json> json = engine::JsonRecord::Parse(text);
    if (!json) return std::nullopt;
    FuzzRecord record;
    engine::JsonReadContext context;
    context.mode = mode;
    if (!engine::detail::ReadRecordObject(FuzzRecord::StaticRecordClass(), *json, record, context)) return std::nullopt;
    return engine::JsonRecord::Write(record);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // An empty sink drops the log messages that a run over random input would otherwise pile up.
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // data[0] is read next, so an empty input has to leave first. One byte is enough: it gives a
    // mode and an empty text.
    if (size == 0) return 0;
    // The first byte picks the mode.
    const engine::JsonReadMode mode = data[0] & 1 ? engine::JsonReadMode::Lenient : engine::JsonReadMode::Strict;
    // The text starts after the mode byte: a byte 1 followed by {} is a lenient read of {}.
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (engine::JsonRecord::IsBlank(text)) return 0;
    const std::optional<std::string> tree = TreeRead(text, mode);
    FuzzRecord quick;
    // An empty optional is unequal to any string, so a quick read that succeeds where the tree
    // read failed traps here too. A quick read that fails is let through.
    if (engine::JsonRecord::QuickRead(quick, text, mode) && engine::JsonRecord::Write(quick) != tree) __builtin_trap();
    auto read = engine::JsonRecord::ReadAs(FuzzRecord::StaticRecordClass(), text, mode);
    if (read.ok() != tree.has_value()) __builtin_trap();
    if (read.record && engine::JsonRecord::Write(*read.record) != *tree) __builtin_trap();

    // A string_view owns no characters, so the buffer is declared beside the views and outlives
    // the comparison.
    std::unique_ptr<char[]> buffer;
    std::vector<std::string_view> texts;
    if (engine::JsonRecord::QuickReadTexts(text, buffer, texts)) {
        auto list = engine::JsonRecord::ReadList<std::string>(text);
        // Equal sizes are settled before the loop, which uses one index for both lists.
        if (!list || list->size() != texts.size()) __builtin_trap();
        for (size_t i = 0; i < texts.size(); ++i)
            if ((*list)[i] != texts[i]) __builtin_trap();
    }
    // This check goes one way as well: a quick search that finds nothing is not compared.
    if (auto token = engine::JsonRecord::QuickFindToken("Text", text)) {
        auto found = engine::JsonRecord::FindToken("Text", text);
        if (!found || found->text != token->text || found->kind != token->kind) __builtin_trap();
    }
    return 0;
}
