/*
 * Checks how JSON text is merged into an existing record, searched for a single key, and turned
 * into a new record chosen by type name, and how records are copied. One small record with text,
 * integer, float and nested fields serves as the target wherever a record is needed.
 */
#include "core/JsonUtil.h"

#include <gtest/gtest.h>

#include "core/SerializableVector.h"
#include "core/commands/AbstractParameter.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

struct LevelRecord : AbstractParameter {
    std::string ID;
    int Level = 0;
    float X = 0;
    SerializableQuaternion TopOffset;
    VQ_RECORD(LevelRecord, AbstractParameter)
    static void Fields(engine::RecordFields<LevelRecord>& f) {
        f.Field("ID", &LevelRecord::ID)
            .Field("Level", &LevelRecord::Level)
            .Field("X", &LevelRecord::X)
            .Field("TopOffset", &LevelRecord::TopOffset);
    }
};

TEST(JsonUtilTest, MergeExamples) {
    struct Case {
        const char* json;
        bool ok;
        int level;
        float x;
        std::string id;
    };
    const Case cases[] = {
        {R"({"X":2.5})", true, 3, 2.5f, "a"},         {R"({})", true, 3, 1, "a"},
        {R"({"Level":2.5})", false, 3, 1, "a"},       {R"({"Level":"7"})", true, 7, 1, "a"},
        {R"({"ID":"X","X":4})", true, 3, 4, "X"},     // a text value equal to a key name does not count
        {R"({"X":9,"Level":"x"})", false, 3, 1, "a"}, // nothing changes when any value fails
    };
    for (const Case& c : cases) {
        // Each row gets a fresh record with known values, so that a key missing from the text
        // shows as an unchanged field.
        LevelRecord r;
        r.ID = "a";
        r.Level = 3;
        r.X = 1;
        std::string error;
        EXPECT_EQ(JsonUtil::PopulateObject(r, c.json, &error), c.ok) << c.json;
        EXPECT_EQ(error.empty(), c.ok) << c.json;
        EXPECT_EQ(r.Level, c.level) << c.json;
        EXPECT_FLOAT_EQ(r.X, c.x) << c.json;
        EXPECT_EQ(r.ID, c.id) << c.json;
    }
}

TEST(JsonUtilTest, NestedKeysNeverMatch) {
    LevelRecord r;
    // The nested X of 1 must not land in the outer X, which takes the 9.
    ASSERT_TRUE(JsonUtil::PopulateObject(r, R"({"TopOffset":{"X":1,"Y":2,"Z":3},"X":9})"));
    EXPECT_FLOAT_EQ(r.X, 9);
    EXPECT_EQ(r.TopOffset.ToRawVector3(false), engine::Vector3(1, 2, 3));
    // The flag negates Z: (1, 2, 3) becomes (1, 2, -3). ToNative further down applies the same
    // flip.
    EXPECT_EQ(r.TopOffset.ToRawVector3(true), engine::Vector3(1, 2, -3));
}

TEST(JsonUtilTest, TokenValues) {
    EXPECT_EQ(JsonUtil::GetTokenValue("Type", R"({"Type":"Box"})"), "Box");
    // A JSON null counts as no value, as do a key found only in a nested object and text that
    // breaks off. A boolean comes back as True, with a capital T.
    EXPECT_EQ(JsonUtil::GetTokenValue("Type", R"({"Type":null})"), std::nullopt);
    EXPECT_EQ(JsonUtil::GetTokenValue("Type", R"({"Description":"Type","Type":"Box"})"), "Box");
    EXPECT_EQ(JsonUtil::GetTokenValue("Type", R"({"A":{"Type":"Box"}})"), std::nullopt);
    EXPECT_EQ(JsonUtil::GetTokenValue("Flag", R"({"Flag":true})"), "True");
    EXPECT_EQ(JsonUtil::GetTokenValue("Type", R"({"Type":)"), std::nullopt);
}

TEST(JsonUtilTest, DynamicReadAndDeepCopy) {
    engine::World::Reset();
    // Reading by type name fails until Initialize has run.
    EXPECT_FALSE(JsonUtil::DynamicToObject("LevelRecord", "{}").ok());
    JsonUtil::Initialize();
    auto read = JsonUtil::DynamicToObject("LevelRecord", R"({"Level":4})");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(static_cast<LevelRecord&>(*read.record).Level, 4);
    EXPECT_EQ(static_cast<LevelRecord&>(*read.record).ClassType, "LevelRecord");
    EXPECT_FALSE(JsonUtil::DynamicToObject("NoSuchRecord", "{}").ok());
    EXPECT_EQ(EngineUtils::CloneObject(static_cast<const LevelRecord*>(nullptr)), nullptr);
    LevelRecord r;
    r.TopOffset.Z = 5;
    auto copy = EngineUtils::CloneObject(&r);
    // Changing the source after the copy shows whether the nested offset is shared; the copy must
    // keep 5.
    r.TopOffset.Z = 1;
    EXPECT_FLOAT_EQ(copy->TopOffset.Z, 5);
    EXPECT_EQ(SerializableVector3(1, 2, 3).ToNative(), engine::Vector3(1, 2, -3));
    engine::World::Reset();
}

} // namespace
