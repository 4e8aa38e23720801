// Every command line the README and the guides in docs/ show must run as
// shown: it names only options that the binary's --help lists, and every file
// it hands to an option exists in the tree (or is written earlier in the same
// example).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Compares the command lines in the markdown documents with the help text of the two binaries.
// ReadHelp turns each binary's output into a table of options, while Documents and CommandLines
// collect the examples and Words splits each one. The test then picks a table per example and
// looks up every word that starts with two dashes. Paths in the examples are resolved against this
// root, which is the parent of the assets folder.
const fs::path kRoot = fs::path(VQ_ASSETS_DIR).parent_path();

// Option name -> its argument's placeholder ("" for a flag), read off --help.
using OptionTable = std::map<std::string, std::string>;

// If the binary cannot be started the text stays empty and so does the table, which the caller has
// to rule out before using it.
OptionTable ReadHelp(const std::string& binary) {
    std::string text;
    if (FILE* help = ::popen((binary + " --help 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, help)) > 0;) text.append(buffer, n);
        EXPECT_EQ(::pclose(help), 0) << binary;
    }
    OptionTable options;
    // A placeholder counts only when it is in capitals and one space or equals sign away: "--port
    // PORT" gives PORT, while "--port sets it" gives an empty string.
    static const std::regex option(R"((--[a-z][a-z0-9-]*)(?:[ =]([A-Z][A-Z:\[\],.]*(?:\[[^\]]*\])?[.,]*))?)");
    // emplace keeps the first entry, so a later mention of an option in the help text does not
    // replace its placeholder.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.emplace((*it)[1].str(), (*it)[2].str());
    return options;
}

struct Example {
    std::string file;
    int line = 0;
    std::string text;
    // Files written earlier in the same fenced block ("> name", "cat > name").
    std::set<std::string> written;
};

std::vector<fs::path> Documents() {
    std::vector<fs::path> documents{kRoot / "README.md"};
    // The directory iterator throws on a missing folder, hence the check first.
    if (fs::is_directory(kRoot / "docs"))
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / "docs"))
            if (entry.path().extension() == ".md") documents.push_back(entry.path());
    return documents;
}

// The command lines of one document: lines of fenced or indented blocks and
// inline code spans that start one of the binaries or `make run`.
std::vector<Example> CommandLines(const fs::path& document) {
    std::ifstream in(document);
    std::vector<Example> examples;
    std::set<std::string> written;
    bool fenced = false;
    std::string line;
    static const std::regex writes(R"(>\s*([A-Za-z0-9_./-]+))");
    static const std::regex span("`([^`]+)`");
    for (int number = 1; std::getline(in, line); ++number) {
        // Opening and closing fences both clear the written files, so no example can rely on a
        // file from another block.
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            written.clear();
            continue;
        }
        const bool block = fenced || line.rfind("    ", 0) == 0;
        std::vector<std::string> pieces;
        if (block) {
            pieces.push_back(line);
        } else {
            // A line outside a block, even a blank one, also ends an indented example.
            written.clear();
            for (auto it = std::sregex_iterator(line.begin(), line.end(), span); it != std::sregex_iterator(); ++it)
                pieces.push_back((*it)[1].str());
        }
        for (const std::string& piece : pieces) {
            const bool command = piece.find("virtualquandor") != std::string::npos ||
                                 piece.find("roomserver") != std::string::npos ||
                                 piece.find("make run") != std::string::npos;
            // The example takes a copy of the files written so far, before this line's own
            // redirections are added below. After "cat > a.json", a following command may use
            // a.json, but a command's own output does not count as its input.
            if (command) examples.push_back({fs::relative(document, kRoot).string(), number, piece, written});
            for (auto it = std::sregex_iterator(piece.begin(), piece.end(), writes); it != std::sregex_iterator(); ++it)
                if (block) written.insert((*it)[1].str());
        }
    }
    return examples;
}

// Splits at blanks, quotes and shell separators and drops empty pieces, so --room "LOBBY" && ls
// gives --room, LOBBY and ls.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '"' || c == '\'' || c == '\t' || c == '&' || c == ';' || c == '|') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

TEST(DocumentedCommandsTest, NameOnlyListedOptionsAndFilesThatExist) {
    const OptionTable venue = ReadHelp(VQ_APP_PATH);
    const OptionTable server = ReadHelp(VQ_ROOMSERVER_PATH);
    // An option known to exist proves the help text was read; an empty table would blame every
    // documented option instead.
    ASSERT_TRUE(venue.count("--frames")) << "the venue's --help lists no --frames";
    ASSERT_TRUE(server.count("--port")) << "the room server's --help lists no --port";

    int checked = 0;
    for (const fs::path& document : Documents()) {
        for (const Example& example : CommandLines(document)) {
            // An example that names both binaries is checked against the venue's table, as is
            // "make run".
            const bool roomServer = example.text.find("roomserver") != std::string::npos &&
                                    example.text.find("virtualquandor") == std::string::npos;
            const OptionTable& options = roomServer ? server : venue;
            const std::string where = example.file + ":" + std::to_string(example.line) + ": " + example.text;
            const std::vector<std::string> words = Words(example.text);
            for (size_t i = 0; i < words.size(); ++i) {
                if (words[i].rfind("--", 0) != 0) continue;
                // Without an equals sign, find returns npos and substr keeps the whole word;
                // "--frames=30" becomes "--frames".
                std::string name = words[i].substr(0, words[i].find('='));
                auto option = options.find(name);
                EXPECT_NE(option, options.end()) << name << " is not in --help: " << where;
                if (option == options.end() || option->second != "FILE" || i + 1 >= words.size()) continue;
                const std::string& file = words[i + 1];
                // A path may be relative to the root, valid from the working directory, or created
                // earlier in the example.
                const bool exists = fs::exists(kRoot / file) || fs::exists(file) || example.written.count(file);
                EXPECT_TRUE(exists) << file << " does not exist: " << where;
            }
            ++checked;
        }
    }
    // Keeps the test from passing when the search finds no examples at all.
    EXPECT_GT(checked, 0) << "no command lines found in the README";
}

} // namespace
