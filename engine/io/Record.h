#pragma once
// Plain data records read from and written to JSON: keyword parameters, saved
// scene elements, web-API replies, account files. A record class is a struct
// deriving (directly or through other records) from engine::Record that lists
// its fields once:
//
//   struct BoxParams : BaseParams {
//       float Width = 0;
//       std::vector<int> Levels;
//       VQ_RECORD(BoxParams, BaseParams)
//       static void Fields(engine::RecordFields<BoxParams>& f) {
//           f.Field("Width", &BoxParams::Width).Field("Levels", &BoxParams::Levels);
//       }
//   };
//
// The table (base class fields first, then the class's own in the order
// listed) serves the strict and lenient readers, the merge, the writer and the
// deep copy (JsonRecord.h). Classes are registered by name when the program
// starts; only registered classes can be made from a name.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/io/JsonScanner.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

using Json = nlohmann::json;

class RecordClass;

struct Record {
    virtual ~Record() = default;
    virtual const RecordClass& GetRecordClass() const = 0;
};

enum class FieldType { Bool, Int, Float, Double, String, Enum, Vector3, Color, Record, List, Reference };
const char* FieldTypeName(FieldType type);

enum class JsonReadMode {
    Strict,  // unknown keys fail
    Lenient, // unknown keys are ignored
};

// State of one read or merge. Errors are built on the way out: the failing
// value sets `error`, each enclosing level prepends its key to `path`.
struct JsonReadContext {
    JsonReadMode mode = JsonReadMode::Strict;
    int depth = 0;
    std::string error;
    std::string path;

    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }
    void PrependKey(std::string_view key);
    void PrependIndex(size_t index);
    // "<error> (at "<path>")", or the error alone at the top.
    std::string Message() const;
};

// Deep copy: each shared record is copied once, so references that pointed
// to the same record point to the same copy.
struct CloneContext {
    std::unordered_map<const Record*, std::shared_ptr<Record>> copies;
    std::shared_ptr<Record> CopyOf(const std::shared_ptr<Record>& original);
};

enum class DirectKind : uint8_t { None, Bool, Int, Float, Double, String, Value };

// How a field acts on its record; every function is given the whole record.
struct RecordField {
    std::string name;
    std::string quotedKey; // "\"name\":", written as is
    std::string commaKey;  // ",\"name\":", as it follows another field's value
    FieldType type = FieldType::Int;
    bool classType = false; // holds the record's class name (see RecordFields::ClassType)
    std::function<bool(Record&, const Json&, JsonReadContext&)> read;
    // The quick reader's read of the value at the cursor (JsonScanner.h); empty
    // where only the tree reader reads the field.
    std::function<bool(Record&, JsonScanner&)> scan;
    // A public member of one of these kinds is read in place by the quick
    // reader, as `scan` reads it, once the class knows where it lies
    // (RecordClass::Layout); `scan` still reads a held record's null.
    DirectKind direct = DirectKind::None;
    const RecordClass* valueClass = nullptr; // DirectKind::Value: the held record's class
    std::function<void*(Record&)> address;   // the member (a held record: its Record part)
    // Merge of one top-level value; `changed` stays false when the value leaves the field alone.
    std::function<bool(Record&, const Json&, JsonReadContext&)> merge;
    std::function<void(const Record&, std::string&)> write;
    // After a member-wise copy: replaces shared references by their copies.
    std::function<void(Record&, CloneContext&)> rebind;
    // What the field holds outside the record itself (text, lists, records it refers to), estimated.
    std::function<size_t(const Record&)> heapBytes;
    // The class-type field only.
    std::function<const std::string&(const Record&)> getText;
    std::function<void(Record&, std::string)> setText;
};

class RecordClass {
public:
    RecordClass(std::string name, const RecordClass* base) : name_(std::move(name)), base_(base) {}
    ~RecordClass() { delete layout_.load(); }
    RecordClass(const RecordClass&) = delete;
    RecordClass& operator=(const RecordClass&) = delete;

    const std::string& name() const { return name_; }
    const RecordClass* base() const { return base_; }
    bool IsA(const RecordClass& other) const;
    bool isAbstract() const { return !create_; }

    // Base class fields first, in declaration order.
    const std::vector<RecordField>& fields() const { return fields_; }
    const RecordField* FindField(std::string_view name) const;

    // A record with its defaults and its class-type field set; null when abstract.
    std::unique_ptr<Record> Create() const;
    // The same, made with its shared count in one allocation.
    std::shared_ptr<Record> CreateShared() const;
    // Member-wise copy (shared references still shared with the original).
    std::unique_ptr<Record> CopyShallow(const Record& record) const { return copy_(record); }
    std::shared_ptr<Record> CopyShallowShared(const Record& record) const { return copyShared_(record); }
    // dst = std::move(src); both must be of exactly this class.
    void Assign(Record& dst, Record&& src) const { assign_(dst, std::move(src)); }
    // Replaces shared references in a member-wise copy by their deep copies.
    void Rebind(Record& record, CloneContext& context) const;
    // Sets the class-type field (if any) to this class's name.
    void StampClassType(Record& record) const;
    // The memory a record of this class holds, estimated: the record itself
    // and what its fields hold.
    size_t Bytes(const Record& record) const { return instanceBytes_ + HeapBytes(record); }
    size_t HeapBytes(const Record& record) const {
        size_t n = 0;
        for (size_t i : heapFields_) n += fields_[i].heapBytes(record);
        return n;
    }
    void SetInstanceBytes(size_t bytes) { instanceBytes_ = bytes; }
    // Whether a record of exactly this class may hold anything outside itself.
    bool MayHoldHeap() const { return !heapFields_.empty(); }

    // ---- for RecordClassOf ----
    std::vector<RecordField>& mutableFields() { return fields_; }
    void SetFunctions(std::function<std::unique_ptr<Record>()> create,
                      std::function<std::unique_ptr<Record>(const Record&)> copy,
                      std::function<std::shared_ptr<Record>(const Record&)> copyShared,
                      std::function<void(Record&, Record&&)> assign);
    void SetCreateShared(std::function<std::shared_ptr<Record>()> createShared) {
        createShared_ = std::move(createShared);
    }
    void Finish();

    // The quick reader's guess of the field whose key follows the given
    // field's (count() for the first key): field order until texts show
    // another one, as command lists do, each in its own order.
    size_t KeyAfter(size_t field) const { return keyAfter_[field].load(std::memory_order_relaxed); }
    void SetKeyAfter(size_t field, size_t next) const { keyAfter_[field].store(next, std::memory_order_relaxed); }
    struct DirectLayout {
        // Where each field read in place lies from a record's Record part, -1 for the others.
        std::vector<int32_t> offsets;
        // When every field is a float read in place: each one's key as
        // written (with the comma before all but the first) and place.
        std::vector<JsonScanner::WrittenFloat> floats;
    };
    // Measured on the first record asked about, which must be of this
    // class's C++ type (or derived from it: the places are the same).
    const DirectLayout& Layout(Record& record) const {
        const DirectLayout* known = layout_.load(std::memory_order_acquire);
        return known ? *known : MeasureLayout(record);
    }

private:
    std::string name_;
    const RecordClass* base_;
    std::vector<RecordField> fields_;
    // Field names are short: a byte-wise hash is quicker than the library's.
    struct NameHash {
        size_t operator()(std::string_view name) const {
            uint64_t hash = 14695981039346656037ULL; // FNV-1a
            for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
            return static_cast<size_t>(hash);
        }
    };
    std::unordered_map<std::string_view, size_t, NameHash> index_;
    std::vector<size_t> heapFields_; // the fields with a heapBytes, which counting a record calls
    mutable std::unique_ptr<std::atomic<size_t>[]> keyAfter_; // fields + 1 guesses (readers may be on any thread)
    const DirectLayout& MeasureLayout(Record& record) const;
    mutable std::atomic<const DirectLayout*> layout_{nullptr}; // owned; set once
    const RecordField* classTypeField_ = nullptr;
    size_t instanceBytes_ = 0;
    std::function<std::unique_ptr<Record>()> create_;
    std::function<std::shared_ptr<Record>()> createShared_;
    std::function<std::unique_ptr<Record>(const Record&)> copy_;
    std::function<std::shared_ptr<Record>(const Record&)> copyShared_;
    std::function<void(Record&, Record&&)> assign_;
};

class RecordRegistry {
public:
    static RecordRegistry& Instance();

    // Only registered classes; null for any other name.
    const RecordClass* Find(std::string_view name) const;
    std::vector<const RecordClass*> All() const;
    // A new record of the named class; null when unknown or abstract.
    std::unique_ptr<Record> Create(std::string_view name) const;

    // Called once per class, from RecordClassOf.
    RecordClass& Add(std::unique_ptr<RecordClass> type);

private:
    std::vector<std::unique_ptr<RecordClass>> classes_;
    std::map<std::string, RecordClass*, std::less<>> byName_;
};

// ---------------------------------------------------------------------------
// Field kinds. Each supported C++ type has a JsonField<T> with Read (strict or
// lenient, per the context), Merge (top-level value of a partial edit), Write
// and Rebind.

namespace detail {
bool ReadRecordObject(const RecordClass& type, const Json& json, Record& record, JsonReadContext& context);
// The quick reader's ReadRecordObject: false when it gives up (see JsonScanner.h).
bool ScanRecordObject(const RecordClass& type, JsonScanner& scanner, Record& record);
bool ScanVector3(JsonScanner& scanner, Vector3& out);
bool ScanColor(JsonScanner& scanner, Color& out);
void WriteRecordObject(const Record& record, std::string& out);
void WriteJsonString(std::string_view text, std::string& out);
void WriteFloat(float value, std::string& out);
void WriteDouble(double value, std::string& out);
void WriteInt(long long value, std::string& out);
// The text a merge parses a plain value from: strings as they are, numbers as
// decimal text, "True"/"False"; none for null, arrays and objects.
bool MergeText(const Json& json, std::string& text);
bool ReadIntValue(const Json& json, long long min, long long max, long long& out, JsonReadContext& context);
bool ParseIntText(const std::string& text, long long min, long long max, long long& out, JsonReadContext& context);
bool ReadFloatValue(const Json& json, float& out, JsonReadContext& context);
bool ParseFloatText(const std::string& text, float& out, JsonReadContext& context);
bool ReadDoubleValue(const Json& json, double& out, JsonReadContext& context);
bool ParseDoubleText(const std::string& text, double& out, JsonReadContext& context);
bool ReadBoolValue(const Json& json, bool& out, JsonReadContext& context);
bool ParseBoolText(const std::string& text, bool& out, JsonReadContext& context);
bool ReadStringValue(const Json& json, std::string& out, JsonReadContext& context);
bool ReadVector3Value(const Json& json, Vector3& out, JsonReadContext& context);
bool ReadColorValue(const Json& json, Color& out, JsonReadContext& context);
void WriteVector3(const Vector3& value, std::string& out);
void WriteColor(const Color& value, std::string& out);
bool Unsupported(const Json& json, const char* expected, JsonReadContext& context);
} // namespace detail

namespace detail {
// What a field's value holds outside itself, estimated (see RecordClass::Bytes).
template <class F>
size_t HeapBytes(const F&) {
    return 0; // flags, numbers, enumerations, vectors and colours
}
inline size_t HeapBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }
template <class R>
requires std::is_base_of_v<Record, R> size_t HeapBytes(const R& r) { return r.GetRecordClass().HeapBytes(r); }
template <class R>
size_t HeapBytes(const std::shared_ptr<R>& p) {
    return p ? p->GetRecordClass().Bytes(*p) + 2 * sizeof(void*) : 0; // and the shared count
}
template <class E>
size_t HeapBytes(const std::vector<E>& v) {
    size_t n = v.capacity() * sizeof(E);
    for (const E& e : v) n += HeapBytes(e);
    return n;
}
// Whether a value of the type may hold anything outside itself: fields of
// other types get no heapBytes, so counting a record skips them.
template <class F>
struct MayHoldHeap : std::bool_constant<std::is_base_of_v<Record, F>> {};
template <>
struct MayHoldHeap<std::string> : std::true_type {};
template <class R>
struct MayHoldHeap<std::shared_ptr<R>> : std::true_type {};
template <class E>
struct MayHoldHeap<std::vector<E>> : std::true_type {};

template <class F>
constexpr DirectKind DirectKindOf() {
    if constexpr (std::is_same_v<F, bool>)
        return DirectKind::Bool;
    else if constexpr (std::is_same_v<F, int>)
        return DirectKind::Int;
    else if constexpr (std::is_same_v<F, float>)
        return DirectKind::Float;
    else if constexpr (std::is_same_v<F, double>)
        return DirectKind::Double;
    else if constexpr (std::is_same_v<F, std::string>)
        return DirectKind::String;
    else if constexpr (std::is_base_of_v<Record, F>)
        return DirectKind::Value;
    else
        return DirectKind::None;
}
} // namespace detail

template <class T, class = void>
struct JsonField; // no JsonField for this type: the field type is not supported

// Scalars: strict values; merges parse the value's text.
template <>
struct JsonField<bool> {
    static constexpr FieldType type = FieldType::Bool;
    static bool Read(const Json& j, bool& v, JsonReadContext& c) { return detail::ReadBoolValue(j, v, c); }
    static bool Merge(const Json& j, bool& v, JsonReadContext& c) {
        std::string text;
        if (!detail::MergeText(j, text)) return true;
        return detail::ParseBoolText(text, v, c);
    }
    static bool Scan(JsonScanner& s, bool& v) { return s.ReadBool(v); }
    static void Write(bool v, std::string& out) { out += v ? "true" : "false"; }
    static void Rebind(bool&, CloneContext&) {}
};

template <>
struct JsonField<int> {
    static constexpr FieldType type = FieldType::Int;
    static bool Read(const Json& j, int& v, JsonReadContext& c) {
        long long n;
        if (!detail::ReadIntValue(j, INT32_MIN, INT32_MAX, n, c)) return false;
        v = static_cast<int>(n);
        return true;
    }
    static bool Merge(const Json& j, int& v, JsonReadContext& c) {
        std::string text;
        if (!detail::MergeText(j, text)) return true;
        long long n;
        if (!detail::ParseIntText(text, INT32_MIN, INT32_MAX, n, c)) return false;
        v = static_cast<int>(n);
        return true;
    }
    static bool Scan(JsonScanner& s, int& v) {
        long long n;
        if (!s.ReadInt(INT32_MIN, INT32_MAX, n)) return false;
        v = static_cast<int>(n);
        return true;
    }
    static void Write(int v, std::string& out) { detail::WriteInt(v, out); }
    static void Rebind(int&, CloneContext&) {}
};

template <>
struct JsonField<float> {
    static constexpr FieldType type = FieldType::Float;
    static bool Read(const Json& j, float& v, JsonReadContext& c) { return detail::ReadFloatValue(j, v, c); }
    static bool Merge(const Json& j, float& v, JsonReadContext& c) {
        std::string text;
        if (!detail::MergeText(j, text)) return true;
        return detail::ParseFloatText(text, v, c);
    }
    static bool Scan(JsonScanner& s, float& v) { return s.ReadFloat(v); }
    static void Write(float v, std::string& out) { detail::WriteFloat(v, out); }
    static void Rebind(float&, CloneContext&) {}
};

template <>
struct JsonField<double> {
    static constexpr FieldType type = FieldType::Double;
    static bool Read(const Json& j, double& v, JsonReadContext& c) { return detail::ReadDoubleValue(j, v, c); }
    static bool Merge(const Json& j, double& v, JsonReadContext& c) {
        std::string text;
        if (!detail::MergeText(j, text)) return true;
        return detail::ParseDoubleText(text, v, c);
    }
    static bool Scan(JsonScanner& s, double& v) { return s.ReadDouble(v); }
    static void Write(double v, std::string& out) { detail::WriteDouble(v, out); }
    static void Rebind(double&, CloneContext&) {}
};

template <>
struct JsonField<std::string> {
    static constexpr FieldType type = FieldType::String;
    static bool Read(const Json& j, std::string& v, JsonReadContext& c) { return detail::ReadStringValue(j, v, c); }
    static bool Merge(const Json& j, std::string& v, JsonReadContext&) {
        std::string text;
        if (detail::MergeText(j, text)) v = std::move(text);
        return true;
    }
    static bool Scan(JsonScanner& s, std::string& v) {
        if (s.ConsumeNull()) {
            v.clear();
            return true;
        }
        return s.ReadString(v);
    }
    static void Write(const std::string& v, std::string& out) { detail::WriteJsonString(v, out); }
    static void Rebind(std::string&, CloneContext&) {}
};

// Enums travel as their integer value.
template <class E>
struct JsonField<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static constexpr FieldType type = FieldType::Enum;
    static_assert(sizeof(U) <= 4, "enums travel as 32-bit integers");
    static constexpr long long kMin = std::numeric_limits<U>::min();
    static constexpr long long kMax = std::numeric_limits<U>::max();
    static bool Read(const Json& j, E& v, JsonReadContext& c) {
        long long n;
        if (!detail::ReadIntValue(j, kMin, kMax, n, c)) return false;
        v = static_cast<E>(n);
        return true;
    }
    static bool Merge(const Json& j, E& v, JsonReadContext& c) {
        std::string text;
        if (!detail::MergeText(j, text)) return true;
        long long n;
        if (!detail::ParseIntText(text, kMin, kMax, n, c)) return false;
        v = static_cast<E>(n);
        return true;
    }
    static bool Scan(JsonScanner& s, E& v) {
        long long n;
        if (!s.ReadInt(kMin, kMax, n)) return false;
        v = static_cast<E>(n);
        return true;
    }
    static void Write(E v, std::string& out) { detail::WriteInt(static_cast<long long>(v), out); }
    static void Rebind(E&, CloneContext&) {}
};

// Structured values: merges replace them with a value read from the object.
template <class T, class Impl>
struct JsonStructuredMerge {
    static bool Merge(const Json& j, T& v, JsonReadContext& c) {
        if (j.is_null() || j.is_array()) return true;
        if (!j.is_object()) return detail::Unsupported(j, "an object", c);
        T fresh{};
        JsonReadMode mode = c.mode;
        c.mode = JsonReadMode::Strict;
        bool ok = Impl::Read(j, fresh, c);
        c.mode = mode;
        if (ok) v = std::move(fresh);
        return ok;
    }
};

// {"x":..,"y":..,"z":..}
template <>
struct JsonField<Vector3> : JsonStructuredMerge<Vector3, JsonField<Vector3>> {
    static constexpr FieldType type = FieldType::Vector3;
    static bool Read(const Json& j, Vector3& v, JsonReadContext& c) { return detail::ReadVector3Value(j, v, c); }
    static bool Scan(JsonScanner& s, Vector3& v) { return detail::ScanVector3(s, v); }
    static void Write(const Vector3& v, std::string& out) { detail::WriteVector3(v, out); }
    static void Rebind(Vector3&, CloneContext&) {}
};

// {"r":..,"g":..,"b":..,"a":..}
template <>
struct JsonField<Color> : JsonStructuredMerge<Color, JsonField<Color>> {
    static constexpr FieldType type = FieldType::Color;
    static bool Read(const Json& j, Color& v, JsonReadContext& c) { return detail::ReadColorValue(j, v, c); }
    static bool Scan(JsonScanner& s, Color& v) { return detail::ScanColor(s, v); }
    static void Write(const Color& v, std::string& out) { detail::WriteColor(v, out); }
    static void Rebind(Color&, CloneContext&) {}
};

// A record held by value. null empties it (its defaults).
template <class R>
struct JsonField<R, std::enable_if_t<std::is_base_of_v<Record, R>>> : JsonStructuredMerge<R, JsonField<R>> {
    static constexpr FieldType type = FieldType::Record;
    static bool Read(const Json& j, R& v, JsonReadContext& c) {
        if (j.is_null()) {
            v = R{};
            return true;
        }
        return detail::ReadRecordObject(R::StaticRecordClass(), j, v, c);
    }
    static bool Scan(JsonScanner& s, R& v) {
        if (s.ConsumeNull()) {
            v = R{};
            return true;
        }
        return detail::ScanRecordObject(R::StaticRecordClass(), s, v);
    }
    static void Write(const R& v, std::string& out) { detail::WriteRecordObject(v, out); }
    static void Rebind(R& v, CloneContext& c) { v.GetRecordClass().Rebind(v, c); }
};

// A shared reference to a record; null is no record. Reading makes a new record
// of the declared class.
template <class R>
struct JsonField<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Record, R>>>
    : JsonStructuredMerge<std::shared_ptr<R>, JsonField<std::shared_ptr<R>>> {
    static constexpr FieldType type = FieldType::Reference;
    static bool Read(const Json& j, std::shared_ptr<R>& v, JsonReadContext& c) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if constexpr (std::is_abstract_v<R>) {
            return c.Fail("cannot make a record of the abstract class " + R::StaticRecordClass().name());
        } else {
            auto fresh = std::make_shared<R>();
            R::StaticRecordClass().StampClassType(*fresh);
            if (!detail::ReadRecordObject(R::StaticRecordClass(), j, *fresh, c)) return false;
            v = std::move(fresh);
            return true;
        }
    }
    static bool Scan(JsonScanner& s, std::shared_ptr<R>& v) {
        if (s.ConsumeNull()) {
            v.reset();
            return true;
        }
        if constexpr (std::is_abstract_v<R>) {
            return false;
        } else {
            auto fresh = std::make_shared<R>();
            R::StaticRecordClass().StampClassType(*fresh);
            if (!detail::ScanRecordObject(R::StaticRecordClass(), s, *fresh)) return false;
            v = std::move(fresh);
            return true;
        }
    }
    static void Write(const std::shared_ptr<R>& v, std::string& out) {
        if (!v)
            out += "null";
        else
            detail::WriteRecordObject(*v, out);
    }
    static void Rebind(std::shared_ptr<R>& v, CloneContext& c) {
        if (v) v = std::static_pointer_cast<R>(c.CopyOf(std::static_pointer_cast<Record>(v)));
    }
};

// Lists of any supported type; null empties the list.
template <class E>
struct JsonField<std::vector<E>, void> {
    static constexpr FieldType type = FieldType::List;
    static bool Read(const Json& j, std::vector<E>& v, JsonReadContext& c) {
        if (j.is_null()) {
            v.clear();
            return true;
        }
        if (!j.is_array()) return detail::Unsupported(j, "an array", c);
        std::vector<E> fresh(j.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            if constexpr (std::is_base_of_v<Record, E>) E::StaticRecordClass().StampClassType(fresh[i]);
            if (!JsonField<E>::Read(j[i], fresh[i], c)) {
                c.PrependIndex(i);
                return false;
            }
        }
        v = std::move(fresh);
        return true;
    }
    static bool Merge(const Json& j, std::vector<E>& v, JsonReadContext& c) {
        if (j.is_null()) return true;
        JsonReadMode mode = c.mode;
        c.mode = JsonReadMode::Strict;
        std::vector<E> fresh;
        bool ok = Read(j, fresh, c);
        c.mode = mode;
        if (ok) v = std::move(fresh);
        return ok;
    }
    static bool Scan(JsonScanner& s, std::vector<E>& v) {
        if (s.ConsumeNull()) {
            v.clear();
            return true;
        }
        if (!s.Consume('[') || !s.Enter()) return false;
        std::vector<E> fresh;
        if (!s.Consume(']')) {
            do {
                E& element = fresh.emplace_back();
                if constexpr (std::is_base_of_v<Record, E>) E::StaticRecordClass().StampClassType(element);
                if (!JsonField<E>::Scan(s, element)) return false;
            } while (s.Consume(','));
            if (!s.Consume(']')) return false;
        }
        s.Leave();
        v = std::move(fresh);
        return true;
    }
    static void Write(const std::vector<E>& v, std::string& out) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            JsonField<E>::Write(v[i], out);
        }
        out += ']';
    }
    static void Rebind(std::vector<E>& v, CloneContext& c) {
        for (auto& e : v) JsonField<E>::Rebind(e, c);
    }
};

// ---------------------------------------------------------------------------

template <class T>
class RecordFields {
public:
    explicit RecordFields(std::vector<RecordField>& fields) : fields_(fields) {}

    // A public member.
    template <class C, class F>
    RecordFields& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        using J = JsonField<F>;
        RecordField f = Make(std::move(name), J::type);
        f.read = [member](Record& r, const Json& j, JsonReadContext& c) { return J::Read(j, Get(r).*member, c); };
        f.scan = [member](Record& r, JsonScanner& s) { return J::Scan(s, Get(r).*member); };
        f.merge = [member](Record& r, const Json& j, JsonReadContext& c) { return J::Merge(j, Get(r).*member, c); };
        f.write = [member](const Record& r, std::string& out) { J::Write(Get(r).*member, out); };
        f.rebind = [member](Record& r, CloneContext& c) { J::Rebind(Get(r).*member, c); };
        f.direct = detail::DirectKindOf<F>();
        if (f.direct != DirectKind::None) {
            if constexpr (std::is_base_of_v<Record, F>) {
                f.valueClass = &F::StaticRecordClass();
                f.address = [member](Record& r) -> void* { return static_cast<Record*>(&(Get(r).*member)); };
            } else {
                f.address = [member](Record& r) -> void* { return &(Get(r).*member); };
            }
        }
        if constexpr (detail::MayHoldHeap<F>::value) {
            // A record held by value is of its own class: when that class keeps
            // nothing outside itself (a vector's numbers), neither does the field.
            bool mayHold = true;
            if constexpr (std::is_base_of_v<Record, F>) mayHold = F::StaticRecordClass().MayHoldHeap();
            if (mayHold) f.heapBytes = [member](const Record& r) { return detail::HeapBytes(Get(r).*member); };
        }
        fields_.push_back(std::move(f));
        return *this;
    }

    // A property with a getter and a setter (read, changed, written back).
    template <class G, class S>
    RecordFields& Property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        using F = std::remove_cvref_t<G>;
        static_assert(std::is_same_v<F, std::remove_cvref_t<S>>, "getter and setter disagree on the type");
        using J = JsonField<F>;
        RecordField f = Make(std::move(name), J::type);
        // No quick read: the tree reader runs setters in key order, the text may not.
        f.read = [getter, setter](Record& r, const Json& j, JsonReadContext& c) {
            F value = (Get(r).*getter)();
            if (!J::Read(j, value, c)) return false;
            (Get(r).*setter)(std::move(value));
            return true;
        };
        f.merge = [getter, setter](Record& r, const Json& j, JsonReadContext& c) {
            F value = (Get(r).*getter)();
            if (!J::Merge(j, value, c)) return false;
            (Get(r).*setter)(std::move(value));
            return true;
        };
        f.write = [getter](const Record& r, std::string& out) { J::Write((Get(r).*getter)(), out); };
        f.rebind = [getter, setter](Record& r, CloneContext& c) {
            F value = (Get(r).*getter)();
            J::Rebind(value, c);
            (Get(r).*setter)(std::move(value));
        };
        if constexpr (detail::MayHoldHeap<F>::value)
            f.heapBytes = [getter](const Record& r) { return detail::HeapBytes((Get(r).*getter)()); };
        fields_.push_back(std::move(f));
        return *this;
    }

    // A text field that holds the record's class name ("ClassType"): records
    // made by the readers, the registry or a copy carry their class's name, and
    // the writer writes the class's name when it is empty. A key in the text
    // still overwrites it.
    template <class C>
    RecordFields& ClassType(std::string name, std::string C::*member) {
        Field(std::move(name), member);
        RecordField& f = fields_.back();
        f.classType = true;
        f.getText = [member](const Record& r) -> const std::string& { return Get(r).*member; };
        f.setText = [member](Record& r, std::string text) { Get(r).*member = std::move(text); };
        f.write = [member](const Record& r, std::string& out) {
            const std::string& text = Get(r).*member;
            detail::WriteJsonString(text.empty() ? r.GetRecordClass().name() : text, out);
        };
        return *this;
    }

private:
    static T& Get(Record& r) { return static_cast<T&>(r); }
    static const T& Get(const Record& r) { return static_cast<const T&>(r); }
    static RecordField Make(std::string name, FieldType type) {
        RecordField f;
        f.quotedKey.reserve(name.size() + 3);
        f.quotedKey += '"';
        f.quotedKey += name;
        f.quotedKey += "\":";
        f.commaKey = ',' + f.quotedKey;
        f.name = std::move(name);
        f.type = type;
        return f;
    }

    std::vector<RecordField>& fields_;
};

namespace detail {

template <class T>
const RecordClass& RecordClassOf(const char* name) {
    static const RecordClass& type = [name]() -> const RecordClass& {
        using Base = typename T::RecordSuper;
        const RecordClass* base = nullptr;
        if constexpr (!std::is_same_v<Base, Record>) base = &Base::StaticRecordClass();
        auto created = std::make_unique<RecordClass>(name, base);
        if (base) created->mutableFields() = base->fields();
        if constexpr (requires { static_cast<void (*)(RecordFields<T>&)>(&T::Fields); }) {
            RecordFields<T> fields(created->mutableFields());
            T::Fields(fields);
        }
        std::function<std::unique_ptr<Record>()> create;
        if constexpr (!std::is_abstract_v<T>) create = [] { return std::unique_ptr<Record>(std::make_unique<T>()); };
        std::function<std::unique_ptr<Record>(const Record&)> copy;
        std::function<std::shared_ptr<Record>(const Record&)> copyShared;
        std::function<void(Record&, Record &&)> assign;
        if constexpr (!std::is_abstract_v<T>) {
            copy = [](const Record& r) {
                return std::unique_ptr<Record>(std::make_unique<T>(static_cast<const T&>(r)));
            };
            copyShared = [](const Record& r) {
                return std::shared_ptr<Record>(std::make_shared<T>(static_cast<const T&>(r)));
            };
            assign = [](Record& dst, Record&& src) { static_cast<T&>(dst) = std::move(static_cast<T&>(src)); };
        }
        created->SetFunctions(std::move(create), std::move(copy), std::move(copyShared), std::move(assign));
        if constexpr (!std::is_abstract_v<T>)
            created->SetCreateShared([] { return std::shared_ptr<Record>(std::make_shared<T>()); });
        created->SetInstanceBytes(sizeof(T));
        created->Finish();
        return RecordRegistry::Instance().Add(std::move(created));
    }();
    return type;
}

} // namespace detail
} // namespace engine

// In the body of every record class, with its direct base (engine::Record for
// a root). Leaves the access at public.
#define VQ_RECORD(Class, Base)                                                                                         \
public:                                                                                                                \
    using RecordSuper = Base;                                                                                          \
    static const ::engine::RecordClass& StaticRecordClass() { return ::engine::detail::RecordClassOf<Class>(#Class); } \
    const ::engine::RecordClass& GetRecordClass() const override { return StaticRecordClass(); }                       \
                                                                                                                       \
private:                                                                                                               \
    inline static const bool vqRecordRegistered_ = (StaticRecordClass(), true);                                        \
                                                                                                                       \
public:
