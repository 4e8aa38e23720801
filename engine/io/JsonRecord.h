#pragma once
// Reading, merging, writing and copying records (Record.h) as JSON text.
//
// Strict read (keyword records, saved-scene elements): one JSON object; every
// key names a field, exact case; absent keys keep the defaults; whole numbers
// fit int and float fields, fractions only float; no conversion between text
// and numbers; null empties text, record, reference and list fields; an
// unknown key, a value that does not fit, a duplicate key or malformed text
// fails with an error text and changes nothing. Blank text gives no record
// and no error.
//
// Lenient read (web-API replies, account files): the same, but unknown keys
// are ignored.
//
// Merge (partial edits): only the keys at the top level of the text change
// their fields; plain values are parsed from their text by the field's type
// ({"Level":"7"} sets an int field to 7, {"Shadows":"true"} a flag); null
// leaves a field alone; objects replace record, vector and colour fields with
// a fresh strict read; arrays replace list fields. Keys that name no field are
// ignored. Any failure leaves the record unchanged.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Record.h"

namespace engine {

template <class T>
struct JsonRead {
    std::unique_ptr<T> record; // null after a failure, and for blank text
    std::string error;         // empty unless the read failed
    bool ok() const { return error.empty(); }
};

enum class JsonTokenKind { Key, String, Number, Bool };

struct JsonToken {
    JsonTokenKind kind;
    std::string text; // "True"/"False" for flags, decimal text for numbers
};

class JsonRecord {
public:
    template <class T>
    static JsonRead<T> Read(std::string_view text, JsonReadMode mode = JsonReadMode::Strict) {
        JsonRead<Record> read = ReadAs(T::StaticRecordClass(), text, mode);
        return {std::unique_ptr<T>(static_cast<T*>(read.record.release())), std::move(read.error)};
    }
    template <class T>
    static JsonRead<T> ReadLenient(std::string_view text) {
        return Read<T>(text, JsonReadMode::Lenient);
    }
    // A new record of the given class (or of the registered class of that name:
    // an unknown or abstract name fails).
    static JsonRead<Record> ReadAs(const RecordClass& type, std::string_view text,
                                   JsonReadMode mode = JsonReadMode::Strict);
    static JsonRead<Record> ReadAs(std::string_view className, std::string_view text,
                                   JsonReadMode mode = JsonReadMode::Strict);
    // ReadAs, the record made with its shared count in one allocation; null
    // with `error` set on failure, null with no error for blank text.
    static std::shared_ptr<Record> ReadShared(const RecordClass& type, std::string_view text, std::string& error,
                                              JsonReadMode mode = JsonReadMode::Strict);

    // Into an existing record (absent keys keep its values); blank text
    // changes nothing. False with the error text, and nothing changed, on failure.
    static bool ReadInto(Record& record, std::string_view text, JsonReadMode mode = JsonReadMode::Strict,
                         std::string* error = nullptr);

    // Partial edit of an existing record; see above.
    static bool Merge(Record& record, std::string_view text, std::string* error = nullptr);

    // The value of a top-level key: a string, number or flag. None when the key
    // is absent; also none, logged at information level, when its value is
    // null, an object or an array, or the text cannot be read up to it.
    static std::optional<JsonToken> FindToken(std::string_view key, std::string_view text);
    static std::optional<std::string> TokenValue(std::string_view key, std::string_view text);
    // FindToken's common case, quickly and silently: a string or flag under
    // the key, found before anything the tree reader refuses. None when the
    // key is absent, its value is another kind, or the quick reader gives up.
    static std::optional<JsonToken> QuickFindToken(std::string_view key, std::string_view text);
    // QuickFindToken's string, when it holds no escape and nothing past
    // ASCII, as a view into the text; none otherwise (QuickFindToken may
    // still find it).
    static std::optional<std::string_view> QuickFindPlainText(std::string_view key, std::string_view text);

    // Every field in declaration order, compact; floats in their shortest
    // round-trip form; non-finite numbers as null.
    static std::string Write(const Record& record);

    // Deep copy; a record shared within the graph is copied once.
    static std::unique_ptr<Record> Clone(const Record& record);
    template <class T>
    static std::unique_ptr<T> Clone(const T& record) {
        return std::unique_ptr<T>(static_cast<T*>(Clone(static_cast<const Record&>(record)).release()));
    }
    static std::shared_ptr<Record> CloneShared(const std::shared_ptr<Record>& record);

    // A top-level JSON array of any field type (records, texts, numbers):
    // none with the error text on failure; blank text gives an empty list.
    template <class T>
    static std::optional<std::vector<T>> ReadList(std::string_view text, JsonReadMode mode = JsonReadMode::Strict,
                                                  std::string* error = nullptr) {
        std::optional<Json> json;
        std::vector<T> list;
        if (!ParseForList(text, json, error)) return std::nullopt;
        if (!json) return list;
        JsonReadContext context;
        context.mode = mode;
        if (!JsonField<std::vector<T>>::Read(*json, list, context)) {
            if (error) *error = context.Message();
            return std::nullopt;
        }
        return list;
    }
    template <class T>
    static std::string WriteList(const std::vector<T>& list) {
        std::string out;
        JsonField<std::vector<T>>::Write(list, out);
        return out;
    }

    // The JSON tree of a text, with duplicate keys and nesting deeper than
    // MaxDepth() refused; none with the error text for malformed text. Every
    // JSON text from outside is read here.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

    // The quick reader alone: fills `record` straight from the text (one
    // object) and true, or false when it gives up, leaving `record` partly
    // filled; the reads above then read the tree for the error. It gives up
    // on whatever the tree reader refuses, so a true read is the tree read.
    static bool QuickRead(Record& record, std::string_view text, JsonReadMode mode = JsonReadMode::Strict);
    // A top-level array of texts, quickly: the texts decoded one after
    // another into `buffer` (made here, as long as the text, not filled
    // first) and views of them into it. False when it gives up (the text may
    // still be such an array; read the tree then).
    static bool QuickReadTexts(std::string_view text, std::unique_ptr<char[]>& buffer,
                               std::vector<std::string_view>& texts);

    // Arrays and objects inside each other, the outermost counting as one.
    static constexpr int kDefaultMaxDepth = 256;
    static void SetMaxDepth(int levels); // 0 or less restores the default
    static int MaxDepth();
    // True for empty or all-blank text.
    static bool IsBlank(std::string_view text);

private:
    static bool ParseForList(std::string_view text, std::optional<Json>& json, std::string* error);
};

} // namespace engine
