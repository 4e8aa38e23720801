/*
 * Reads JSON text into records, merges it into them, looks up single top-level values, and writes
 * and clones records. Reading has two stages: QuickRead scans the text straight into a record, and
 * when it gives up, Parse has TreeBuilder make a whole tree, which fills a fresh record or yields
 * the error message. FindToken pairs a scanner with TokenFinder in the same way. A failed quick
 * step in these pairs therefore means "not settled here", not "bad text". Both stages take their
 * nesting limit from maxDepth, the one piece of state kept here between calls.
 */
#include "engine/io/JsonRecord.h"

#include <atomic>

#include "engine/core/Debug.h"
#include "engine/io/JsonScanner.h"
#include "engine/math/NumberFormat.h"

namespace engine {
namespace {

std::string ParserMessage(const nlohmann::detail::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 1, ..." without the bracketed id.
    std::string_view text = error.what();
    if (!text.empty() && text.front() == '[') {
        // A message without "] " is passed on whole.
        size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    // The view points into the exception, so the text is copied out to outlive it.
    return std::string(text);
}

// Atomic because readers on other threads may load it while it is set. Each reader takes the value
// once, when it is made, so a change affects later reads and not one under way.
std::atomic<int> maxDepth{JsonRecord::kDefaultMaxDepth};

std::string TooDeep(int limit) { return "JSON nested deeper than " + std::to_string(limit) + " levels"; }

// Builds the tree like the library's own parser, but refuses duplicate keys
// and nesting past the limit, before anything that walks the tree recursively
// (copies, dumps, record reads) sees it.
class TreeBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Holds a partial tree after a failure; Parse moves it out only when the whole text was
    // accepted.
    Json root;
    std::string error;

    // The parser calls these handlers in text order, and a false from one of them ends the parse
    // at once.
    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(number_integer_t v) { return Add(v); }
    bool number_unsigned(number_unsigned_t v) { return Add(v); }
    bool number_float(number_float_t v, const string_t&) { return Add(v); }
    bool string(string_t& v) { return Add(std::move(v)); }
    bool binary(binary_t& v) { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        // Checked before the node is made, so a container past the limit never enters the tree.
        if (!Deeper()) return false;
        stack_.push_back(Place(Json::value_t::object));
        return true;
    }
    // Adds the key with a null value and points slot_ at it; the value that follows overwrites the
    // null. In {"a":1,"a":2} the second "a" is not inserted, which ends the parse with: duplicate
    // key "a".
    bool key(string_t& k) {
        auto& object = stack_.back()->get_ref<Json::object_t&>();
        auto [it, inserted] = object.try_emplace(std::move(k));
        if (!inserted) {
            error = "duplicate key \"" + it->first + "\"";
            return false;
        }
        slot_ = &it->second;
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        if (!Deeper()) return false;
        stack_.push_back(Place(Json::value_t::array));
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    // Runs for errors the parser finds itself. When a handler above returns false the parser stops
    // without calling this, so the handler's own message stays in place.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        error = ParserMessage(ex);
        return false;
    }

private:
    // The stack size is the number of containers already open. With a limit of 2, "[[" passes at
    // sizes 0 and 1, and a third "[" is refused at size 2.
    bool Deeper() {
        if (static_cast<int>(stack_.size()) < limit_) return true;
        error = TooDeep(limit_);
        return false;
    }
    // Puts a value where the parse stands and returns its address: the root when nothing is open,
    // the end of the innermost array, or else the slot the last key made.
    template <class V>
    Json* Place(V&& v) {
        if (stack_.empty()) {
            root = Json(std::forward<V>(v));
            return &root;
        }
        Json* top = stack_.back();
        if (top->is_array()) {
            // Appending may move the array's elements, but that breaks no pointer on the stack: an
            // array is on top only when the containers inside it have been closed and popped.
            auto& array = top->get_ref<Json::array_t&>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        *slot_ = Json(std::forward<V>(v));
        return slot_;
    }
    template <class V>
    bool Add(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }

    // The open containers, outermost first. They point into root, so the builder must not be
    // copied or moved during a parse.
    std::vector<Json*> stack_;
    Json* slot_ = nullptr;
    int limit_ = maxDepth.load();
};

// Finds the value of one top-level key and stops there.
class TokenFinder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Keeps a view of the key, so the key's text must outlive the finder.
    explicit TokenFinder(std::string_view key) : key_(key) {}

    std::optional<JsonToken> found;
    bool matched = false; // the key was seen; `found` is empty when its value is not a single value
    std::string error;

    bool null() { return Value(std::nullopt); }
    // Booleans are given as "True" and "False", capitalised, the same as in QuickFindToken.
    bool boolean(bool v) { return Value(JsonToken{JsonTokenKind::Bool, v ? "True" : "False"}); }
    bool number_integer(number_integer_t v) { return Value(JsonToken{JsonTokenKind::Number, std::to_string(v)}); }
    bool number_unsigned(number_unsigned_t v) { return Value(JsonToken{JsonTokenKind::Number, std::to_string(v)}); }
    bool number_float(number_float_t v, const string_t&) {
        return Value(JsonToken{JsonTokenKind::Number, NumberFormat::ShortestDouble(v)});
    }
    bool string(string_t& v) { return Value(JsonToken{JsonTokenKind::String, std::move(v)}); }
    bool binary(binary_t&) { return Value(std::nullopt); }
    bool start_object(std::size_t) {
        // A container as the wanted value ends the search as matched but not found. Others are
        // only counted, so that key() knows its level.
        if (armed_) return Value(std::nullopt);
        return Deeper();
    }
    bool key(string_t& k) {
        // Depth 1 is the inside of the outermost container. {"x":{"a":1},"a":2} gives 2 for "a",
        // and [{"a":1}] gives nothing, since that key sits at depth 2.
        if (depth_ == 1 && k == key_) armed_ = true;
        return true;
    }
    bool end_object() {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) {
        if (armed_) return Value(std::nullopt);
        return Deeper();
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        error = ParserMessage(ex);
        return false;
    }

private:
    bool Deeper() {
        // Counts the container being opened, so the limit falls at the same level as in
        // TreeBuilder: with a limit of 2, the third nested "[" makes depth_ 3 and fails.
        if (++depth_ <= limit_) return true;
        error = TooDeep(limit_);
        return false;
    }
    // Values before the wanted key are passed over. The first one after it is kept and stops the
    // parser, so later text is not read and errors in it go unreported.
    bool Value(std::optional<JsonToken> token) {
        if (!armed_) return true;
        matched = true;
        found = std::move(token);
        return false; // stop reading
    }

    std::string_view key_;
    int depth_ = 0;
    bool armed_ = false;
    int limit_ = maxDepth.load();
};

} // namespace

namespace {

// Moves the cursor to the value of the top-level key; false when the key is
// absent or the text cannot be read up to it.
bool FindValue(JsonScanner& scanner, std::string_view key) {
    // The outermost value must be an object; the caller cannot tell that failure from a missing
    // key.
    if (!scanner.Consume('{') || !scanner.Enter()) return false;
    std::string scratch;
    do {
        std::string_view name;
        if (!scanner.ReadKey(scratch, name)) return false;
        if (name == key) return true;
        if (!scanner.SkipValue()) return false;
    } while (scanner.Consume(','));
    return false;
}

} // namespace

// The result is a view, not a copy, so use it only while the text is alive.
std::optional<std::string_view> JsonRecord::QuickFindPlainText(std::string_view key, std::string_view text) {
    JsonScanner scanner(text, true, maxDepth.load());
    // Written records lead with their class name: the key first, unspaced.
    const size_t lead = key.size() + 5; // {"key":"
    if (text.size() > lead && text[0] == '{' && text[1] == '"' && text.compare(2, key.size(), key) == 0 &&
        text.compare(key.size() + 2, 3, "\":\"") == 0)
        scanner.Rewind(text.data() + lead - 1);
    else if (!FindValue(scanner, key))
        return std::nullopt;
    std::string_view value;
    if (!scanner.ReadPlainString(value)) return std::nullopt;
    return value;
}

// Empty also for nulls, containers, numbers and strings that cannot be read, so it does not prove
// the key absent; FindToken then asks TokenFinder.
std::optional<JsonToken> JsonRecord::QuickFindToken(std::string_view key, std::string_view text) {
    JsonScanner scanner(text, true, maxDepth.load());
    if (FindValue(scanner, key)) {
        JsonToken token{JsonTokenKind::String, {}};
        if (scanner.Peek('"')) {
            if (!scanner.ReadString(token.text)) return std::nullopt;
            return token;
        }
        bool flag;
        if (scanner.ReadBool(flag)) return JsonToken{JsonTokenKind::Bool, flag ? "True" : "False"};
        // Numbers go to the tree reader, which writes them in its own form.
    }
    return std::nullopt;
}

// Fills the record as it scans, so a false can leave it changed: {"a":1} followed by stray text
// fails only at AtEnd, after the object was read. Callers pass a record they can throw away.
bool JsonRecord::QuickRead(Record& record, std::string_view text, JsonReadMode mode) {
    JsonScanner scanner(text, mode == JsonReadMode::Lenient, maxDepth.load());
    // A byte-order mark is left to the tree reader.
    if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xEF) return false;
    return detail::ScanRecordObject(record.GetRecordClass(), scanner, record) && scanner.AtEnd();
}

// On success the texts are views into the buffer, which must outlive them. On failure texts is
// left as it was, though the buffer may already have been replaced.
bool JsonRecord::QuickReadTexts(std::string_view text, std::unique_ptr<char[]>& buffer,
                                std::vector<std::string_view>& texts) {
    JsonScanner scanner(text, false, maxDepth.load());
    // The cast matters where char is signed: the byte 0xEF would then compare as -17 and never
    // match.
    if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xEF) return false;
    if (!scanner.Consume('[') || !scanner.Enter()) return false;
    // The texts decode shorter than the whole text is written.
    buffer = std::make_unique_for_overwrite<char[]>(text.size());
    char* w = buffer.get();
    // Where each decoded text ends in the buffer, the texts lying back to back. ["ab","","c"]
    // gives 2, 2, 3, hence the ranges 0-2, 2-2 and 2-3.
    std::vector<size_t> ends;
    if (!scanner.Consume(']')) {
        do {
            if (!scanner.DecodeString(w)) return false;
            ends.push_back(static_cast<size_t>(w - buffer.get()));
        } while (scanner.Consume(','));
        if (!scanner.Consume(']')) return false;
    }
    if (!scanner.AtEnd()) return false;
    texts.clear();
    texts.reserve(ends.size());
    size_t begin = 0;
    for (size_t end : ends) {
        texts.emplace_back(buffer.get() + begin, end - begin);
        begin = end;
    }
    return true;
}

// Zero or a negative number brings back the default.
void JsonRecord::SetMaxDepth(int levels) { maxDepth = levels > 0 ? levels : kDefaultMaxDepth; }

int JsonRecord::MaxDepth() { return maxDepth.load(); }

// Empty text counts as blank. Form feed and vertical tab do too, although JSON does not allow them
// as whitespace.
bool JsonRecord::IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    return true;
}

std::optional<Json> JsonRecord::Parse(std::string_view text, std::string* error) {
    TreeBuilder builder;
    // The last argument makes the parser demand the end of the text after the value, so "{} x"
    // fails.
    bool ok = Json::sax_parse(text, &builder, Json::input_format_t::json, true);
    if (!ok) {
        // The error is written only on failure, and may be null when the caller does not want it.
        if (error) *error = builder.error.empty() ? "malformed JSON" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.root);
}

JsonRead<Record> JsonRecord::ReadAs(const RecordClass& type, std::string_view text, JsonReadMode mode) {
    JsonRead<Record> result;
    // Blank text gives no record and sets no error, so a missing record alone does not mean
    // failure.
    if (IsBlank(text)) return result;
    std::unique_ptr<Record> record = type.Create();
    if (!record) {
        result.error = "cannot make a record of the abstract class " + type.name();
        return result;
    }
    if (QuickRead(*record, text, mode)) {
        result.record = std::move(record);
        return result;
    }
    // Starts from a new record, as the failed quick read may have set some fields of the first.
    record = type.Create();
    std::optional<Json> json = Parse(text, &result.error);
    if (!json) return result;
    JsonReadContext context;
    context.mode = mode;
    if (!detail::ReadRecordObject(type, *json, *record, context)) {
        result.error = context.Message();
        return result;
    }
    result.record = std::move(record);
    return result;
}

std::shared_ptr<Record> JsonRecord::ReadShared(const RecordClass& type, std::string_view text, std::string& error,
                                               JsonReadMode mode) {
    // Null with the error untouched stands for blank text; the failures below set it.
    if (IsBlank(text)) return nullptr;
    std::shared_ptr<Record> record = type.CreateShared();
    if (!record) {
        error = "cannot make a record of the abstract class " + type.name();
        return nullptr;
    }
    // After a failed quick read this record is dropped, and ReadAs makes its own.
    if (QuickRead(*record, text, mode)) return record;
    // The tree read reports what the quick read gave up on.
    JsonRead<Record> read = ReadAs(type, text, mode);
    if (!read.record) {
        error = std::move(read.error);
        return nullptr;
    }
    return std::shared_ptr<Record>(std::move(read.record));
}

JsonRead<Record> JsonRecord::ReadAs(std::string_view className, std::string_view text, JsonReadMode mode) {
    const RecordClass* type = RecordRegistry::Instance().Find(className);
    // The name is looked up before the text is examined, so an unknown class is an error even for
    // blank text.
    if (!type) {
        JsonRead<Record> result;
        result.error = "no record class is named \"" + std::string(className) + "\"";
        return result;
    }
    return ReadAs(*type, text, mode);
}

// Works on a copy that starts with the record's present values and assigns it back only after a
// full read, so a failed read never reaches Assign. Blank text succeeds and changes nothing.
bool JsonRecord::ReadInto(Record& record, std::string_view text, JsonReadMode mode, std::string* error) {
    if (IsBlank(text)) return true;
    const RecordClass& type = record.GetRecordClass();
    std::unique_ptr<Record> copy = type.CopyShallow(record);
    if (QuickRead(*copy, text, mode)) {
        type.Assign(record, std::move(*copy));
        return true;
    }
    std::string parseError;
    std::optional<Json> json = Parse(text, &parseError);
    if (!json) {
        if (error) *error = parseError;
        return false;
    }
    // Copies the record again, to lose whatever the quick read wrote before it gave up.
    copy = type.CopyShallow(record);
    JsonReadContext context;
    context.mode = mode;
    if (!detail::ReadRecordObject(type, *json, *copy, context)) {
        if (error) *error = context.Message();
        return false;
    }
    type.Assign(record, std::move(*copy));
    return true;
}

// Always goes through the tree. Unlike ReadInto it has no test for blank text, which therefore
// fails as a parse error.
bool JsonRecord::Merge(Record& record, std::string_view text, std::string* error) {
    std::string parseError;
    std::optional<Json> json = Parse(text, &parseError);
    if (!json) {
        if (error) *error = parseError;
        return false;
    }
    if (!json->is_object()) {
        if (error) *error = std::string("expected an object, got ") + json->type_name();
        return false;
    }
    const RecordClass& type = record.GetRecordClass();
    std::unique_ptr<Record> copy = type.CopyShallow(record);
    JsonReadContext context;
    // Walks the fields of the class, not the keys of the text: a field without a key keeps its
    // value, and a key without a field is ignored.
    for (const RecordField& field : type.fields()) {
        auto found = json->find(field.name);
        if (found == json->end()) continue;
        if (!field.merge(*copy, *found, context)) {
            // Adds the field's name to the context, so the message can tell where the merge
            // failed.
            context.PrependKey(field.name);
            if (error) *error = context.Message();
            return false;
        }
    }
    type.Assign(record, std::move(*copy));
    return true;
}

std::optional<JsonToken> JsonRecord::FindToken(std::string_view key, std::string_view text) {
    if (std::optional<JsonToken> quick = QuickFindToken(key, text)) return quick;
    TokenFinder finder(key);
    // The result is not used because it is false both for a hit, which stops the parser, and for
    // malformed text; the finder's members tell them apart.
    Json::sax_parse(text, &finder, Json::input_format_t::json, true);
    // {"a":null} searched for "a" is matched but not found, and logged. Valid text without the key
    // gives an empty result silently.
    if (finder.found) return finder.found;
    if (finder.matched)
        Debug::Log("The value of \"" + std::string(key) + "\" is not a single value");
    else if (!finder.error.empty())
        Debug::Log(finder.error);
    return std::nullopt;
}

// Drops the kind of the token, so {"a":true} and {"a":"True"} both give "True". Use FindToken
// where that matters.
std::optional<std::string> JsonRecord::TokenValue(std::string_view key, std::string_view text) {
    std::optional<JsonToken> token = FindToken(key, text);
    if (!token) return std::nullopt;
    return std::move(token->text);
}

std::string JsonRecord::Write(const Record& record) {
    std::string out;
    out.reserve(256);
    detail::WriteRecordObject(record, out);
    return out;
}

std::unique_ptr<Record> JsonRecord::Clone(const Record& record) {
    const RecordClass& type = record.GetRecordClass();
    std::unique_ptr<Record> copy = type.CopyShallow(record);
    // Made anew for this call, so separate clones share nothing through it.
    CloneContext context;
    type.Rebind(*copy, context);
    return copy;
}

std::shared_ptr<Record> JsonRecord::CloneShared(const std::shared_ptr<Record>& record) {
    CloneContext context;
    return context.CopyOf(record);
}

// Blank text returns true and leaves json as it was passed in, so callers must check json as well
// as the result. A failed parse empties it.
bool JsonRecord::ParseForList(std::string_view text, std::optional<Json>& json, std::string* error) {
    if (IsBlank(text)) return true;
    std::string parseError;
    json = Parse(text, &parseError);
    if (!json) {
        if (error) *error = parseError;
        return false;
    }
    return true;
}

} // namespace engine
