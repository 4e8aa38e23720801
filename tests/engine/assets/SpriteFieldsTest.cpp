/*
 * Checks that sprites named in scene JSON end up in a component's fields. A small component
 * registers two JSON fields whose readers pass the text on to SpriteFields, one for a single
 * sprite and one for a list. The fixture writes three images below a temporary resource root, and
 * each test builds a template from JSON and looks at the component that results. A value that
 * cannot be read must leave its field as it was and be logged, without stopping the component from
 * being made.
 */
#include "engine/assets/SpriteFields.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneLinks.h"
#include "engine/io/SceneFile.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

class Look : public Behaviour {
    VQ_TYPE(Look, Behaviour)

public:
    Look() : Behaviour(false) {}
    Look(const Look& other) = default;
    std::shared_ptr<Sprite> hair;
    std::vector<std::shared_ptr<Sprite>> skins;
    // The result tells the caller whether the value could be read; the log message that the
    // failure test looks for depends on it.
    bool ReadHair(std::string_view json, SceneLinks&) { return SpriteFields::ReadInto(json, hair); }
    bool ReadSkins(std::string_view json, SceneLinks&) { return SpriteFields::ReadListInto(json, skins); }
    static void Register(TypeInfo& type) {
        // The names given here are the keys expected under "fields" in the JSON.
        type.JsonField("hair", &Look::ReadHair).JsonField("skins", &Look::ReadSkins);
    }
};
VQ_DEFINE_TYPE(Look)

class SpriteFieldsTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Unique per process and test, so that parallel runs do not share files.
        dir =
            std::filesystem::temp_directory_path() / ("vq-sprites-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "assets" / "Imgs");
        for (const char* name : {"Hair_Black", "Skin_Light", "Skin_Dark"}) {
            Texture2D t(2, 2, TextureFormat::RGBA32);
            const std::vector<std::uint8_t> png = *t.EncodeToPNG();
            // The temporary stream is closed at the end of the statement, so the image is complete
            // before it is loaded by name.
            std::ofstream(dir / "assets" / "Imgs" / (std::string(name) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        Resources::SetRoot(dir / "assets");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WorldTest::TearDown();
    }
    // Puts the given JSON object into a scene with a single object and returns its component, or
    // null when no template could be built. The braces of the fields come from the caller, and the
    // type has to be written as it was registered.
    Look* Built(const std::string& fields) {
        GameObject* made = SceneFile::BuildTemplate(
            R"({"objects": [{"name": "Screen", "components": [{"type": "Look", "fields": )" + fields + "}]}]}",
            "Screen");
        return made ? made->GetComponent<Look>() : nullptr;
    }
    std::filesystem::path dir;
};

TEST_F(SpriteFieldsTest, ASpriteAndAListOfThemByResourceName) {
    Look* look = Built(R"({"hair": {"sprite": "Imgs/Hair_Black"},
                           "skins": [{"sprite": "Imgs/Skin_Light"}, {"sprite": "Imgs/Skin_Dark"}]})");
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->hair);
    EXPECT_EQ(look->hair->name, "Hair_Black");
    // The sprite covers the whole width of the 2 by 2 image.
    EXPECT_EQ(look->hair->rect.width, 2.0f);
    ASSERT_EQ(look->skins.size(), 2u);
    EXPECT_EQ(look->skins[0]->name, "Skin_Light");
    EXPECT_EQ(look->skins[1]->name, "Skin_Dark");
}

TEST_F(SpriteFieldsTest, AValueThatNamesNoSpriteLeavesTheFieldAndIsLogged) {
    // The fourth case matters most for lists: its first sprite is good and its second missing, and
    // still the list must stay empty, so a list is taken over whole or not at all. The last one
    // gives a single sprite where a list is expected.
    struct Case {
        const char* fields;
    } cases[] = {
        {R"({"hair": {"sprite": "Imgs/Missing"}})"},
        {R"({"hair": {"sprite": 3}})"},
        {R"({"hair": {"texture": "Imgs/Hair_Black"}})"},
        {R"({"skins": [{"sprite": "Imgs/Skin_Light"}, {"sprite": "Imgs/Missing"}]})"},
        {R"({"skins": {"sprite": "Imgs/Skin_Light"}})"},
    };
    for (const Case& c : cases) {
        // Captures anew for each case, so that every bad value has to produce its own message.
        LogCapture log;
        Look* look = Built(c.fields);
        ASSERT_NE(look, nullptr) << c.fields;
        EXPECT_FALSE(look->hair) << c.fields;
        EXPECT_TRUE(look->skins.empty()) << c.fields;
        EXPECT_TRUE(log.Contains("could not be read")) << c.fields;
    }
}

} // namespace
