#pragma once
// Command lists: many keyword commands in one text, run as one command.
//
// List form: one command per line (line feeds; empty lines dropped), the
// keyword, a colon, one more character (normally a blank), the JSON text and
// a trailing blank or carriage return (of a CR LF end) that is cut; without
// one the line's JSON runs to its end. Lines without a colon are ignored;
// keywords the parser does not know are skipped, logged with their line number.
// Once parsed, a list keeps its commands, not its text.
//
// The whole list is parsed and every record read before any command runs, and
// no command acts while it is built: one bad record fails the list with nothing done.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/AbstractCommand.h"
#include "core/commands/CommandRoutes.h"

struct LoadFileParameter : AbstractParameter {
    std::string URL; // where the list came from; empty when given as text
    std::string fileContent;

    VQ_RECORD(LoadFileParameter, AbstractParameter)
    static void Fields(engine::RecordFields<LoadFileParameter>& f) {
        f.Field("URL", &LoadFileParameter::URL).Field("fileContent", &LoadFileParameter::fileContent);
    }
};

struct ResetSceneParameter : AbstractParameter {
    std::string EnginePlayerID; // passed to the reset, not used there

    VQ_RECORD(ResetSceneParameter, AbstractParameter)
    static void Fields(engine::RecordFields<ResetSceneParameter>& f) {
        f.Field("EnginePlayerID", &ResetSceneParameter::EnginePlayerID);
    }
};

// Empties the jobsite when executed (each removal a command of its own).
class ResetSceneCommand : public AbstractCommand {
public:
    using AbstractCommand::AbstractCommand;
    bool Execute() override;
    std::string_view CommandClass() const override { return "ResetSceneCommand"; }
    // How the keyword and list lines reach it: a strictly read ResetSceneParameter.
    static CommandRoute Route();
};

class LoadFileCommand : public AbstractCommand {
public:
    explicit LoadFileCommand(std::shared_ptr<AbstractParameter> aParam);

    // Parses on the first call (a redo runs the kept commands again); false
    // (logged) when the list does not parse, with nothing run.
    bool Execute() override;
    // Last line first.
    void Undo() override;
    // Releases the parsed commands.
    void Release() override;
    // With the parsed commands it keeps.
    size_t HeldBytes() const override;
    std::string_view CommandClass() const override { return "LoadFileCommand"; }

    // The reset pass of the site route: runs only the list's ResetScene lines,
    // after the whole list has been read. False when the list does not parse.
    bool ExecuteSceneReset();

    struct ParsedList {
        std::vector<std::shared_ptr<AbstractCommand>> commands; // null entries: skipped lines
        std::vector<std::string> keywords;                      // of each entry
        std::string error;                                      // empty when every record read
        bool ok() const { return error.empty(); }
    };
    static ParsedList ParseCommandList(std::string_view aFileContent);
    // Only ResetScene lines build commands; every line is still read.
    static ParsedList ParseCommandListForSceneReset(std::string_view aFileContent);

    // The keywords the parser knows (38); ResetScene among them, built only by the reset parser.
    static bool IsListKeyword(std::string_view keyword);
    // Where a list builds something else than the entry operation, its library sets the route here.
    static void SetListRoute(const std::string& keyword, CommandRoute route);

    const std::shared_ptr<LoadFileParameter>& mParam() const { return mFileParam; }
    const std::optional<std::vector<std::shared_ptr<AbstractCommand>>>& mCommands() const { return mParsed; }

private:
    static ParsedList Parse(std::string_view text, bool resetOnly);

    std::shared_ptr<LoadFileParameter> mFileParam;
    std::optional<std::vector<std::shared_ptr<AbstractCommand>>> mParsed;
    std::vector<std::string> mKeywords;
};

// The textual forms of lists.
struct CommandListForms {
    // Page form → list form. Each line `mCommandLineIn.Keyword("<escaped JSON>"); `
    // becomes `Keyword: <JSON> `: of the argument's backslashes only those
    // before a double quote go (the page escapes nothing else); carriage
    // returns are removed; other lines stay as they are.
    static std::string ConvertWebCommandsToReadableFormat(std::string_view text);
    // Batch form → list form: decimal character references decoded, "&apos;" a double quote.
    static std::string DecodeBatch(std::string_view text);
    // Script-literal form (development tool) → page form; empty for lines without a known keyword.
    static std::string ConvertScriptLiteralLine(std::string_view line);
};
