// The command-list reader, in both forms: the list form ("Keyword: <JSON> "
// lines) and the page form (mCommandLineIn.Keyword("<escaped JSON>"); lines),
// also as a batch with character references.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/commands/LoadFileCommand.h"
#include "engine/core/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto parsed = LoadFileCommand::ParseCommandList(input);
    if (parsed.ok() && parsed.commands.size() != parsed.keywords.size()) __builtin_trap();
    LoadFileCommand::ParseCommandListForSceneReset(input);
    std::string listForm = CommandListForms::ConvertWebCommandsToReadableFormat(input);
    LoadFileCommand::ParseCommandList(listForm);
    LoadFileCommand::ParseCommandList(CommandListForms::DecodeBatch(input));
    return 0;
}
