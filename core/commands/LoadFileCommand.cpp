/*
 * Turns text with one keyword and JSON record per line into commands, runs them as a single
 * command, and rewrites other text forms into such lines. Parse reads all records before it builds
 * a command, so a bad record stops the whole list. Execute parses once and keeps the commands for
 * undo and redo. ExecuteSceneReset parses the same text for its ResetScene lines alone and has to
 * come first, because Execute empties the text.
 */
#include "core/commands/LoadFileCommand.h"

#include <map>
#include <set>

#include "core/ExtensionMethods.h"
#include "core/IxoSceneManager.h"
#include "core/commands/CommandLog.h"
#include "core/commands/CoreCommands.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"

namespace {

// The keywords of the entry table that lists do not know.
const std::set<std::string, std::less<>>& NotInLists() {
    // std::less<> lets a string_view be looked up without building a std::string for it.
    static const std::set<std::string, std::less<>> keywords{"EditCrane",
                                                             "ShowJobsite",
                                                             "SetCraneConfigs",
                                                             "SetCraneDimensions",
                                                             "SetCraneGraphics",
                                                             "SetCraneLoadChartNotes",
                                                             "SetCraneWeightsParameter",
                                                             "LoadMovie",
                                                             "TakeSnapshot",
                                                             "SaveScene",
                                                             "LoadScene",
                                                             "GetCommandsFromFile",
                                                             "ExecuteBatch"};
    return keywords;
}

std::map<std::string, CommandRoute, std::less<>>& ListRoutes() {
    // Built on first use and open to changes through SetListRoute. A std::map does not move its
    // entries, so the route pointers Parse holds stay valid when another keyword is added.
    static std::map<std::string, CommandRoute, std::less<>> routes = [] {
        std::map<std::string, CommandRoute, std::less<>> r;
        // Lists build the notification command that the entry operation drops.
        CommandRoute notify;
        notify.recordClass = "RequestNotificationParameter";
        notify.commandClass = "RequestNotificationCommand";
        notify.read = CommandRoutes::StrictRead<RequestNotificationParameter>();
        notify.build = [](std::shared_ptr<AbstractParameter> record, std::string_view) {
            return std::make_shared<RequestNotificationCommand>(std::move(record));
        };
        r["RequestNotification"] = std::move(notify);
        r["ResetScene"] = ResetSceneCommand::Route();
        return r;
    }();
    return routes;
}

const CommandRoute* ListRoute(std::string_view keyword) {
    // The list's own table wins over CommandRoutes. RequestNotification therefore gets the route
    // that builds a command here, whatever the general table holds for it.
    auto& routes = ListRoutes();
    auto it = routes.find(keyword);
    return it != routes.end() ? &it->second : CommandRoutes::Find(keyword);
}

// One slot of the list. json is a view, so the list's text must outlive it. An empty keyword marks
// a slot whose JSON was too short; the later passes build nothing for it.
struct Line {
    std::string keyword;
    std::string_view json; // into the list's text
    size_t number = 0;     // 1-based, among the non-empty pieces
};

} // namespace

CommandRoute ResetSceneCommand::Route() {
    CommandRoute reset;
    reset.recordClass = "ResetSceneParameter";
    reset.commandClass = "ResetSceneCommand";
    reset.read = CommandRoutes::StrictRead<ResetSceneParameter>();
    reset.build = [](std::shared_ptr<AbstractParameter> record, std::string_view) {
        return std::make_shared<ResetSceneCommand>(std::move(record));
    };
    return reset;
}

bool ResetSceneCommand::Execute() {
    auto record = RecordAs<ResetSceneParameter>(mParameters);
    // Without a scene manager nothing is reset, yet the command still counts as run.
    if (IxoSceneManager* manager = IxoSceneManager::Instance())
        manager->StartSceneReset(record ? record->EnginePlayerID : std::string());
    return true;
}

bool LoadFileCommand::IsListKeyword(std::string_view keyword) {
    // A keyword has to be in CommandRoutes to be known. An entry made by SetListRoute changes how
    // it is built but does not make it known by itself.
    return CommandRoutes::Find(keyword) != nullptr && !NotInLists().count(keyword);
}

void LoadFileCommand::SetListRoute(const std::string& keyword, CommandRoute route) {
    // Replaces an earlier route for the keyword, the two built-in ones included.
    ListRoutes()[keyword] = std::move(route);
}

LoadFileCommand::LoadFileCommand(std::shared_ptr<AbstractParameter> aParam)
    : AbstractCommand(aParam), mFileParam(RecordAs<LoadFileParameter>(aParam)) {}

LoadFileCommand::ParsedList LoadFileCommand::ParseCommandList(std::string_view aFileContent) {
    return Parse(aFileContent, false);
}

LoadFileCommand::ParsedList LoadFileCommand::ParseCommandListForSceneReset(std::string_view aFileContent) {
    return Parse(aFileContent, true);
}

// The keywords and commands returned have equal length and share their indexes; a line that builds
// nothing leaves a null command in its slot. After an error both are empty, so no part of a bad
// list can run. Both kinds of parse read every known record, so a bad line stops the reset pass
// too.
LoadFileCommand::ParsedList LoadFileCommand::Parse(std::string_view text, bool resetOnly) {
    ParsedList out;
    // 1. Split and cut; every line that names a known keyword keeps its slot.
    std::vector<Line> lines;
    size_t number = 0;
    // A last line without a newline is still read: for "A\nB", of size 3, start goes 0, 2, 4 and
    // the loop ends. Text that ends in a newline gives one more empty piece, which is skipped.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        ++number;
        size_t colon = piece.find(':');
        if (colon == std::string_view::npos) {
            if (!resetOnly && !engine::JsonRecord::IsBlank(piece))
                engine::Debug::LogWarning("Command list line " + std::to_string(number) +
                                          ": no colon after a keyword; skipped.");
            continue;
        }
        Line line{std::string(piece.substr(0, colon)), {}, number};
        // One character after the colon, then the JSON; a trailing blank or CR
        // (the cut character) goes, anything else is part of the JSON (an
        // editor may have stripped the blanks at line ends).
        std::string_view json = piece.size() > colon + 2 ? piece.substr(colon + 2) : std::string_view();
        // In "EditSettings: {} " the colon is at index 12, so the JSON starts at 14 and loses its
        // last blank, leaving "{}". The character at 13 is skipped whatever it is, so the form
        // needs a separator there.
        if (!json.empty() && (json.back() == ' ' || json.back() == '\r')) json.remove_suffix(1);
        if (engine::JsonRecord::IsBlank(json)) {
            engine::Debug::LogWarning("Command list line " + std::to_string(number) + " (" +
                                      engine::Debug::Printable(line.keyword) +
                                      "): too short to hold a JSON text; skipped.");
            // The line keeps its slot, but an empty keyword makes the next pass skip it.
            line.keyword.clear();
        } else {
            line.json = json;
        }
        lines.push_back(std::move(line));
    }

    // 2. Read every record before anything is built.
    std::vector<std::shared_ptr<AbstractParameter>> records(lines.size());
    std::vector<const CommandRoute*> routes(lines.size(), nullptr);
    // Lists repeat a few keywords: the last one's lookups are kept.
    const std::string* lastKeyword = nullptr;
    bool lastIsList = false;
    const CommandRoute* lastRoute = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.keyword.empty()) continue;
        if (!lastKeyword || *lastKeyword != line.keyword) {
            // Points into lines, which no longer grows, so the pointer stays valid. For 500
            // AddObject lines in a row the tables are searched once.
            lastKeyword = &line.keyword;
            lastIsList = IsListKeyword(line.keyword);
            lastRoute = lastIsList ? ListRoute(line.keyword) : nullptr;
        }
        if (!lastIsList) {
            if (!resetOnly) // the reset pass reads the same lines again
                engine::Debug::LogWarning("Command list line " + std::to_string(line.number) + ": unknown keyword \"" +
                                          engine::Debug::Printable(line.keyword) + "\"; skipped.");
            continue;
        }
        const CommandRoute* route = routes[i] = lastRoute;
        // Without a reader the record stays null, and the third pass then builds no command for
        // the line.
        if (!route || !route->read) continue;
        engine::JsonRead<AbstractParameter> read = route->read(line.json);
        if (!read.ok()) {
            // Stops at the first bad record, while no command exists yet.
            out.error = "line " + std::to_string(line.number) + " (" + line.keyword + "): " + read.error;
            return out;
        }
        records[i] = std::shared_ptr<AbstractParameter>(std::move(read.record));
    }

    // 3. Build: ResetScene only in the reset pass, everything else only in the full parse.
    out.keywords.reserve(lines.size());
    out.commands.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        std::shared_ptr<AbstractCommand> command;
        const bool isReset = line.keyword == "ResetScene";
        // In the full parse resetOnly is false, so a ResetScene line gives true == false and is
        // left out, while an AddObject line gives false == false and is built. The reset pass
        // turns both around.
        if (records[i] && isReset == resetOnly) {
            const CommandRoute* route = routes[i];
            // line.json points into the list's text, which Execute frees after parsing, so a
            // builder that keeps the JSON has to copy it.
            if (route && route->build) command = route->build(records[i], line.json);
        }
        // Pushed for empty slots too, so that mKeywords[i] in Execute names the command at the
        // same index.
        out.keywords.push_back(line.keyword);
        out.commands.push_back(std::move(command));
    }
    return out;
}

bool LoadFileCommand::Execute() {
    // On a redo mParsed is already filled, so the same command objects run again instead of the
    // text being parsed anew.
    if (!mParsed) {
        if (!mFileParam) {
            engine::Debug::LogError("LoadFileCommand: no LoadFileParameter record.");
            return false;
        }
        ParsedList parsed = ParseCommandList(mFileParam->fileContent);
        if (!parsed.ok()) {
            engine::Debug::LogError("Command list not run: " + parsed.error);
            return false;
        }
        // From here on the list counts as parsed, and ExecuteSceneReset refuses to run.
        mParsed = std::move(parsed.commands);
        mKeywords = std::move(parsed.keywords);
        // The parsed commands are what undo and redo need; the text can be large.
        std::string().swap(mFileParam->fileContent);
    }
    for (size_t i = 0; i < mParsed->size(); ++i) {
        const auto& command = (*mParsed)[i];
        if (!command) continue;
        CommandLog::Executed("list", mKeywords[i]);
        // A line that does not run is logged; the list as a whole has run.
        engine::CallOutcome line;
        // Called directly and not through Commander, so the lines do not become steps of their
        // own. That is why Undo, Release and HeldBytes walk the commands themselves.
        if (!command->Execute()) engine::Debug::LogWarning("Command list: " + mKeywords[i] + " did not run.");
    }
    return true;
}

void LoadFileCommand::Release() {
    // The commands inside are released before the list lets go of them, as Commander knows only
    // the list.
    if (mParsed)
        for (const auto& command : *mParsed)
            if (command) command->Release();
    mParsed.reset();
    mKeywords.clear();
    AbstractCommand::Release();
}

size_t LoadFileCommand::HeldBytes() const {
    size_t n = AbstractCommand::HeldBytes() + engine::detail::HeapBytes(mKeywords);
    if (mParsed) {
        // Counts capacity, not size, because the reserved room is held as well. With room for 1000
        // pointers of 16 bytes that is 16000 bytes, to which each built command adds its own.
        n += mParsed->capacity() * sizeof(std::shared_ptr<AbstractCommand>);
        for (const auto& command : *mParsed)
            if (command) n += command->HeldBytes();
    }
    return n;
}

void LoadFileCommand::Undo() {
    // A list that never parsed has changed nothing. Otherwise Undo is called on each built
    // command, even one whose Execute returned false, so a command's Undo has to bear that. An
    // EditSettings line whose first merge failed has no mOldSettings and does nothing.
    if (!mParsed) return;
    // Last line first, so an edit is undone before the addition it edited.
    for (auto it = mParsed->rbegin(); it != mParsed->rend(); ++it)
        if (*it) (*it)->Undo();
}

bool LoadFileCommand::ExecuteSceneReset() {
    if (!mFileParam) return false;
    if (mParsed) {
        // The full parse has run and the text is gone; the reset pass comes first.
        engine::Debug::LogWarning("LoadFileCommand: the reset pass runs before the list, not after it.");
        return false;
    }
    // The text stays in mFileParam for the Execute that follows. Since this parse reads all known
    // records, an error further down the list is found before the scene is reset.
    ParsedList parsed = ParseCommandListForSceneReset(mFileParam->fileContent);
    if (!parsed.ok()) {
        engine::Debug::LogError("Command list not run: " + parsed.error);
        return false;
    }
    // These are the ResetScene commands alone. They are gone when this method returns, so Undo
    // does not reach them.
    for (const auto& command : parsed.commands)
        if (command) command->Execute();
    // Dropped: the next Execute parses the full list.
    mParsed.reset();
    return true;
}

// ---- forms ----

namespace {

// Reads the page's argument starting at text[at] == '"'; none when it is not
// closed. The page puts a backslash before each double quote of the JSON and
// escapes nothing else, so only that backslash goes: the JSON's own escapes
// (\\, \n, \u00e9) stay for the JSON reader.
std::optional<std::string> ReadPageArgument(std::string_view text, size_t& at) {
    std::string out;
    for (size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        // For the argument "{\"a\":1}" this drops the two backslashes and gives {"a":1}. The
        // second character is consumed with the first, so an escaped quote does not end the
        // argument.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            out += '"';
            ++i;
        } else if (c == '"') {
            // Leaves at just past the closing quote, where the caller expects the end of the call.
            // An unclosed argument leaves at unchanged.
            at = i + 1;
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

} // namespace

std::string CommandListForms::ConvertWebCommandsToReadableFormat(std::string_view text) {
    // A line such as mCommandLineIn.AddObject("{\"a\":1}"); comes out as AddObject: {"a":1}
    // followed by one blank and a newline, which is the form Parse cuts.
    constexpr std::string_view prefix = "mCommandLineIn.";
    std::string out;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line;
        for (char c : text.substr(start, end - start))
            if (c != '\r') line += c;
        start = end + 1;

        size_t at = line.find_first_not_of(" \t");
        // Lines without the prefix pass through with only their CR characters removed, so text
        // already in list form may be mixed with page calls.
        if (at == std::string::npos || line.compare(at, prefix.size(), prefix) != 0) {
            out += line;
            out += '\n';
            continue;
        }
        at += prefix.size();
        size_t open = line.find('(', at);
        std::string keyword = open == std::string::npos ? std::string() : line.substr(at, open - at);
        std::optional<std::string> json;
        // Index just after the bracket, or npos when there is none; ReadPageArgument then moves it
        // past the argument.
        size_t after = open == std::string::npos ? std::string::npos : open + 1;
        if (after != std::string::npos && after < line.size() && line[after] == '"')
            json = ReadPageArgument(line, after);
        // The order of these tests matters: compare throws when after is npos, but the keyword is
        // empty then and the test ends earlier. Text after the closing ); is ignored.
        if (keyword.empty() || !json || line.compare(after, 2, ");") != 0) {
            engine::Debug::LogWarning("Command list: not a page call, skipped: " + engine::Debug::Printable(line, 80));
            continue;
        }
        // The blank is the trailing character the list parser cuts.
        out += keyword + ": " + *json + " \n";
    }
    return out;
}

std::string CommandListForms::DecodeBatch(std::string_view text) { return ExtensionMethods::DecodeHtmlChars(text); }

std::string CommandListForms::ConvertScriptLiteralLine(std::string_view line) {
    static const char* const keywords[] = {
        "RemoveCrane",           "AddSkybox",       "ChangeSunPosition",  "EditSettings", "EditIncrement",
        "SetViewMode",           "SelectObject",    "AddObject",          "AddCrane",     "AddCraneLevel",
        "CompleteComplexObject", "SetCameraTarget", "RequestNotification"};
    bool known = false;
    // Matches anywhere in the line, so AddCrane also accepts AddCraneLevel. A line with none of
    // the names gives an empty result.
    for (const char* k : keywords) known = known || line.find(k) != std::string_view::npos;
    if (!known) return {};
    auto replaceAll = [](std::string s, std::string_view from, std::string_view to) {
        // The search goes on behind the inserted text. Otherwise replacing a quote by a backslash
        // and a quote would find the same quote forever.
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    };
    // The order of the replacements matters. Quotes of the JSON are escaped first, so the quotes
    // added around the argument stay bare, and lone apostrophes go last because the step before
    // still matches one. 'AddCrane:&apos;{"a":1}&apos;\n'+ becomes
    // mCommandLineIn.AddCrane("{\"a\":1}"); with a trailing blank, a page call that
    // ConvertWebCommandsToReadableFormat can read.
    std::string s = replaceAll(std::string(line), "\"", "\\\"");
    s = replaceAll(s, ":&apos;", "(\"");
    s = replaceAll(s, "&apos;\\n'+", "\"); ");
    s = replaceAll(s, "'", "mCommandLineIn.");
    return s;
}
