/*
 * Rewrites a list file line by line as the component awakes; it stops without a message if a path
 * does not resolve or the source cannot be read, and logs a failed write.
 */
#include "core/commands/CommandLineConverter.h"

#include <string>

#include "core/commands/LoadFileCommand.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolders.h"

VQ_DEFINE_TYPE(CommandLineConverter)

void CommandLineConverter::Awake() {
    std::optional<std::filesystem::path> source = engine::DataFolders::ResolveReadOnly(kSource);
    std::optional<std::filesystem::path> target = engine::DataFolders::ResolvePersistent(kTarget);
    if (!source || !target) return;
    std::optional<std::string> text = engine::DataFolders::ReadAllText(*source);
    if (!text) return;
    std::string out;
    for (size_t start = 0; start < text->size();) {
        size_t end = text->find('\n', start);
        // A last line without a line feed runs to the end of the text; start then lands past the
        // size and ends the loop.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += CommandListForms::ConvertScriptLiteralLine(line);
        out += '\n';
        start = end + 1;
    }
    if (!engine::DataFolders::WriteAllTextAtomic(*target, out))
        engine::Debug::LogError("CommandLineConverter: could not write " + target->string());
}
