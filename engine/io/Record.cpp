/*
 * Describes record classes by their field tables and uses those tables to create, clone, read and
 * write records. JSON is read in two ways: the tree readers fill a JsonReadContext with an error
 * and its path, while the scan functions read straight from the text and just return false when
 * they give up. Finish prepares a class for both, building the name index and the guesses about
 * key order that ScanRecordObject uses. The writers append compact text in field order, the form
 * the scanner matches fastest. The registry owns the classes and finds them by name.
 */
#include "engine/io/Record.h"

#include <charconv>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/io/TextCodec.h"
#include "engine/math/NumberFormat.h"

namespace engine {

const char* FieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Bool:
        return "bool";
    case FieldType::Int:
        return "int";
    case FieldType::Float:
        return "float";
    case FieldType::Double:
        return "double";
    case FieldType::String:
        return "string";
    case FieldType::Enum:
        return "enum";
    case FieldType::Vector3:
        return "Vector3";
    case FieldType::Color:
        return "Color";
    case FieldType::Record:
        return "record";
    case FieldType::List:
        return "list";
    case FieldType::Reference:
        return "reference";
    }
    return "?";
}

// ---- context ----

void JsonReadContext::PrependKey(std::string_view key) {
    // The path grows from the inside out as readers return from a failure. A bad "x" in element 2
    // of "points" goes from "x" to "[2].x" to "points[2].x"; no dot goes before a bracket.
    if (path.empty() || path.front() == '[')
        path.insert(0, key);
    else
        path.insert(0, std::string(key) + ".");
}

void JsonReadContext::PrependIndex(size_t index) {
    std::string step = "[" + std::to_string(index) + "]";
    // A dot is needed only before a key: an index before another index gives "[1][0]".
    if (!path.empty() && path.front() != '[') step += '.';
    path.insert(0, step);
}

std::string JsonReadContext::Message() const {
    if (path.empty()) return error;
    return error + " (at \"" + path + "\")";
}

// Maps each original to one copy within this context, so two references to the same record still
// share one record after cloning. Null stays null.
std::shared_ptr<Record> CloneContext::CopyOf(const std::shared_ptr<Record>& original) {
    if (!original) return nullptr;
    auto found = copies.find(original.get());
    if (found != copies.end()) return found->second;
    const RecordClass& type = original->GetRecordClass();
    std::shared_ptr<Record> copy = type.CopyShallowShared(*original);
    copies.emplace(original.get(), copy); // before the fields, so cycles end here
    type.Rebind(*copy, *this);
    return copy;
}

// ---- classes ----

bool RecordClass::IsA(const RecordClass& other) const {
    // Walks up the base chain, starting with the class itself, so a class is its own kind. Classes
    // are compared by address, not by name.
    for (const RecordClass* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

// Uses the index that Finish builds, so it finds only fields that were there at that time. The
// pointer leads into the class's own field list.
const RecordField* RecordClass::FindField(std::string_view name) const {
    auto found = index_.find(name);
    return found == index_.end() ? nullptr : &fields_[found->second];
}

std::unique_ptr<Record> RecordClass::Create() const {
    // A class without a create function gives null, which callers must expect.
    if (!create_) return nullptr;
    std::unique_ptr<Record> record = create_();
    StampClassType(*record);
    return record;
}

std::shared_ptr<Record> RecordClass::CreateShared() const {
    if (!createShared_) return nullptr;
    std::shared_ptr<Record> record = createShared_();
    StampClassType(*record);
    return record;
}

// Only these three kinds can lead to other records; the shallow copy is enough for the rest. The
// function is called unchecked, so fields of these kinds must have one.
void RecordClass::Rebind(Record& record, CloneContext& context) const {
    for (const RecordField& field : fields_)
        if (field.type == FieldType::Reference || field.type == FieldType::Record || field.type == FieldType::List)
            field.rebind(record, context);
}

// Writes the class's own name into the record's class type field, if the class has one, so a new
// record carries its type from the start.
void RecordClass::StampClassType(Record& record) const {
    if (classTypeField_) classTypeField_->setText(record, name_);
}

void RecordClass::SetFunctions(std::function<std::unique_ptr<Record>()> create,
                               std::function<std::unique_ptr<Record>(const Record&)> copy,
                               std::function<std::shared_ptr<Record>(const Record&)> copyShared,
                               std::function<void(Record&, Record&&)> assign) {
    create_ = std::move(create);
    copy_ = std::move(copy);
    copyShared_ = std::move(copyShared);
    assign_ = std::move(assign);
}

// Must run after the last field is added: the index, the guesses and classTypeField_ all refer to
// positions in fields_, and a later addition could move the fields. With several class type
// fields, the last one counts.
void RecordClass::Finish() {
    index_.clear();
    heapFields_.clear();
    // Slot i guesses the key after field i; the last slot, the first key.
    keyAfter_ = std::make_unique<std::atomic<size_t>[]>(fields_.size() + 1);
    // With three fields the slots hold 1, 2, 3 and 0, where 3 equals the count and means no guess.
    // Relaxed order is enough, since a guess is checked against the text before it is used.
    for (size_t i = 0; i < fields_.size(); ++i) keyAfter_[i].store(i + 1, std::memory_order_relaxed);
    keyAfter_[fields_.size()].store(0, std::memory_order_relaxed);
    classTypeField_ = nullptr;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].heapBytes) heapFields_.push_back(i);
        // emplace keeps the earlier entry, so the name keeps finding the first field; the second
        // stays in the list and is still written.
        if (!index_.emplace(fields_[i].name, i).second)
            Debug::LogError("Record class " + name_ + " lists the field \"" + fields_[i].name + "\" twice");
        if (fields_[i].classType) classTypeField_ = &fields_[i];
    }
}

// Measures each member's distance from the start of a live record, so later reads can store values
// without calling the field's functions. An offset of -1 marks a field without an address
// function.
const RecordClass::DirectLayout& RecordClass::MeasureLayout(Record& record) const {
    auto fresh = std::make_unique<DirectLayout>();
    const char* base = reinterpret_cast<const char*>(&record);
    bool floats = !fields_.empty();
    fresh->offsets.resize(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
        fresh->offsets[i] =
            fields_[i].address ? static_cast<int32_t>(static_cast<const char*>(fields_[i].address(record)) - base) : -1;
        floats = floats && fields_[i].direct == DirectKind::Float && fresh->offsets[i] >= 0;
    }
    // Filled only when every field is a float with a known place. The first key has no comma
    // before it and the others include theirs, so the whole record can be matched as one run of
    // text.
    if (floats)
        for (size_t i = 0; i < fields_.size(); ++i)
            fresh->floats.push_back({i ? fields_[i].commaKey : fields_[i].quotedKey, fresh->offsets[i]});
    // Readers on two threads may both measure; the first to publish wins.
    const DirectLayout* published = nullptr;
    // On success the class keeps the layout, hence the release. On failure the exchange puts the
    // winner's pointer in `published`, and this thread's layout is freed on return. The release
    // order makes the contents visible to threads that acquire the pointer.
    if (layout_.compare_exchange_strong(published, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
    return *published;
}

RecordRegistry& RecordRegistry::Instance() {
    // Built on first call, so classes that register during static initialization find it ready
    // whatever the order of the source files.
    static RecordRegistry registry;
    return registry;
}

const RecordClass* RecordRegistry::Find(std::string_view name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

// In order of registration, including classes that lost their name to an earlier one and that Find
// cannot return.
std::vector<const RecordClass*> RecordRegistry::All() const {
    std::vector<const RecordClass*> all;
    for (const auto& c : classes_) all.push_back(c.get());
    return all;
}

std::unique_ptr<Record> RecordRegistry::Create(std::string_view name) const {
    const RecordClass* type = Find(name);
    return type ? type->Create() : nullptr;
}

RecordClass& RecordRegistry::Add(std::unique_ptr<RecordClass> type) {
    // The reference is taken before the move and stays valid, because only the owning pointer
    // moves. A class with a name already taken is kept too, so its reference holds as well.
    RecordClass& added = *type;
    if (!byName_.emplace(added.name(), &added).second)
        Debug::LogError("Two record classes are named " + added.name() + "; the first keeps the name");
    classes_.push_back(std::move(type));
    return added;
}

// ---- field kinds ----

namespace detail {
namespace {

const char* KindText(const Json& j) {
    // Tested before is_number, which is true for fractions as well.
    if (j.is_number_float()) return "a number with a fraction";
    if (j.is_number()) return "a whole number";
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a flag";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "a value";
    }
}

// Escapes text for an error message, so that quotes and control characters in it stay readable.
std::string Quoted(const std::string& text) {
    std::string out;
    WriteJsonString(text, out);
    return out;
}

// Writes straight into the slots and leaves those of absent keys alone. A failure can come after
// some slots were written, so callers pass the parts of a copy.
bool ReadComponents(const Json& j, const char* typeName, std::initializer_list<std::pair<const char*, float*>> parts,
                    JsonReadContext& c) {
    if (!j.is_object()) return Unsupported(j, "an object", c);
    for (const auto& [key, value] : j.items()) {
        float* slot = nullptr;
        for (const auto& [name, target] : parts)
            if (key == name) slot = target;
        if (!slot) {
            if (c.mode == JsonReadMode::Lenient) continue;
            c.Fail("unknown key " + Quoted(key) + " for " + typeName);
            c.PrependKey(key);
            return false;
        }
        if (!ReadFloatValue(value, *slot, c)) {
            c.PrependKey(key);
            return false;
        }
    }
    return true;
}

} // namespace

// Hands on Fail's result, so a reader can report the mismatch and return in one statement.
bool Unsupported(const Json& json, const char* expected, JsonReadContext& context) {
    return context.Fail(std::string("expected ") + expected + ", got " + KindText(json));
}

// Fills the record from the keys present; fields without a key keep the values they had. A failure
// stops at once, and fields read before it stay changed.
bool ReadRecordObject(const RecordClass& type, const Json& json, Record& record, JsonReadContext& context) {
    if (!json.is_object()) return Unsupported(json, ("an object for " + type.name()).c_str(), context);
    // Bounds the recursion through nested records: depths 0 to 199 pass, so the 201st level is
    // refused. ScanRecordObject uses the same limit.
    if (context.depth >= 200) return context.Fail("records nested too deeply");
    ++context.depth;
    for (const auto& [key, value] : json.get_ref<const Json::object_t&>()) {
        const RecordField* field = type.FindField(key);
        if (!field) {
            if (context.mode == JsonReadMode::Lenient) continue;
            // Every way out after the increment restores the depth. The key is added after the
            // nested read has returned, so outer names land in front of inner ones.
            --context.depth;
            context.Fail("unknown key " + Quoted(key) + " for " + type.name());
            context.PrependKey(key);
            return false;
        }
        if (!field->read(record, value, context)) {
            --context.depth;
            context.PrependKey(key);
            return false;
        }
    }
    --context.depth;
    return true;
}

namespace {

// One field's value at the cursor: in place where the class knows the
// member's place, else through its scan function.
bool ScanField(const RecordField& field, int32_t offset, JsonScanner& scanner, Record& record) {
    // The offset was measured from the Record base, so it is added to the same base here. A
    // negative offset leaves the work to the field's scan function.
    if (offset >= 0) {
        char* at = reinterpret_cast<char*>(&record) + offset;
        switch (field.direct) {
        case DirectKind::None:
            break;
        case DirectKind::Bool:
            return JsonField<bool>::Scan(scanner, *reinterpret_cast<bool*>(at));
        case DirectKind::Int:
            return JsonField<int>::Scan(scanner, *reinterpret_cast<int*>(at));
        case DirectKind::Float:
            return JsonField<float>::Scan(scanner, *reinterpret_cast<float*>(at));
        case DirectKind::Double:
            return JsonField<double>::Scan(scanner, *reinterpret_cast<double*>(at));
        case DirectKind::String:
            return JsonField<std::string>::Scan(scanner, *reinterpret_cast<std::string*>(at));
        case DirectKind::Value:
            // A null sets the held record's defaults, which takes its type.
            if (!scanner.Peek('n')) return ScanRecordObject(*field.valueClass, scanner, *reinterpret_cast<Record*>(at));
            break;
        }
    }
    // A field without a scan function makes the whole quick read give up.
    return field.scan && field.scan(record, scanner);
}

} // namespace

// Reads one object into the record without a tree. False may leave the cursor anywhere, the depths
// raised and some fields set, so the scan cannot go on from there; fields whose keys are absent
// keep their values.
bool ScanRecordObject(const RecordClass& type, JsonScanner& scanner, Record& record) {
    if (!scanner.Consume('{') || scanner.recordDepth >= 200 || !scanner.Enter()) return false;
    const RecordClass::DirectLayout& layout = type.Layout(record);
    const int32_t* offsets = layout.offsets.data();
    if (!layout.floats.empty()) {
        // Small records of floats are most of a written plan's values; any
        // other text is read again below from the same place.
        const char* start = scanner.position();
        // This path needs no recordDepth, as floats hold no records, but it must undo the Enter
        // above. If it gives up, floats it has already set are read again below from the same
        // text.
        if (scanner.ReadWrittenFloats(layout.floats.data(), layout.floats.size(), reinterpret_cast<char*>(&record))) {
            scanner.Leave();
            return true;
        }
        scanner.Rewind(start);
    }
    ++scanner.recordDepth;
    // Fields seen, to refuse duplicate keys; other keys (lenient reads) by name.
    const size_t count = type.fields().size();
    // One bit per field: four words cover 256 fields without an allocation. A class of 300 fields
    // takes (300 + 63) / 64 = 5 words from the vector.
    uint64_t seenSmall[4] = {0, 0, 0, 0};
    std::vector<uint64_t> seenLarge;
    uint64_t* seen = seenSmall;
    if (count > 256) {
        seenLarge.assign((count + 63) / 64, 0);
        seen = seenLarge.data();
    }
    std::vector<std::string> otherKeys;
    std::string scratch;
    const std::vector<RecordField>& fields = type.fields();
    // Written records list their keys in field order and unescaped, and the
    // records of one text mostly list them in one order: try the key that
    // followed the previous one last time, as written, first.
    size_t previous = count; // before the first key
    size_t next = type.KeyAfter(previous);
    if (!scanner.Consume('}')) {
        for (bool first = true;; first = false) {
            // Tries the cheapest match first: comma and guessed key in one comparison, then the
            // comma alone followed by the guessed key, then any key through ReadKey.
            size_t index = next;
            // Written records hold no space before a key or its comma: one
            // spaced is found the longer way.
            if (next < count && !first && scanner.ConsumeExact(fields[next].commaKey)) {
                // the guess, right after the comma
            } else if (!first && !scanner.Consume(',')) {
                // No comma means the object should end, which the check after the loop confirms.
                // After a trailing comma the loop still demands a key, so "{\"a\":1,}" is refused.
                break;
            } else if (next >= count ||
                       !(scanner.ConsumeExact(fields[next].quotedKey) || scanner.ConsumeText(fields[next].quotedKey))) {
                std::string_view key;
                if (!scanner.ReadKey(scratch, key)) return false;
                // The guess may still be right when its key was written with escapes or with space
                // before the colon; comparing the name first then saves the lookup.
                const RecordField* field =
                    next < count && fields[next].name == key ? &fields[next] : type.FindField(key);
                if (!field) {
                    // In strict mode an unknown key gives up here, as only the tree reader words
                    // the error. In lenient mode the key is remembered to refuse a repeat, and its
                    // value is checked while being skipped.
                    if (!scanner.lenient() || !JsonScanner::AddKey(otherKeys, key) || !scanner.SkipValue())
                        return false;
                    // previous and next stay as they were, so the same field is guessed after the
                    // unknown key.
                    continue;
                }
                index = static_cast<size_t>(field - fields.data());
                // Learns the order of the text. With fields a, b, c and text in the order a, c, b,
                // the guess after a misses once and becomes c; the next record of the class
                // matches c directly.
                type.SetKeyAfter(previous, index);
            }
            previous = index;
            next = type.KeyAfter(index);
            // Field 70 is bit 6 of word 1. A bit already set means a duplicate key, and the scan
            // gives up before the value is read.
            const uint64_t bit = uint64_t{1} << (index % 64);
            if (seen[index / 64] & bit) return false;
            seen[index / 64] |= bit;
            if (!ScanField(fields[index], offsets[index], scanner, record)) return false;
        }
        if (!scanner.Consume('}')) return false;
    }
    --scanner.recordDepth;
    scanner.Leave();
    return true;
}

namespace {

// The scanning counterpart of ReadComponents: parts may come in any order or be absent, and the
// slots are written directly. Each part's place in the list gives its bit in `seen`.
bool ScanComponents(JsonScanner& scanner, std::initializer_list<std::pair<const char*, float*>> parts) {
    if (!scanner.Consume('{') || !scanner.Enter()) return false;
    unsigned seen = 0;
    std::vector<std::string> otherKeys;
    std::string scratch;
    if (!scanner.Consume('}')) {
        do {
            std::string_view key;
            if (!scanner.ReadKey(scratch, key)) return false;
            float* slot = nullptr;
            unsigned bit = 1;
            for (const auto& [name, target] : parts) {
                if (key == name) {
                    slot = target;
                    break;
                }
                bit <<= 1;
            }
            if (!slot) {
                if (!scanner.lenient() || !JsonScanner::AddKey(otherKeys, key) || !scanner.SkipValue()) return false;
                // In a do-while loop, continue goes to the condition, so the comma after the
                // skipped value is still consumed.
                continue;
            }
            if ((seen & bit) || !scanner.ReadFloat(*slot)) return false;
            seen |= bit;
        } while (scanner.Consume(','));
        if (!scanner.Consume('}')) return false;
    }
    scanner.Leave();
    return true;
}

} // namespace

bool ScanVector3(JsonScanner& scanner, Vector3& out) {
    // Starts from the current value so that absent components keep it, and scans into a copy so
    // that a failed scan leaves `out` whole.
    Vector3 v = out;
    if (!ScanComponents(scanner, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}})) return false;
    out = v;
    return true;
}

bool ScanColor(JsonScanner& scanner, Color& out) {
    Color v = out;
    if (!ScanComponents(scanner, {{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}})) return false;
    out = v;
    return true;
}

// Writes the fields in class order with no spaces, which is what lets ScanRecordObject's first
// guesses and ReadWrittenFloats match the text directly.
void WriteRecordObject(const Record& record, std::string& out) {
    out += '{';
    bool first = true;
    for (const RecordField& field : record.GetRecordClass().fields()) {
        if (!first) out += ',';
        first = false;
        // quotedKey includes the colon, so the value follows at once.
        out += field.quotedKey;
        field.write(record, out);
    }
    out += '}';
}

void WriteJsonString(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string sanitized;
    // Invalid UTF-8 is repaired before quoting. `sanitized` is declared outside this block because
    // `text` becomes a view of it and is read until the end.
    if (!TextCodec::IsValidUtf8(text)) {
        sanitized = TextCodec::SanitizeUtf8(text);
        text = sanitized;
    }
    out += '"';
    for (char ch : text) {
        // Bytes of multibyte characters are negative where char is signed; unconverted, they would
        // pass for control characters below.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void WriteFloat(float value, std::string& out) {
    // JSON has no form for NaN or infinity, so null takes their place.
    if (!std::isfinite(value))
        out += "null";
    else
        out += NumberFormat::ShortestFloat(value);
}

void WriteDouble(double value, std::string& out) {
    if (!std::isfinite(value))
        out += "null";
    else
        out += NumberFormat::ShortestDouble(value);
}

void WriteInt(long long value, std::string& out) {
    // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no terminator,
    // so the text is appended up to the returned end.
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// Turns a single JSON value into the text for a string. Null, arrays and objects return false and
// leave `text` as it was.
bool MergeText(const Json& json, std::string& text) {
    switch (json.type()) {
    case Json::value_t::string:
        text = json.get_ref<const std::string&>();
        return true;
    case Json::value_t::boolean:
        text = json.get<bool>() ? "True" : "False";
        return true;
    case Json::value_t::number_integer:
        text = std::to_string(json.get<long long>());
        return true;
    // Kept apart from the signed case so that numbers above the range of long long keep their
    // digits.
    case Json::value_t::number_unsigned:
        text = std::to_string(json.get<unsigned long long>());
        return true;
    case Json::value_t::number_float:
        text = NumberFormat::ShortestDouble(json.get<double>());
        return true;
    default:
        return false;
    }
}

bool ReadIntValue(const Json& json, long long min, long long max, long long& out, JsonReadContext& context) {
    // Must come before is_number_integer, which is true for unsigned values too: read as long
    // long, 18446744073709551615 would turn into -1.
    if (json.is_number_unsigned()) {
        auto v = json.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(max)) return context.Fail(json.dump() + " is out of range");
        out = static_cast<long long>(v);
        return true;
    }
    if (json.is_number_integer()) {
        auto v = json.get<long long>();
        if (v < min || v > max) return context.Fail(json.dump() + " is out of range");
        out = v;
        return true;
    }
    // The way the number is written decides: 3.0 is parsed as a floating number and refused, even
    // though its value is whole.
    if (json.is_number_float()) return context.Fail(json.dump() + " has a fraction; the field takes whole numbers");
    return Unsupported(json, "a whole number", context);
}

// The whole text must be one number, apart from spaces at either end; tabs are not trimmed. `out`
// is set only on success.
bool ParseIntText(const std::string& text, long long min, long long max, long long& out, JsonReadContext& context) {
    long long v = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    // from_chars accepts a minus but no plus sign, so the plus is stepped over here.
    if (begin < end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // With a max of 255, "300" parses fully and fails the limits, while a number too long for long
    // long fails in from_chars; both get this message. "12a" stops before the end and gets the
    // next one.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && ptr == end && (v < min || v > max)))
        return context.Fail(Quoted(text) + " is out of range");
    if (ec != std::errc() || ptr != end || begin == end) return context.Fail(Quoted(text) + " is not a whole number");
    out = v;
    return true;
}

bool ReadFloatValue(const Json& json, float& out, JsonReadContext& context) {
    if (!json.is_number()) return Unsupported(json, "a number", context);
    double d = json.get<double>();
    auto f = static_cast<float>(d);
    // Rounding to a float is accepted, overflow is not: 1e39 is finite as a double but infinite as
    // a float.
    if (std::isfinite(d) && !std::isfinite(f)) return context.Fail(json.dump() + " is out of range");
    out = f;
    return true;
}

bool ParseFloatText(const std::string& text, float& out, JsonReadContext& context) {
    if (!NumberFormat::ParseFloat(text, out)) return context.Fail(Quoted(text) + " is not a number");
    return true;
}

bool ReadDoubleValue(const Json& json, double& out, JsonReadContext& context) {
    if (!json.is_number()) return Unsupported(json, "a number", context);
    out = json.get<double>();
    return true;
}

bool ParseDoubleText(const std::string& text, double& out, JsonReadContext& context) {
    if (!NumberFormat::ParseDouble(text, out)) return context.Fail(Quoted(text) + " is not a number");
    return true;
}

bool ReadBoolValue(const Json& json, bool& out, JsonReadContext& context) {
    // Takes only JSON true and false; a number or a text such as "True" is refused here.
    if (!json.is_boolean()) return Unsupported(json, "true or false", context);
    out = json.get<bool>();
    return true;
}

bool ParseBoolText(const std::string& text, bool& out, JsonReadContext& context) {
    if (!NumberFormat::ParseBool(text, out)) return context.Fail(Quoted(text) + " is not True or False");
    return true;
}

bool ReadStringValue(const Json& json, std::string& out, JsonReadContext& context) {
    // Null counts as an empty text, not as a mismatch.
    if (json.is_null()) {
        out.clear();
        return true;
    }
    if (!json.is_string()) return Unsupported(json, "a string", context);
    out = json.get_ref<const std::string&>();
    return true;
}

bool ReadVector3Value(const Json& json, Vector3& out, JsonReadContext& context) {
    // Reads into a copy: ReadComponents may fail after setting some parts, and `out` must not end
    // up half changed. Absent components keep their present values.
    Vector3 v = out;
    if (!ReadComponents(json, "Vector3", {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}, context)) return false;
    out = v;
    return true;
}

bool ReadColorValue(const Json& json, Color& out, JsonReadContext& context) {
    Color v = out;
    if (!ReadComponents(json, "Color", {{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}}, context)) return false;
    out = v;
    return true;
}

// Uses the same keys that ReadVector3Value and ScanVector3 look for. A component that is not
// finite comes out as null through WriteFloat.
void WriteVector3(const Vector3& v, std::string& out) {
    out += "{\"x\":";
    WriteFloat(v.x, out);
    out += ",\"y\":";
    WriteFloat(v.y, out);
    out += ",\"z\":";
    WriteFloat(v.z, out);
    out += '}';
}

void WriteColor(const Color& v, std::string& out) {
    out += "{\"r\":";
    WriteFloat(v.r, out);
    out += ",\"g\":";
    WriteFloat(v.g, out);
    out += ",\"b\":";
    WriteFloat(v.b, out);
    out += ",\"a\":";
    WriteFloat(v.a, out);
    out += '}';
}

} // namespace detail
} // namespace engine
