/*
 * Moves small record classes through JsonRecord in both directions and checks the values, the
 * error texts and what is left untouched. Each class lists its fields in a table, and strict and
 * lenient reads, merges, writes, deep copies and byte counts are tested on records built from
 * those tables. Reads start from a class's defaults, and failed reads or merges into an existing
 * record must leave it as it was. The nesting limit is shared by all readers, so the test that
 * changes it also puts the default back.
 */
#include "engine/io/JsonRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace {

using engine::JsonReadMode;
using engine::JsonRecord;

// Sphere is 3 although it is the second entry, so a reader or writer that used positions instead
// of values would be noticed.
enum class Kind { Box = 0, Sphere = 3 };

// Must hold numbers only. The byte-count test at the end expects this class to own no heap memory,
// which a text or list field would change.
struct Vec3Rec : engine::Record {
    float X = 0, Y = 0, Z = 0;
    VQ_RECORD(Vec3Rec, engine::Record)
    static void Fields(engine::RecordFields<Vec3Rec>& f) {
        f.Field("X", &Vec3Rec::X).Field("Y", &Vec3Rec::Y).Field("Z", &Vec3Rec::Z);
    }
};

// Carries the class-type field for the classes derived from it, whose own fields follow these two
// in tables and in written text.
struct BaseRec : engine::Record {
    std::string ClassType;
    std::string CommandType;
    VQ_RECORD(BaseRec, engine::Record)
    static void Fields(engine::RecordFields<BaseRec>& f) {
        f.ClassType("ClassType", &BaseRec::ClassType).Field("CommandType", &BaseRec::CommandType);
    }
};

// Refers to its own type through a shared pointer, so it can form chains, shared parts and cycles
// for the nesting and copy tests.
struct Node : engine::Record {
    int value = 0;
    std::shared_ptr<Node> next;
    VQ_RECORD(Node, engine::Record)
    static void Fields(engine::RecordFields<Node>& f) { f.Field("value", &Node::value).Field("next", &Node::next); }
};

// The main subject of the tests, with one field for most kinds of value. Its base adds two text
// fields that must come first.
struct ObjRec : BaseRec {
    std::string Parent;
    int ID = 0;
    bool Transparent = false;
    float X = 0;
    double Weight = 0;
    Kind kind = Kind::Box;
    Vec3Rec TopOffset;
    std::vector<int> Levels;
    std::vector<Vec3Rec> Points;
    // Unequal defaults make it visible whether a missing component keeps its value, as in a read,
    // or becomes zero, as in a merge.
    engine::Vector3 position{1, 2, 3};
    engine::Color tint{1, 1, 1, 1};
    // Two references of the same type, so that a test can let both lead to one node and see
    // whether a copy preserves that.
    std::shared_ptr<Node> first, second;
    VQ_RECORD(ObjRec, BaseRec)
    static void Fields(engine::RecordFields<ObjRec>& f) {
        // This order is repeated in the expected field names and in the expected written text
        // below. An entry that is added or moved changes both.
        f.Field("Parent", &ObjRec::Parent)
            .Field("ID", &ObjRec::ID)
            .Field("Transparent", &ObjRec::Transparent)
            .Field("X", &ObjRec::X)
            .Field("Weight", &ObjRec::Weight)
            .Field("kind", &ObjRec::kind)
            .Field("TopOffset", &ObjRec::TopOffset)
            .Field("Levels", &ObjRec::Levels)
            .Field("Points", &ObjRec::Points)
            .Field("position", &ObjRec::position)
            .Field("tint", &ObjRec::tint)
            .Field("first", &ObjRec::first)
            .Field("second", &ObjRec::second);
    }
};

// A property pair, and defaults set by the constructor.
struct CabRec : BaseRec {
    // The 7 exists only because the constructor ran, so finding it after a read shows that the
    // record was built normally and that untouched parts were kept.
    CabRec() { pos_.X = 7; }
    Vec3Rec GetPos() const { return pos_; }
    void SetPos(Vec3Rec v) { pos_ = v; }
    VQ_RECORD(CabRec, BaseRec)
    static void Fields(engine::RecordFields<CabRec>& f) { f.Property("vPosition", &CabRec::GetPos, &CabRec::SetPos); }

private:
    Vec3Rec pos_;
};

struct AbstractRec : engine::Record {
    // The pure virtual function is what keeps this class from being created, by name or by a read.
    virtual void Do() = 0;
    // There is no table of its own here, yet the class still has a description that can be passed
    // to ReadAs.
    VQ_RECORD(AbstractRec, engine::Record)
};

// ---------------------------------------------------------------------------

TEST(JsonRecordClass, FieldsBaseFirstInDeclarationOrder) {
    std::vector<std::string> names;
    // Collects names from the derived class's description alone, so the list also shows that the
    // base's fields are part of it.
    for (const auto& f : ObjRec::StaticRecordClass().fields()) names.push_back(f.name);
    EXPECT_THAT(names,
                ::testing::ElementsAre("ClassType", "CommandType", "Parent", "ID", "Transparent", "X", "Weight", "kind",
                                       "TopOffset", "Levels", "Points", "position", "tint", "first", "second"));
    // The relation goes one way: a derived class is its base, but the base is not the derived
    // class.
    EXPECT_TRUE(ObjRec::StaticRecordClass().IsA(BaseRec::StaticRecordClass()));
    EXPECT_FALSE(BaseRec::StaticRecordClass().IsA(ObjRec::StaticRecordClass()));
}

TEST(JsonRecordClass, ClassByNameOnlyForRegisteredConcreteClasses) {
    // Registered at start-up, without any use of the class before this point.
    auto made = engine::RecordRegistry::Instance().Create("CabRec");
    ASSERT_NE(made, nullptr);
    // Compares addresses, since each class has a single static description that stands for its
    // identity.
    EXPECT_EQ(&made->GetRecordClass(), &CabRec::StaticRecordClass());
    // Creation fills in the class-type field. A record made directly in code has it empty until it
    // is written.
    EXPECT_EQ(static_cast<CabRec&>(*made).ClassType, "CabRec");
    // An unknown name, an abstract class and a type that is not a record all give null, so a name
    // taken from outside has to be checked after Create.
    EXPECT_EQ(engine::RecordRegistry::Instance().Create("NoSuchRecord"), nullptr);
    EXPECT_EQ(engine::RecordRegistry::Instance().Create("AbstractRec"), nullptr);
    EXPECT_EQ(engine::RecordRegistry::Instance().Create("std::string"), nullptr);

    auto read = JsonRecord::ReadAs("ObjRec", R"({"ID":4})");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(static_cast<ObjRec&>(*read.record).ID, 4);
    EXPECT_FALSE(JsonRecord::ReadAs("Nope", "{}").ok());
}

// ---- strict read ----

TEST(JsonRecordStrict, ReadsEveryKind) {
    // Covers every field except "second", which is left out to show that an absent reference stays
    // null. The line breaks inside the literal are part of the JSON and count as blanks.
    auto read = JsonRecord::Read<ObjRec>(R"({"Parent":"Jobsite","ID":-5,"Transparent":true,"X":2.5,"Weight":1e300,
        "kind":3,"TopOffset":{"X":1,"Y":2},"Levels":[1,2,3],"Points":[{"Z":4}],"position":{"x":4,"z":6},
        "tint":{"r":0.5,"a":0},"first":{"value":9},"ClassType":"Other","CommandType":"c"})");
    ASSERT_TRUE(read.ok()) << read.error;
    const ObjRec& r = *read.record;
    EXPECT_EQ(r.Parent, "Jobsite");
    EXPECT_EQ(r.ID, -5);
    EXPECT_TRUE(r.Transparent);
    EXPECT_FLOAT_EQ(r.X, 2.5f);
    EXPECT_DOUBLE_EQ(r.Weight, 1e300);
    EXPECT_EQ(r.kind, Kind::Sphere);
    EXPECT_FLOAT_EQ(r.TopOffset.X, 1);
    EXPECT_FLOAT_EQ(r.TopOffset.Y, 2);
    EXPECT_THAT(r.Levels, ::testing::ElementsAre(1, 2, 3));
    ASSERT_EQ(r.Points.size(), 1u);
    EXPECT_FLOAT_EQ(r.Points[0].Z, 4);
    EXPECT_EQ(r.position, engine::Vector3(4, 2, 6)); // absent y keeps its default
    EXPECT_FLOAT_EQ(r.tint.r, 0.5f);
    EXPECT_FLOAT_EQ(r.tint.g, 1.0f);
    EXPECT_FLOAT_EQ(r.tint.a, 0.0f);
    ASSERT_NE(r.first, nullptr);
    EXPECT_EQ(r.first->value, 9);
    EXPECT_EQ(r.second, nullptr);
    EXPECT_EQ(r.ClassType, "Other"); // the key overwrites the class name
}

TEST(JsonRecordStrict, AbsentKeysKeepDefaults) {
    auto read = JsonRecord::Read<CabRec>("{}");
    ASSERT_TRUE(read.ok());
    EXPECT_FLOAT_EQ(read.record->GetPos().X, 7);
    EXPECT_EQ(read.record->ClassType, "CabRec");

    // The value object for the property names only Y, yet X is still 7 afterwards. The read
    // therefore starts from what the getter returns, changes that copy and hands it to the setter.
    auto nested = JsonRecord::Read<CabRec>(R"({"vPosition":{"Y":1}})");
    ASSERT_TRUE(nested.ok()) << nested.error;
    EXPECT_FLOAT_EQ(nested.record->GetPos().X, 7);
    EXPECT_FLOAT_EQ(nested.record->GetPos().Y, 1);
}

// Blank text counts as success without a record, so a caller must test the record pointer and not
// only ok() before using it.
TEST(JsonRecordStrict, BlankTextGivesNoRecordAndNoError) {
    for (const char* text : {"", "   ", "\n\t \r"}) {
        auto read = JsonRecord::Read<ObjRec>(text);
        EXPECT_TRUE(read.ok()) << text;
        EXPECT_EQ(read.record, nullptr);
    }
}

// Null is accepted where a value can be empty. For the class-type field it also removes the name
// that creation had put there. Whole numbers differ: "ID":null is an error in the failure cases
// below.
TEST(JsonRecordStrict, NullEmptiesTextRecordReferenceAndList) {
    auto read =
        JsonRecord::Read<ObjRec>(R"({"Parent":null,"TopOffset":null,"first":null,"Levels":null,"ClassType":null})");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.record->Parent, "");
    EXPECT_EQ(read.record->ClassType, "");
    EXPECT_EQ(read.record->first, nullptr);
    EXPECT_TRUE(read.record->Levels.empty());
}

struct FailCase {
    const char* text;
    // Only a part of the message, so a case can pin the kind of error or just its path.
    const char* errorPart;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.text; }

class JsonRecordStrictFailure : public ::testing::TestWithParam<FailCase> {};

// A failed read must give no record at all, even when some of its fields were read before the
// error.
TEST_P(JsonRecordStrictFailure, FailsWithErrorText) {
    auto read = JsonRecord::Read<ObjRec>(GetParam().text);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.record, nullptr);
    EXPECT_THAT(read.error, ::testing::HasSubstr(GetParam().errorPart)) << GetParam().text;
}

// Paths name the exact spot: the Q in the second list element is at "Points[1].Q", counted from
// zero. 7.0 is refused for a whole number because of how it is written, although its value is
// whole. 2147483648 is one above the largest 32-bit int, and -2147483649 one below the smallest.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordStrictFailure,
    ::testing::Values(
        FailCase{R"({"Unknown":1})", R"(unknown key "Unknown" for ObjRec)"},
        FailCase{R"({"id":1})", R"(unknown key "id")"}, // exact case
        FailCase{R"({"TopOffset":{"W":1}})", R"((at "TopOffset.W"))"},
        FailCase{R"({"Points":[{},{"Q":1}]})", R"((at "Points[1].Q"))"}, FailCase{R"({"ID":2.5})", "has a fraction"},
        FailCase{R"({"ID":7.0})", "has a fraction"}, FailCase{R"({"ID":"5"})", "expected a whole number, got a string"},
        FailCase{R"({"X":"2.5"})", "expected a number, got a string"},
        FailCase{R"({"Parent":5})", "expected a string, got a whole number"},
        FailCase{R"({"Transparent":"true"})", "expected true or false"},
        FailCase{R"({"Transparent":1})", "expected true or false"}, FailCase{R"({"ID":null})", "got null"},
        FailCase{R"({"ID":2147483648})", "out of range"}, FailCase{R"({"ID":-2147483649})", "out of range"},
        FailCase{R"({"X":1e39})", "out of range"}, FailCase{R"({"Levels":{}})", "expected an array"},
        FailCase{R"({"TopOffset":[1]})", "expected an object for Vec3Rec"},
        FailCase{R"({"position":{"w":1}})", R"(unknown key "w" for Vector3)"},
        FailCase{R"({"ID":1,"ID":2})", R"(duplicate key "ID")"}, FailCase{R"({"ID":1)", "parse error"},
        FailCase{R"({"ID":1} x)", "parse error"}, FailCase{"[1,2]", "expected an object for ObjRec, got an array"},
        FailCase{"\"text\"", "expected an object"}));

// A number without a fraction is fine for float and double. The reverse does not hold, as the
// failure cases show for ID.
TEST(JsonRecordStrict, WholeNumbersFitFloatAndDouble) {
    auto read = JsonRecord::Read<ObjRec>(R"({"X":3,"Weight":-4})");
    ASSERT_TRUE(read.ok());
    EXPECT_FLOAT_EQ(read.record->X, 3.0f);
    EXPECT_DOUBLE_EQ(read.record->Weight, -4.0);
}

TEST(JsonRecordStrict, ReadIntoFailureLeavesRecordUnchanged) {
    ObjRec r;
    r.ID = 1;
    r.Parent = "keep";
    std::string error;
    // Parent precedes the faulty ID in the text, so it would already have changed if the read
    // wrote into the record directly.
    EXPECT_FALSE(JsonRecord::ReadInto(r, R"({"Parent":"changed","ID":"bad"})", JsonReadMode::Strict, &error));
    EXPECT_EQ(r.Parent, "keep");
    EXPECT_EQ(r.ID, 1);
    EXPECT_THAT(error, ::testing::HasSubstr("ID"));

    EXPECT_TRUE(JsonRecord::ReadInto(r, R"({"Parent":"changed"})"));
    EXPECT_EQ(r.Parent, "changed");
    EXPECT_EQ(r.ID, 1);
}

TEST(JsonRecordStrict, AbstractClassCannotBeRead) {
    auto read = JsonRecord::ReadAs(AbstractRec::StaticRecordClass(), "{}");
    EXPECT_FALSE(read.ok());
}

// 5000 objects would need that many nested calls in a recursive reader. The failure must be an
// ordinary error naming the limit and not a stack overflow.
TEST(JsonRecordStrict, DeepNestingFailsCleanly) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += R"({"next":)";
    text += "null";
    for (int i = 0; i < 5000; ++i) text += "}";
    auto read = JsonRecord::Read<Node>(text);
    EXPECT_FALSE(read.ok());
    EXPECT_THAT(read.error, ::testing::HasSubstr("nested deeper than 256 levels"));
}

// Nesting is refused while the text is read, so nothing that walks a tree
// recursively ever sees one deeper than the limit.
struct NestingCase {
    const char* name;
    const char* open[2]; // even and odd levels
    const char* close[2];
};

class JsonNesting : public ::testing::TestWithParam<NestingCase> {
protected:
    // Opens the levels from the outside in and closes them in reverse, so each closing mark
    // matches its opener. For the mixed kind, Nested(3) is [{"a":[1]}]. The inner value is a plain
    // number and adds no level.
    static std::string Nested(int levels, std::string inner = "1") {
        const NestingCase& c = GetParam();
        std::string text;
        for (int i = 0; i < levels; ++i) text += c.open[i % 2];
        text += inner;
        for (int i = levels - 1; i >= 0; --i) text += c.close[i % 2];
        return text;
    }
};

TEST_P(JsonNesting, RefusedPastTheLimitByEveryReader) {
    std::string error;
    // The limit is inclusive: 256 levels are read and 257 are refused.
    EXPECT_TRUE(JsonRecord::Parse(Nested(256), &error)) << error;
    EXPECT_FALSE(JsonRecord::Parse(Nested(257), &error));
    EXPECT_EQ(error, "JSON nested deeper than 256 levels");
    // 50,000 levels in a key's value, as a keyword's text could carry them.
    std::string deep = R"({"Type":)" + Nested(50000) + "}";
    EXPECT_FALSE(JsonRecord::Parse(deep, &error));
    EXPECT_EQ(error, "JSON nested deeper than 256 levels");
    EXPECT_FALSE(JsonRecord::Read<Node>(deep).ok());
    // Already past the limit by nesting, whatever the element type, so the list read must fail
    // too.
    EXPECT_FALSE(JsonRecord::ReadList<int>(Nested(300)));
    Node node;
    EXPECT_FALSE(JsonRecord::Merge(node, deep, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("deeper than 256"));
    {
        // Captures what the lookup logs while it runs. "Other" is not in the text, so the lookup
        // cannot stop early and has to get past the deep value.
        engine::LogCapture log;
        EXPECT_FALSE(JsonRecord::FindToken("Other", deep));
    }
}

TEST_P(JsonNesting, LimitIsASetting) {
    // Changes the limit for every reader in the process until it is set again, hence the reset at
    // the end of the test.
    JsonRecord::SetMaxDepth(8);
    std::string error;
    EXPECT_TRUE(JsonRecord::Parse(Nested(8)));
    EXPECT_FALSE(JsonRecord::Parse(Nested(9), &error));
    EXPECT_EQ(error, "JSON nested deeper than 8 levels");
    JsonRecord::SetMaxDepth(0);
    // Setting 0 means the default and not a limit of zero levels.
    EXPECT_EQ(JsonRecord::MaxDepth(), 256);
}

// Arrays and objects are tried alone and in turn, so a reader that counted only one of them would
// let the mixed text through at twice the depth.
INSTANTIATE_TEST_SUITE_P(Kinds, JsonNesting,
                         ::testing::Values(NestingCase{"Arrays", {"[", "["}, {"]", "]"}},
                                           NestingCase{"Objects", {R"({"a":)", R"({"a":)"}, {"}", "}"}},
                                           NestingCase{"Mixed", {"[", R"({"a":)"}, {"]", "}"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- lenient read ----

TEST(JsonRecordLenient, IgnoresUnknownKeysAtEveryLevel) {
    // W is unknown inside the nested record and must not stop X beside it from being read, so
    // leniency has to be passed down and not apply to the top object only.
    auto read = JsonRecord::ReadLenient<ObjRec>(R"({"Unknown":[1,{}],"ID":3,"TopOffset":{"W":1,"X":2}})");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.record->ID, 3);
    EXPECT_FLOAT_EQ(read.record->TopOffset.X, 2);
    // Values of known keys must still fit.
    EXPECT_FALSE(JsonRecord::ReadLenient<ObjRec>(R"({"ID":"3"})").ok());
}

TEST(JsonRecordLenient, ListOfRecords) {
    std::string error;
    auto list = JsonRecord::ReadList<Vec3Rec>(R"([{"X":1,"extra":0},{"Y":2}])", JsonReadMode::Lenient, &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_FLOAT_EQ((*list)[1].Y, 2);
    // The same extra key that was ignored above is an error in strict mode, and the path starts
    // with the element's index because a list has no name.
    EXPECT_FALSE(JsonRecord::ReadList<Vec3Rec>(R"([{"X":1,"extra":0}])", JsonReadMode::Strict, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("[0].extra"));
    EXPECT_FALSE(JsonRecord::ReadList<Vec3Rec>(R"({"X":1})"));

    // One text contains a quote and the other looks like a JSON object. Both must survive writing
    // and reading as plain text.
    auto texts = JsonRecord::ReadList<std::string>(JsonRecord::WriteList<std::string>({"a\"b", "{}"}));
    ASSERT_TRUE(texts);
    EXPECT_THAT(*texts, ::testing::ElementsAre("a\"b", "{}"));
}

// ---- merge ----

TEST(JsonRecordMerge, OnlyTopLevelKeysChangeTheirFields) {
    ObjRec r;
    r.X = 5;
    r.Parent = "P";
    ASSERT_TRUE(JsonRecord::Merge(r, R"({"TopOffset":{"X":1,"Y":2,"Z":3},"X":9})"));
    EXPECT_FLOAT_EQ(r.X, 9);
    EXPECT_FLOAT_EQ(r.TopOffset.Z, 3);
    EXPECT_EQ(r.Parent, "P");

    ObjRec s;
    s.X = 4;
    ASSERT_TRUE(JsonRecord::Merge(s, R"({"Parent":"X","X":1})"));
    EXPECT_EQ(s.Parent, "X");
    EXPECT_FLOAT_EQ(s.X, 1);

    // An empty object is a valid merge that changes nothing, whereas an empty text is an error, as
    // the failure test below shows.
    ASSERT_TRUE(JsonRecord::Merge(s, "{}"));
    EXPECT_FLOAT_EQ(s.X, 1);
}

// A merge converts between texts and plain values where a strict read would refuse: "7" fits a
// whole number, and 12 or false becomes "12" or "False" in a text field. A position given as
// {"x":9} ends up as 9, 0, 0 and not 9, 2, 3, because the old components are not kept.
TEST(JsonRecordMerge, ValuesParsedFromTheirText) {
    struct Case {
        const char* text;
        std::function<bool(const ObjRec&)> check;
    };
    std::vector<Case> cases = {
        {R"({"ID":"7"})", [](const ObjRec& r) { return r.ID == 7; }},
        {R"({"ID":7})", [](const ObjRec& r) { return r.ID == 7; }},
        {R"({"X":"2.5"})", [](const ObjRec& r) { return r.X == 2.5f; }},
        {R"({"X":0.1})", [](const ObjRec& r) { return r.X == 0.1f; }},
        {R"({"Transparent":"true"})", [](const ObjRec& r) { return r.Transparent; }},
        {R"({"Transparent":"TRUE"})", [](const ObjRec& r) { return r.Transparent; }},
        {R"({"Transparent":true})", [](const ObjRec& r) { return r.Transparent; }},
        {R"({"Parent":12})", [](const ObjRec& r) { return r.Parent == "12"; }},
        {R"({"Parent":false})", [](const ObjRec& r) { return r.Parent == "False"; }},
        {R"({"kind":"3"})", [](const ObjRec& r) { return r.kind == Kind::Sphere; }},
        {R"({"Levels":[4]})", [](const ObjRec& r) { return r.Levels == std::vector<int>{4}; }},
        {R"({"first":{"value":2}})", [](const ObjRec& r) { return r.first && r.first->value == 2; }},
        {R"({"position":{"x":9}})", [](const ObjRec& r) { return r.position == engine::Vector3(9, 0, 0); }},
        // null, arrays and objects leave plain fields alone; unknown keys are ignored
        {R"({"ID":null,"X":[1],"Parent":{"a":1},"Nope":1})",
         [](const ObjRec& r) { return r.ID == 1 && r.X == 1.0f && r.Parent == "p"; }},
        // an object replaces a nested record as a fresh record
        {R"({"TopOffset":{"Y":5}})", [](const ObjRec& r) { return r.TopOffset.X == 0 && r.TopOffset.Y == 5; }},
    };
    for (const auto& c : cases) {
        // Every case gets its own record with the same known values, so fields that should be left
        // alone can be told from ones reset to their defaults.
        ObjRec r;
        r.ID = 1;
        r.X = 1;
        r.Parent = "p";
        // Not zero, so the case that merges only Y into TopOffset can show that X does not
        // survive: the nested record is replaced and not merged.
        r.TopOffset.X = 8;
        std::string error;
        ASSERT_TRUE(JsonRecord::Merge(r, c.text, &error)) << c.text << ": " << error;
        EXPECT_TRUE(c.check(r)) << c.text;
    }
}

TEST(JsonRecordMerge, FailureLeavesRecordUnchanged) {
    // Where there is more than one key, the valid Parent comes first, so a merge applied step by
    // step would be caught. Unknown keys are ignored only at the top level: the Q inside TopOffset
    // is an error.
    for (const char* text :
         {R"({"Parent":"new","ID":2.5})", R"({"Parent":"new","ID":"x"})", R"({"Parent":"new","Transparent":"yes"})",
          R"({"Parent":"new","TopOffset":3})", R"({"Parent":"new","TopOffset":{"Q":1}})",
          R"({"Parent":"new","Levels":"1"})", R"({"Parent":"new")", "[1]", ""}) {
        ObjRec r;
        r.Parent = "old";
        r.ID = 3;
        std::string error;
        EXPECT_FALSE(JsonRecord::Merge(r, text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(r.Parent, "old") << text;
        EXPECT_EQ(r.ID, 3) << text;
    }
}

// ---- token reader ----

TEST(JsonRecordToken, ValueOfTopLevelKey) {
    // No expected value means that the key is missing or that its value is null, an array or an
    // object. The key must be at the top level, so X inside TopOffset does not count.
    struct Case {
        const char* key;
        const char* text;
        std::optional<std::string> expected;
    };
    std::vector<Case> cases = {
        {"Type", R"({"Type":"Box"})", "Box"},
        {"Type", R"({"Type":null})", std::nullopt},
        {"Type", R"({"Description":"Type","Type":"Box"})", "Box"},
        {"X", R"({"TopOffset":{"X":1},"X":9})", "9"},
        {"X", R"({"TopOffset":{"X":1}})", std::nullopt},
        {"Flag", R"({"Flag":true})", "True"},
        {"Flag", R"({"Flag":false})", "False"},
        {"N", R"({"N":2.5})", "2.5"},
        {"N", R"({"N":-3})", "-3"},
        {"N", R"({"N":{"a":1}})", std::nullopt},
        {"N", R"({"N":[1]})", std::nullopt},
        {"N", R"({"a":1})", std::nullopt},
        {"N", R"(["N",1])", std::nullopt},
        {"N", R"({"N":1, broken)", "1"}, // the reader stops at the value
        {"N", R"({"a": broken, "N":1})", std::nullopt},
    };
    // Some of the texts are broken, so whatever the reader logs about them is captured for the
    // length of the test.
    engine::LogCapture log;
    for (const auto& c : cases) EXPECT_EQ(JsonRecord::TokenValue(c.key, c.text), c.expected) << c.text;

    // The text of the value is 3 in both lookups, and only the kind tells the number from the
    // string.
    auto token = JsonRecord::FindToken("Type", R"({"Type":3})");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->kind, engine::JsonTokenKind::Number);
    EXPECT_EQ(JsonRecord::FindToken("Type", R"({"Type":"3"})")->kind, engine::JsonTokenKind::String);
}

// ---- writer ----

TEST(JsonRecordWrite, EveryFieldInOrderWithClassType) {
    ObjRec r; // made in code: the class-type field is empty and written as the class name
    // The float must be written as 0.1 and not with the extra digits it would show as a double,
    // 0.10000000149.
    r.X = 0.1f;
    r.Weight = 0.1;
    // Holds a quote, a backslash and a line break, each of which has to be escaped in the written
    // text.
    r.Parent = "a\"b\\c\n";
    r.Levels = {1, 2};
    r.first = std::make_shared<Node>();
    EXPECT_EQ(JsonRecord::Write(r),
              R"({"ClassType":"ObjRec","CommandType":"","Parent":"a\"b\\c\n","ID":0,"Transparent":false,"X":0.1,)"
              R"("Weight":0.1,"kind":0,"TopOffset":{"X":0,"Y":0,"Z":0},"Levels":[1,2],"Points":[],)"
              R"("position":{"x":1,"y":2,"z":3},"tint":{"r":1,"g":1,"b":1,"a":1},)"
              R"("first":{"value":0,"next":null},"second":null})");
}

TEST(JsonRecordWrite, FloatsRoundTrip) {
    // The values include ones with no exact decimal form, a tiny negative one and 2^24, where
    // whole numbers stop being exact in a float. They are compared exactly, so the writer must
    // give enough digits to restore the same float.
    for (float f : {0.1f, 1.0f / 3.0f, 3.28084f, -1e-7f, 16777216.0f, 1e38f, 123.456f, 0.0f}) {
        ObjRec r;
        r.X = f;
        auto back = JsonRecord::Read<ObjRec>(JsonRecord::Write(r));
        ASSERT_TRUE(back.ok()) << back.error;
        EXPECT_EQ(back.record->X, f);
    }
    // JSON has no notation for NaN, so it is written as null and does not come back as a number.
    ObjRec n;
    n.X = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THAT(JsonRecord::Write(n), ::testing::HasSubstr(R"("X":null)"));
}

TEST(JsonRecordWrite, InvalidUtf8IsReplaced) {
    ObjRec r;
    // The literal is split because the b would otherwise be read as a further hex digit. The lone
    // byte FF is expected back as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    r.Parent = "a\xff"
               "b";
    EXPECT_THAT(JsonRecord::Write(r), ::testing::HasSubstr("\"Parent\":\"a\xEF\xBF\xBD"
                                                           "b\""));
}

TEST(JsonRecordWrite, WrittenTextReadsBackStrictly) {
    ObjRec r;
    r.ID = 42;
    r.Points = {Vec3Rec{}, Vec3Rec{}};
    r.Points[1].Y = 2;
    r.tint = engine::Color(0.25f, 0.5f, 0.75f, 1);
    auto back = JsonRecord::Read<ObjRec>(JsonRecord::Write(r));
    ASSERT_TRUE(back.ok()) << back.error;
    // Compares the written forms, which cover every field in the table. The original's class-type
    // field is empty and the copy's is filled, yet both write ObjRec.
    EXPECT_EQ(JsonRecord::Write(*back.record), JsonRecord::Write(r));
    EXPECT_EQ(back.record->ClassType, "ObjRec");
}

// ---- deep copy ----

TEST(JsonRecordClone, SharedReferencesStayShared) {
    ObjRec r;
    r.first = std::make_shared<Node>();
    r.first->value = 1;
    r.first->next = std::make_shared<Node>();
    // The node can now be reached in two ways, through first->next and through second. The copy
    // must contain one new node for it and not two.
    r.second = r.first->next; // the same record twice
    r.TopOffset.X = 4;

    auto copy = JsonRecord::Clone(r);
    ASSERT_NE(copy->first, nullptr);
    EXPECT_NE(copy->first, r.first);
    EXPECT_EQ(copy->first->value, 1);
    EXPECT_NE(copy->second, r.second);
    EXPECT_EQ(copy->second, copy->first->next);
    EXPECT_FLOAT_EQ(copy->TopOffset.X, 4);

    // Changing the copy must not reach the original, which proves that the node was duplicated and
    // not merely shared.
    copy->first->value = 5;
    EXPECT_EQ(r.first->value, 1);
}

TEST(JsonRecordClone, CyclesAreCopiedOnce) {
    auto a = std::make_shared<Node>();
    a->next = std::make_shared<Node>();
    // Closes a ring of two nodes. A copy that did not remember the nodes it had already made would
    // go round it forever.
    a->next->next = a;
    // The copy comes back as a pointer to the base record, hence the cast to the class that was
    // passed in.
    auto copy = std::static_pointer_cast<Node>(JsonRecord::CloneShared(a));
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->next->next, copy);
    a->next->next.reset(); // break the cycles so nothing leaks
    copy->next->next.reset();
}

// The position is a private member that the table knows only as a getter and setter pair, and the
// copy must still have it. The last check makes sure that the copy has the full derived class.
TEST(JsonRecordClone, KeepsMembersOutsideTheTable) {
    CabRec c;
    Vec3Rec v;
    v.Z = 3;
    c.SetPos(v);
    auto copy = JsonRecord::Clone(c);
    EXPECT_FLOAT_EQ(copy->GetPos().Z, 3);
    EXPECT_EQ(&copy->GetRecordClass(), &CabRec::StaticRecordClass());
}

// Counting what a record holds (the undo list's memory limit): a record held
// by value counts its texts, and one of numbers only adds nothing.
struct HolderRec : engine::Record {
    // One member can own no heap memory and the other can, so the count must look into each nested
    // record by its class.
    Vec3Rec numbers;
    BaseRec named;
    VQ_RECORD(HolderRec, engine::Record)
    static void Fields(engine::RecordFields<HolderRec>& f) {
        f.Field("numbers", &HolderRec::numbers).Field("named", &HolderRec::named);
    }
};

TEST(JsonRecordBytes, CountsTextsOfRecordsHeldByValue) {
    const engine::RecordClass& type = HolderRec::StaticRecordClass();
    EXPECT_FALSE(Vec3Rec::StaticRecordClass().MayHoldHeap());
    EXPECT_TRUE(type.MayHoldHeap());
    HolderRec h;
    const size_t bare = type.Bytes(h);
    // With all texts empty the count is just the object's own size, which already includes the
    // records held by value.
    EXPECT_EQ(bare, sizeof(HolderRec));
    h.numbers.X = 5;
    EXPECT_EQ(type.Bytes(h), bare);
    // Long enough not to fit inside the string object itself, so its characters must be on the
    // heap.
    h.named.CommandType = std::string(100, 'x');
    // At least, and not exactly, 100 more, because a string may reserve more room than its length.
    EXPECT_GE(type.Bytes(h), bare + 100);
}

} // namespace
