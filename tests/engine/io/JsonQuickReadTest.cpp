// The quick record reader against the tree reader: for every text the quick
// reader either gives up or reads exactly what the tree reads, and the public
// reads (quick first, the tree after a give-up) report the tree's errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"

namespace {

using engine::JsonReadMode;
using engine::JsonRecord;

// The gap between 0 and 7 means that reading "kind":7 as B shows the number itself is taken, not a
// position in the enum. IntLimits also puts -2147483648 here, so a value need not have an
// enumerator.
enum class QuickKind { A = 0, B = 7 };

// Held by value in QuickRec, as a single field and as list elements, so its keys are met one level
// below the top. X also names a field of QuickRec, which the SameKeyElsewhere case relies on.
struct QuickVec : engine::Record {
    float X = 0, Y = 0;
    VQ_RECORD(QuickVec, engine::Record)
    static void Fields(engine::RecordFields<QuickVec>& f) { f.Field("X", &QuickVec::X).Field("Y", &QuickVec::Y); }
};

// A chain through a shared pointer, so a text can nest records to whatever depth a test wants. See
// Nodes for the texts.
struct QuickNode : engine::Record {
    int value = 0;
    std::shared_ptr<QuickNode> next;
    VQ_RECORD(QuickNode, engine::Record)
    static void Fields(engine::RecordFields<QuickNode>& f) {
        f.Field("value", &QuickNode::value).Field("next", &QuickNode::next);
    }
};

// Has a field of each kind the cases exercise: text, whole number, flag, float, double, enum,
// nested record, lists, vector, color and reference. Several cases depend on which names are
// absent here, such as "id", "U" and "Other", so a new field must not take one of them.
struct QuickRec : engine::Record {
    std::string ClassType;
    std::string Text;
    int ID = 0;
    bool Flag = false;
    float X = 0;
    double Weight = 0;
    QuickKind kind = QuickKind::A;
    QuickVec Offset;
    std::vector<int> Levels;
    std::vector<QuickVec> Points;
    std::vector<std::string> Names;
    // The defaults differ by component, so a partial object shows which ones were left alone:
    // {"x":4,"z":6} must give 4, 2, 6.
    engine::Vector3 position{1, 2, 3};
    engine::Color tint{1, 1, 1, 1};
    std::shared_ptr<QuickNode> first;
    VQ_RECORD(QuickRec, engine::Record)
    static void Fields(engine::RecordFields<QuickRec>& f) {
        // The order of this table is the order Write uses and the one the KeyOrders cases call
        // field order. Moving an entry changes what those cases exercise.
        f.ClassType("ClassType", &QuickRec::ClassType)
            .Field("Text", &QuickRec::Text)
            .Field("ID", &QuickRec::ID)
            .Field("Flag", &QuickRec::Flag)
            .Field("X", &QuickRec::X)
            .Field("Weight", &QuickRec::Weight)
            .Field("kind", &QuickRec::kind)
            .Field("Offset", &QuickRec::Offset)
            .Field("Levels", &QuickRec::Levels)
            .Field("Points", &QuickRec::Points)
            .Field("Names", &QuickRec::Names)
            .Field("position", &QuickRec::position)
            .Field("tint", &QuickRec::tint)
            .Field("first", &QuickRec::first);
    }
};

// A property: left to the tree reader, which runs setters in key order.
struct QuickProp : engine::Record {
    // The getter hands out a copy, so a change reaches pos_ only through Set. That is why a text
    // naming "pos" has to run the setter and cannot be stored straight into a member.
    QuickVec Get() const { return pos_; }
    void Set(QuickVec v) { pos_ = v; }
    VQ_RECORD(QuickProp, engine::Record)
    static void Fields(engine::RecordFields<QuickProp>& f) { f.Property("pos", &QuickProp::Get, &QuickProp::Set); }

private:
    QuickVec pos_;
};

// The tree reader alone: the record written out, or the error.
struct Outcome {
    // False until the whole read has succeeded, so an early return from TreeRead reports a failure
    // without setting it.
    bool ok = false;
    std::string text;
};

// Goes from text to tree to record in two steps, calling the detail function directly because
// ReadAs would try the quick reader first and the comparison would then be of the quick reader
// with itself.
Outcome TreeRead(const engine::RecordClass& type, std::string_view text, JsonReadMode mode) {
    Outcome out;
    // A syntax error is written straight into the outcome's text. After a successful parse that
    // text is replaced below, either by the context's message or by the written record.
    std::optional<engine::Json> json = JsonRecord::Parse(text, &out.text);
    if (!json) return out;
    std::unique_ptr<engine::Record> record = type.Create();
    engine::JsonReadContext context;
    context.mode = mode;
    if (!engine::detail::ReadRecordObject(type, *json, *record, context)) {
        // The text was valid JSON but did not fit the class. The context holds the message
        // together with the path of the value, for example the part (at "ID").
        out.text = context.Message();
        return out;
    }
    out.ok = true;
    // Records are compared as written text because they have no equality of their own. Two reads
    // count as equal when every field in the table writes the same.
    out.text = JsonRecord::Write(*record);
    return out;
}

// Puts the public result into the same form as TreeRead so the two can be compared member by
// member. ReadAs can succeed without a record when the text is blank, so the record pointer is
// tested here and not ok().
Outcome PublicRead(const engine::RecordClass& type, std::string_view text, JsonReadMode mode) {
    engine::JsonRead<engine::Record> read = JsonRecord::ReadAs(type, text, mode);
    return {read.ok(), read.record ? JsonRecord::Write(*read.record) : read.error};
}

// The last two members have defaults, so a case needs only a name, a text and the expected quick
// result unless it reads leniently or into another class.
struct QuickCase {
    const char* name;
    std::string text;
    bool quick; // the quick reader reads it (else it gives up)
    JsonReadMode mode = JsonReadMode::Strict;
    // Points to the class's one static description, so cases can be copied freely by the test
    // framework without owning anything.
    const engine::RecordClass* type = &QuickRec::StaticRecordClass();
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of QuickCase. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.name << ": " << c.text; }

// Empty, as it only ties TEST_P to QuickCase. The plain TEST cases below reuse the name:
// instantiated suites carry their prefix, as in Structure/JsonQuickRead, so the two kinds do not
// clash.
class JsonQuickRead : public ::testing::TestWithParam<QuickCase> {};

// Reads one text three ways: by the tree, by the quick reader and by the public call. The tree's
// outcome is the reference, so a case states only whether the quick reader copes and not what the
// record should hold.
TEST_P(JsonQuickRead, ReadsAsTheTreeOrGivesUp) {
    const QuickCase& c = GetParam();
    const Outcome tree = TreeRead(*c.type, c.text, c.mode);
    // Made by the same Create as the tree's record, so both start from the same defaults and
    // fields missing from the text cannot cause a difference.
    std::unique_ptr<engine::Record> record = c.type->Create();
    const bool quick = JsonRecord::QuickRead(*record, c.text, c.mode);
    // Checked in both directions. A text that the quick reader newly starts to read fails here as
    // well as one it no longer reads, so its range cannot shift unnoticed.
    EXPECT_EQ(quick, c.quick) << "tree: " << tree.text;
    // After a give-up the record is not looked at: only a true result says anything about its
    // contents.
    if (quick) {
        EXPECT_TRUE(tree.ok) << tree.text;
        EXPECT_EQ(JsonRecord::Write(*record), tree.text);
    }
    // Holds for give-ups too. For {"ID":1,} the quick reader returns false and the public read
    // must then end with the very error text the tree produced.
    const Outcome read = PublicRead(*c.type, c.text, c.mode);
    EXPECT_EQ(read.ok, tree.ok);
    EXPECT_EQ(read.text, tree.text);
}

// Builds records nested through "next", one object per level: Nodes(2) is
// {"value":1,"next":{"value":1,"next":null}}. The depth of the text therefore equals the argument.
std::string Nodes(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"value":1,"next":)";
    text += "null";
    for (int i = 0; i < levels; ++i) text += "}";
    return text;
}

// The enclosing object is a level of its own, so Arrays(3) is {"Other":[[[]]]} and nests four
// deep. "Other" is not a field of QuickRec, so the value is one that a lenient read has to skip.
std::string Arrays(int levels) { return R"({"Other":)" + std::string(levels, '[') + std::string(levels, ']') + "}"; }

const JsonReadMode kLenient = JsonReadMode::Lenient;

// The shape of the text as a whole: blanks, commas, closing marks and what may follow the object.
// False means only that the quick reader gives up, and the tree then decides whether the text is
// an error. The names become test names, so they must be unique within the suite and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Structure, JsonQuickRead,
    ::testing::Values(
        QuickCase{"Empty", "{}", true}, QuickCase{"Spaces", " \t\r\n{ \"ID\" : 1 ,\n\"X\":2 } \n", true},
        QuickCase{"EveryKind",
                  R"({"Text":"t","ID":-5,"Flag":true,"X":2.5,"Weight":1e300,"kind":7,
                                    "Offset":{"X":1},"Levels":[1,2],"Points":[{"Y":4},{}],"Names":["a",""],
                                    "position":{"x":4,"z":6},"tint":{"r":0.5,"a":0},
                                    "first":{"value":9,"next":{"value":8}},"ClassType":"Other"})",
                  true},
        QuickCase{"Nulls", R"({"Text":null,"Offset":null,"first":null,"Levels":null,"ClassType":null})", true},
        QuickCase{"EmptyLists", R"({"Levels":[],"Points":[ ],"Names":[]})", true},
        QuickCase{"TrailingComma", R"({"ID":1,})", false}, QuickCase{"LoneComma", "{,}", false},
        QuickCase{"ListTrailingComma", R"({"Levels":[1,]})", false}, QuickCase{"Unclosed", R"({"ID":1)", false},
        QuickCase{"TextAfter", R"({"ID":1} x)", false}, QuickCase{"TwoObjects", "{}{}", false},
        QuickCase{"Array", "[1,2]", false}, QuickCase{"String", "\"text\"", false}, QuickCase{"Null", "null", false},
        QuickCase{"ByteOrderMark", "\xEF\xBB\xBF{\"ID\":1}", false}, QuickCase{"MissingColon", R"({"ID" 1})", false},
        QuickCase{"BareKey", R"({ID:1})", false}, QuickCase{"Comment", "{/* c */\"ID\":1}", false},
        QuickCase{"ShortTrue", R"({"Flag":tru})", false}, QuickCase{"CapitalTrue", R"({"Flag":True})", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether keys and values fit the class. Lenient mode forgives unknown keys at any level, yet a
// known key must still have the right type, and a skipped value must still be well formed:
// {"U":[1,}],"ID":3} is given up although U itself is of no interest.
INSTANTIATE_TEST_SUITE_P(
    Fields, JsonQuickRead,
    ::testing::Values(
        QuickCase{"UnknownKey", R"({"Unknown":1})", false}, QuickCase{"KeyCase", R"({"id":1})", false},
        QuickCase{"UnknownNested", R"({"Offset":{"W":1}})", false},
        QuickCase{"UnknownInList", R"({"Points":[{},{"Q":1}]})", false},
        QuickCase{"UnknownComponent", R"({"position":{"w":1}})", false},
        QuickCase{"LenientUnknown", R"({"U":[1,{"a":[true,null,"s",-1.5e3]}],"ID":3,"Offset":{"W":{},"X":2}})", true,
                  kLenient},
        QuickCase{"LenientComponent", R"({"tint":{"q":"x","g":0.25}})", true, kLenient},
        QuickCase{"LenientStillTyped", R"({"ID":"3"})", false, kLenient},
        QuickCase{"LenientMalformedSkip", R"({"U":[1,}],"ID":3})", false, kLenient},
        QuickCase{"StringForInt", R"({"ID":"5"})", false}, QuickCase{"StringForFloat", R"({"X":"2.5"})", false},
        QuickCase{"NumberForString", R"({"Text":5})", false}, QuickCase{"NullForInt", R"({"ID":null})", false},
        QuickCase{"NumberForFlag", R"({"Flag":1})", false}, QuickCase{"ObjectForList", R"({"Levels":{}})", false},
        QuickCase{"ArrayForRecord", R"({"Offset":[1]})", false},
        QuickCase{"NullForVector", R"({"position":null})", false},
        QuickCase{"NullInList", R"({"Levels":[1,null]})", false},
        QuickCase{"Property", R"({"pos":{"X":1}})", false, JsonReadMode::Strict, &QuickProp::StaticRecordClass()},
        QuickCase{"NoProperty", "{}", true, JsonReadMode::Strict, &QuickProp::StaticRecordClass()}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Duplicates, JsonQuickRead,
                         ::testing::Values(QuickCase{"Field", R"({"ID":1,"ID":1})", false},
                                           QuickCase{"Escaped", R"({"ID":1,"\u0049D":2})", false},
                                           QuickCase{"Nested", R"({"Offset":{"X":1,"X":2}})", false},
                                           QuickCase{"Component", R"({"position":{"x":1,"x":2}})", false},
                                           QuickCase{"LenientUnknown", R"({"U":1,"U":2})", false, kLenient},
                                           QuickCase{"LenientInSkipped", R"({"U":{"a":1,"a":2}})", false, kLenient},
                                           QuickCase{"LenientComponent", R"({"tint":{"q":1,"q":2}})", false, kLenient},
                                           QuickCase{"SameKeyElsewhere", R"({"ID":1,"Offset":{"X":1},"X":1})", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader guesses each key from the order the texts before it used: texts
// in one order, then another, then field order, read as the tree reads them.
INSTANTIATE_TEST_SUITE_P(KeyOrders, JsonQuickRead,
                         ::testing::Values(QuickCase{"Reordered", R"({"X":1,"ID":2,"Text":"a"})", true},
                                           QuickCase{"SameOrder", R"({"X":3,"ID":4,"Text":"b"})", true},
                                           QuickCase{"Shorter", R"({"X":5,"Text":"c"})", true},
                                           QuickCase{"GuessRepeated", R"({"X":1,"ID":2,"X":3})", false},
                                           QuickCase{"FieldOrder", R"({"Text":"d","ID":6,"X":7})", true},
                                           QuickCase{"UnknownBetween", R"({"X":1,"U":0,"ID":2})", true, kLenient},
                                           QuickCase{"AfterUnknown", R"({"X":8,"ID":9})", true},
                                           QuickCase{"GuessWithoutComma", R"({"X":8"ID":9})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Many cases sit on both sides of a limit. 9007199254740993 is 2^53 + 1 and 16777217 is 2^24 + 1,
// the first whole numbers that double and float cannot hold, so rounding must match the tree.
// 1.5e-21 is 15 divided by 10^22, the largest power of ten a double holds exactly, and 1.5e-22
// needs 10^23. Whole-number fields take no fraction or exponent, not even 7.0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonQuickRead,
    ::testing::Values(
        QuickCase{"Fraction", R"({"X":1.5,"Weight":0.1})", true}, QuickCase{"FloatViaDouble", R"({"X":0.1})", true},
        QuickCase{"NegativeZeroWhole", R"({"X":-0,"Weight":-0})", true},
        QuickCase{"NegativeZeroFraction", R"({"X":-0.0,"Weight":-0.0})", true},
        QuickCase{"Exponents", R"({"X":1e3,"Weight":2.5E-3})", true},
        QuickCase{"SignedExponent", R"({"Weight":1e+2})", true}, QuickCase{"FloatMax", R"({"X":3.4028235e38})", true},
        QuickCase{"FloatOverflow", R"({"X":1e39})", false}, QuickCase{"FloatUnderflow", R"({"X":1e-50})", true},
        QuickCase{"DoubleUnderflow", R"({"Weight":1e-400})", false},
        QuickCase{"DoubleOverflow", R"({"Weight":1e400})", false},
        QuickCase{"WholeForFloat", R"({"X":3,"Weight":-4})", true},
        QuickCase{"WholeBeyond64Bits", R"({"Weight":18446744073709551616})", true},
        QuickCase{"NegativeBeyond64Bits", R"({"Weight":-9223372036854775809})", true},
        QuickCase{"Unsigned64", R"({"Weight":12345678901234567890})", true},
        QuickCase{"Long53Bits", R"({"X":9007199254740993,"Weight":9007199254740993})", true},
        QuickCase{"Digits15", R"({"X":-123456789012345,"Weight":999999999999999})", true},
        QuickCase{"Digits16", R"({"X":-1234567890123456,"Weight":9999999999999999})", true},
        QuickCase{"IntNegativeZero", R"({"ID":-0,"kind":0})", true},
        QuickCase{"WholeThenCapitalExponent", R"({"X":2E1,"Weight":-7E-1})", true},
        QuickCase{"LongFraction", R"({"Weight":0.30000000000000004441})", true},
        QuickCase{"Fraction15Digits", R"({"X":1234567.89012345,"Weight":-0.123456789012345})", true},
        QuickCase{"Fraction16Digits", R"({"X":1234567.890123456,"Weight":-0.1234567890123456})", true},
        QuickCase{"Scale22", R"({"X":1.5e-21,"Weight":123456789012345e22})", true},
        QuickCase{"Scale23", R"({"Weight":1.5e-22})", true},
        QuickCase{"SmallScaled", R"({"Weight":0.0000000000000000000001})", true},
        QuickCase{"LongExponent", R"({"Weight":2.5e000000000000000000001})", true},
        QuickCase{"DoubleMax", R"({"Weight":1.7976931348623157e308})", true},
        QuickCase{"RoundsToEven", R"({"X":16777217.0,"Weight":9007199254740993.0})", true},
        QuickCase{"IntLimits", R"({"ID":2147483647,"kind":-2147483648})", true},
        QuickCase{"IntAbove", R"({"ID":2147483648})", false}, QuickCase{"IntBelow", R"({"ID":-2147483649})", false},
        QuickCase{"IntFraction", R"({"ID":2.5})", false}, QuickCase{"IntPointZero", R"({"ID":7.0})", false},
        QuickCase{"IntExponent", R"({"ID":1e2})", false}, QuickCase{"IntHuge", R"({"ID":99999999999999999999})", false},
        QuickCase{"LeadingZero", R"({"ID":01})", false}, QuickCase{"LonePoint", R"({"X":1.})", false},
        QuickCase{"PointFirst", R"({"X":.5})", false}, QuickCase{"PlusSign", R"({"ID":+1})", false},
        QuickCase{"LoneMinus", R"({"ID":-})", false}, QuickCase{"BareExponent", R"({"X":1e})", false},
        QuickCase{"Hex", R"({"ID":0x10})", false}, QuickCase{"NaN", R"({"X":NaN})", false},
        QuickCase{"Infinity", R"({"X":-Infinity})", false}, QuickCase{"EnumValue", R"({"kind":7})", true}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonQuickRead,
    ::testing::Values(
        QuickCase{"Escapes", R"({"Text":"a\"b\\c\/d\b\f\n\r\t"})", true},
        QuickCase{"UnicodeEscapes", R"({"Text":"\u00e9\u20AC\u0041\u0000z"})", true},
        QuickCase{"SurrogatePair", R"({"Text":"\ud83d\ude00"})", true},
        QuickCase{"LoneHighSurrogate", R"({"Text":"\ud83d"})", false},
        QuickCase{"HighThenLetter", R"({"Text":"\ud83dx"})", false},
        QuickCase{"HighThenHigh", R"({"Text":"\ud83d\ud83d"})", false},
        QuickCase{"LoneLowSurrogate", R"({"Text":"\ude00"})", false},
        QuickCase{"ShortUnicode", R"({"Text":"\u12"})", false}, QuickCase{"BadHex", R"({"Text":"\u12G4"})", false},
        QuickCase{"UnknownEscape", R"({"Text":"\x41"})", false}, QuickCase{"SingleQuote", R"({"Text":"\'"})", false},
        QuickCase{"RawTab", "{\"Text\":\"a\tb\"}", false}, QuickCase{"RawNewline", "{\"Text\":\"a\nb\"}", false},
        QuickCase{"Delete", "{\"Text\":\"a\x7F\"}", true},
        QuickCase{"Utf8", "{\"Text\":\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"}", true},
        QuickCase{"Utf8Key", "{\"\xC3\xA9\":1}", true, kLenient},
        QuickCase{"Overlong2", "{\"Text\":\"\xC0\x80\"}", false},
        QuickCase{"Overlong3", "{\"Text\":\"\xE0\x80\x80\"}", false},
        QuickCase{"Overlong4", "{\"Text\":\"\xF0\x80\x80\x80\"}", false},
        QuickCase{"EncodedSurrogate", "{\"Text\":\"\xED\xA0\x80\"}", false},
        QuickCase{"BeyondUnicode", "{\"Text\":\"\xF4\x90\x80\x80\"}", false},
        QuickCase{"LoneContinuation", "{\"Text\":\"\x80\"}", false},
        QuickCase{"Truncated", "{\"Text\":\"\xE2\x82\"}", false},
        QuickCase{"InvalidByte", "{\"Text\":\"\xFF\"}", false},
        QuickCase{"EscapedKey", R"({"\u0049D":4,"T\u0065xt":"k"})", true},
        QuickCase{"UnclosedString", R"({"Text":"abc)", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The quick reader takes 200 nested records and gives up at 201, well before the default limit of
// 256 levels. Skipped arrays go up to that limit: Arrays(255) plus its object is 256 levels, and
// Arrays(256) is one too many. The cases with thousands of levels would exhaust the stack of a
// reader that recursed without a bound.
INSTANTIATE_TEST_SUITE_P(
    Depth, JsonQuickRead,
    ::testing::Values(QuickCase{"Records199", Nodes(199), true, JsonReadMode::Strict, &QuickNode::StaticRecordClass()},
                      QuickCase{"Records200", Nodes(200), true, JsonReadMode::Strict, &QuickNode::StaticRecordClass()},
                      QuickCase{"Records201", Nodes(201), false, JsonReadMode::Strict, &QuickNode::StaticRecordClass()},
                      QuickCase{"Records257", Nodes(257), false, JsonReadMode::Strict, &QuickNode::StaticRecordClass()},
                      QuickCase{"Records5000", Nodes(5000), false, JsonReadMode::Strict,
                                &QuickNode::StaticRecordClass()},
                      QuickCase{"Skipped255", Arrays(255), true, kLenient},
                      QuickCase{"Skipped256", Arrays(256), false, kLenient},
                      QuickCase{"Skipped50000", Arrays(50000), false, kLenient}),
    [](const auto& info) { return std::string(info.param.name); });

// Plain runs are scanned eight bytes at a time: every kind of byte that ends
// a run, at every place in and around a word, in a field's text, a key and
// an array of texts, reads as the tree reads it.
TEST(JsonQuickRead, RunEndsAtEveryOffsetReadAsTheTree) {
    // The escapes and the printable or complete UTF-8 pieces are valid. Raw control bytes and
    // broken UTF-8 are not, so both outcomes occur. "\xC3" and "b" are separate literals because a
    // hex escape would otherwise take the b as another digit.
    const std::vector<std::string> pieces{R"(\")",
                                          R"(\\)",
                                          R"(\n)",
                                          R"(\/)",
                                          R"(\u00e9)",
                                          R"(\ud83d\ude00)",
                                          R"(\u0000)",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xF0\x9F\x98\x80",
                                          "\x7F",
                                          " ",
                                          "!",
                                          "#",
                                          "[",
                                          "]",
                                          "~",
                                          "\x1F",
                                          "\x01",
                                          "\t",
                                          "\xFF",
                                          "\xC3"
                                          "b",
                                          "\xE2\x82",
                                          "\x80"};
    // Up to 17 bytes before the piece covers each position in two eight-byte words and one beyond.
    // The counts after it put the closing quote directly behind the piece, a few bytes on, or more
    // than two words away.
    for (const std::string& piece : pieces)
        for (size_t before = 0; before <= 17; ++before)
            for (size_t after : {size_t{0}, size_t{3}, size_t{20}}) {
                // What follows a cut-off UTF-8 sequence varies with the count: with none after it,
                // the closing quote comes where a continuation byte should be, otherwise a letter
                // b does.
                const std::string body = std::string(before, 'a') + piece + std::string(after, 'b');
                SCOPED_TRACE("piece " + piece + " after " + std::to_string(before) + " bytes, " +
                             std::to_string(after) + " after it");
                // The ID after the text shows that reading goes on at the right byte. A run that
                // ended one byte early or late would spoil the comma or the next key.
                const std::string record = R"({"Text":")" + body + R"(","ID":1})";
                const Outcome tree = TreeRead(QuickRec::StaticRecordClass(), record, JsonReadMode::Strict);
                // Made directly and not by Create. Write puts the class name where the class-type
                // field is empty, so the output can still be compared with the tree's.
                QuickRec quick;
                // Stricter than the rule for the case tables: here the quick reader may not give
                // up on a text that the tree can read.
                ASSERT_EQ(JsonRecord::QuickRead(quick, record), tree.ok) << tree.text;
                if (tree.ok) {
                    EXPECT_EQ(JsonRecord::Write(quick), tree.text);
                }

                // The same bytes now form an unknown key, read leniently. The key is ignored but
                // still has to be decoded and checked, and ID must be read after it.
                const std::string keyed = "{\"" + body + R"(":1,"ID":2})";
                const Outcome treeKey = TreeRead(QuickRec::StaticRecordClass(), keyed, kLenient);
                QuickRec quickKey;
                ASSERT_EQ(JsonRecord::QuickRead(quickKey, keyed, kLenient), treeKey.ok) << treeKey.text;
                if (treeKey.ok) {
                    EXPECT_EQ(JsonRecord::Write(quickKey), treeKey.text);
                }

                // The text appears twice so that the second copy starts at another offset, both in
                // the source and among the decoded texts.
                const std::string array = "[\"" + body + "\",\"" + body + "\"]";
                // The views refer to decoded characters held by the buffer, so the buffer has to
                // live as long as they are used.
                std::unique_ptr<char[]> buffer;
                std::vector<std::string_view> views;
                std::optional<std::vector<std::string>> list = JsonRecord::ReadList<std::string>(array);
                ASSERT_EQ(JsonRecord::QuickReadTexts(array, buffer, views), list.has_value());
                if (list) {
                    // Copies the views into strings, since the tree's list owns its texts and the
                    // two types do not compare directly.
                    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), *list);
                }
            }
}

// Keys of every length band the key comparison uses.
struct QuickKeys : engine::Record {
    // One plain number per key. A value stored under the wrong key therefore shows up as a 1 or 2
    // in the wrong place when the record is written.
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    VQ_RECORD(QuickKeys, engine::Record)
    static void Fields(engine::RecordFields<QuickKeys>& f) {
        // The names are 1, 5, 9, 13, 18, 26 and 33 bytes long, and each is the beginning of the
        // next. A comparison that ignored the length, or looked only at the first bytes, would
        // mistake one for another.
        f.Field("k", &QuickKeys::a)
            .Field("keyab", &QuickKeys::b)
            .Field("keyabcdef", &QuickKeys::c)
            .Field("keyabcdefghij", &QuickKeys::d)
            .Field("keyabcdefghijklmno", &QuickKeys::e)
            .Field("keyabcdefghijklmnopqrstuvw", &QuickKeys::f)
            .Field("keyabcdefghijklmnopqrstuvwxyz0123", &QuickKeys::g);
    }
};

// A key that differs from the next field's in any one byte is not taken for it.
TEST(JsonQuickRead, KeysDifferingInOneByteAreOtherKeys) {
    const engine::RecordClass& type = QuickKeys::StaticRecordClass();
    // The fields come in declaration order, so the entry before i is the one whose key makes field
    // i the next expected.
    const std::vector<engine::RecordField>& fields = type.fields();
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t at = 0; at < fields[i].name.size(); ++at)
            for (JsonReadMode mode : {JsonReadMode::Strict, kLenient}) {
                std::string key = fields[i].name;
                // The replacement is y where the name already has an x, so the key is sure to
                // differ in exactly this byte. It cannot match another field either, as the
                // lengths all differ.
                key[at] = key[at] == 'x' ? 'y' : 'x';
                SCOPED_TRACE(key);
                // After the field before it, so that the key is tried against this field's first.
                const std::string before = i ? fields[i - 1].quotedKey + "1," : "";
                // For the second field and its last byte the text is {"k":1,"keyax":2}. The first
                // field has none before it, so its text starts with the altered key.
                const std::string text = "{" + before + "\"" + key + "\":2}";
                const Outcome tree = TreeRead(type, text, mode);
                std::unique_ptr<engine::Record> record = type.Create();
                const bool quick = JsonRecord::QuickRead(*record, text, mode);
                // In strict mode both readers must refuse the unknown key. In lenient mode both
                // must read the text and leave the near-miss field at 0, which the comparison of
                // the written records shows.
                EXPECT_EQ(quick, tree.ok);
                if (quick) {
                    EXPECT_EQ(JsonRecord::Write(*record), tree.text);
                }
            }
}

TEST(JsonQuickRead, FollowsTheDepthSetting) {
    // The limit belongs to JsonRecord as a whole and not to one read, so it stays in force for
    // whatever runs next until it is set again.
    JsonRecord::SetMaxDepth(4);
    QuickRec record;
    // Three arrays and the object around them make four levels, exactly the limit. Arrays(4) makes
    // five and must be given up.
    EXPECT_TRUE(JsonRecord::QuickRead(record, Arrays(3), kLenient));
    EXPECT_FALSE(JsonRecord::QuickRead(record, Arrays(4), kLenient));
    auto read = JsonRecord::ReadAs(QuickRec::StaticRecordClass(), Arrays(4), kLenient);
    EXPECT_EQ(read.error, "JSON nested deeper than 4 levels");
    // Zero brings back the default. The checks above are EXPECT and not ASSERT, so this line is
    // reached even when one of them fails and later tests do not inherit a limit of 4.
    JsonRecord::SetMaxDepth(0);
}

TEST(JsonQuickRead, ReadIntoKeepsValuesAndFailsWithTheTreeError) {
    QuickRec record;
    record.ID = 4;
    record.Text = "keep";
    // Only X is in the text, so the ID set before the call must survive: reading into an existing
    // record does not reset the fields that have no key.
    EXPECT_TRUE(JsonRecord::ReadInto(record, R"({"X":2})"));
    EXPECT_EQ(record.ID, 4);
    EXPECT_FLOAT_EQ(record.X, 2);
    std::string error;
    // Text is valid and comes before the bad ID, so a read that stored values in the caller's
    // record as it went would leave "changed" behind.
    EXPECT_FALSE(JsonRecord::ReadInto(record, R"({"Text":"changed","ID":"bad"})", JsonReadMode::Strict, &error));
    EXPECT_EQ(record.Text, "keep");
    // The whole message is compared, path included, to show that it comes from the tree reader and
    // is not replaced by a shorter one after the give-up.
    EXPECT_EQ(error, R"(expected a whole number, got a string (at "ID"))");
}

// ---- the token and the array of texts ----

struct TokenCase {
    // There is no name, so the instances are known by their index, and a case inserted in the
    // middle renumbers those after it.
    const char* text;
    std::optional<std::string> found; // none: not found quickly
};

// Binds the token cases to TEST_P. The key looked up is "K" in all of them, so a case needs only
// its text.
class JsonQuickToken : public ::testing::TestWithParam<TokenCase> {};

// Looks for a top-level value without building a tree. Finding nothing is a valid answer, as the
// caller can still ask FindToken, so the full reader is compared only where the quick one found
// something.
TEST_P(JsonQuickToken, FindsStringsAndFlagsOnly) {
    const TokenCase& c = GetParam();
    // Must exist before the lookup, otherwise a message logged during the call would not be
    // captured.
    engine::LogCapture log;
    std::optional<engine::JsonToken> token = JsonRecord::QuickFindToken("K", c.text);
    EXPECT_EQ(token ? std::optional<std::string>(token->text) : std::nullopt, c.found);
    EXPECT_TRUE(log.entries().empty()); // silent, whatever the text
    if (token) {
        // Runs after the log has been checked, so anything the full reader might log does not
        // count against the quick one.
        std::optional<engine::JsonToken> tree = JsonRecord::FindToken("K", c.text);
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->text, token->text);
        EXPECT_EQ(tree->kind, token->kind);
    }
}

// The search stops at the value of the first top-level "K", so the broken tail in {"K":"v", broken
// and a second "K" do no harm. What comes before it must be well formed, even the inside of a
// skipped object. Flags come back as the texts True and False, while numbers, null and objects are
// left to the full reader.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonQuickToken,
    ::testing::Values(TokenCase{R"({"K":"v"})", "v"}, TokenCase{R"({"K":"a\"\u00e9"})", "a\"\xC3\xA9"},
                      TokenCase{R"({"a":{"K":"inner"},"K":"outer"})", "outer"},
                      TokenCase{R"({"a":[1,{"b":null}], "K" : true})", "True"},
                      TokenCase{R"({"K":false,"K":"second"})", "False"}, TokenCase{R"({"K":"v", broken)", "v"},
                      TokenCase{R"({"K":3})", std::nullopt}, TokenCase{R"({"K":null})", std::nullopt},
                      TokenCase{R"({"K":{}})", std::nullopt}, TokenCase{R"({"a":1})", std::nullopt},
                      TokenCase{"{}", std::nullopt}, TokenCase{R"(["K","v"])", std::nullopt},
                      TokenCase{R"({"a": broken, "K":"v"})", std::nullopt},
                      TokenCase{R"({"a":{"b":1,"b":2},"K":"v"})", std::nullopt},
                      TokenCase{R"({"K":"\ud800"})", std::nullopt}));

struct TextsCase {
    // Serves both as the test's name and as all that PrintTo shows, so it must be unique in the
    // suite.
    const char* name;
    std::string text;
    std::optional<std::vector<std::string>> texts; // none: the quick reader gives up
};
void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

// Binds the text-list cases to TEST_P. The plain TEST below has the same suite name but uses no
// parameter.
class JsonQuickTexts : public ::testing::TestWithParam<TextsCase> {};

TEST_P(JsonQuickTexts, DecodesEveryTextIntoOneBuffer) {
    const TextsCase& c = GetParam();
    std::unique_ptr<char[]> buffer;
    std::vector<std::string_view> views;
    const bool quick = JsonRecord::QuickReadTexts(c.text, buffer, views);
    ASSERT_EQ(quick, c.texts.has_value());
    // For an expected give-up the test ends here, with nothing decoded to compare. The tree's list
    // is consulted only for texts that were read.
    if (!quick) return;
    EXPECT_THAT(std::vector<std::string>(views.begin(), views.end()), ::testing::ElementsAreArray(*c.texts));
    // The same as the tree's list of texts.
    EXPECT_EQ(JsonRecord::ReadList<std::string>(c.text), c.texts);
}

// Texts that hold records are mostly escaped quotes, decoded a block at a
// time: runs of them at every offset, with other escapes and bytes among
// them, read as the tree reads them.
TEST(JsonQuickTexts, EscapedQuotesAtEveryOffsetReadAsTheTree) {
    // The empty piece gives a run of nothing but quotes and filler. The others break the run with
    // a different escape, a two-byte character or a plain letter, which must not disturb the
    // quotes around it.
    const std::vector<std::string> pieces{"",        R"(\\)",    R"(\\\")", R"(\n)", R"(\u0041)",
                                          R"(\"\")", "\xC3\xA9", "x",       R"(\/)"};
    for (const std::string& piece : pieces)
        for (size_t before = 0; before <= 33; ++before)
            for (size_t gap : {size_t{0}, size_t{1}, size_t{5}, size_t{15}}) {
                SCOPED_TRACE("piece " + piece + " after " + std::to_string(before) + " bytes, gap " +
                             std::to_string(gap));
                std::string body(before, 'a');
                // Adds twelve escaped quotes, each followed by the gap, and puts the piece after
                // the sixth, so that there is a run both before and after it. With a gap of 1 the
                // body goes \"k\"k and so on.
                for (int i = 0; i < 12; ++i) body += R"(\")" + std::string(gap, 'k') + (i == 5 ? piece : "");
                // The second text ends in an escaped quote right before the closing one, so the
                // decoder has to tell \" from the quote that ends the text.
                const std::string array = "[\"" + body + "\",\"" + body + R"(\")" + "\"]";
                std::unique_ptr<char[]> buffer;
                std::vector<std::string_view> views;
                std::optional<std::vector<std::string>> list = JsonRecord::ReadList<std::string>(array);
                // Unlike the offset test for plain runs, every body here is valid, so both readers
                // must succeed and a give-up is a failure.
                ASSERT_TRUE(list);
                ASSERT_TRUE(JsonRecord::QuickReadTexts(array, buffer, views));
                EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), *list);
            }
}

// An empty array is a successful read with no texts and must not be confused with a give-up, which
// has no list at all. The Plain case carries a record as an escaped text, which must come back as
// text and not be read as an object.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonQuickTexts,
    ::testing::Values(TextsCase{"Plain", R"(["a","{\"ID\":1}",""])", std::vector<std::string>{"a", "{\"ID\":1}", ""}},
                      TextsCase{"Escapes", R"( [ "\u00e9\n" , "\\" ] )", std::vector<std::string>{"\xC3\xA9\n", "\\"}},
                      TextsCase{"Empty", "[]", std::vector<std::string>{}},
                      TextsCase{"NotText", R"(["a",1])", std::nullopt},
                      TextsCase{"Object", R"({"a":"b"})", std::nullopt}, TextsCase{"Unclosed", R"(["a")", std::nullopt},
                      TextsCase{"After", R"(["a"] 1)", std::nullopt}, TextsCase{"BadEscape", R"(["\q"])", std::nullopt},
                      TextsCase{"Blank", "  ", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
