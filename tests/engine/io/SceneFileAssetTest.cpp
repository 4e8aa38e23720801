// Shared assets by resource name and enumerations by name in scene files.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/SceneFile.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// A shared asset type of the test's own.
class AssetShade : public Object {
    VQ_TYPE(AssetShade, Object)
};
VQ_DEFINE_TYPE(AssetShade)

class AssetLamp : public Behaviour {
    VQ_TYPE(AssetLamp, Behaviour)
public:
    // The numbers matter because scene files may give a mode by number as well as by name.
    enum class Mode { Off = 0, Dim = 1, Bright = 2 };
    std::shared_ptr<AssetShade> shade;
    Mode mode = Mode::Off;
    static void Register(TypeInfo& type) {
        // Names are listed in the order of the values from 0, so "Bright" in third place reads as
        // 2. A new mode has to be added at the same position in both lists.
        type.Asset("shade", &AssetLamp::shade).EnumField("mode", &AssetLamp::mode, {"Off", "Dim", "Bright"});
    }
};
VQ_DEFINE_TYPE(AssetLamp)

// Not a shade: a shade field refuses it.
class AssetRecipe : public Object {
    VQ_TYPE(AssetRecipe, Object)
};
VQ_DEFINE_TYPE(AssetRecipe)

class SceneFileAssetTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        glass = std::make_shared<AssetShade>();
        // The resolver records what it was asked for and hands out the recipe whatever type is
        // wanted, leaving the type check to the scene loader.
        SceneFile::SetAssetResolver([this](const std::string& name, const TypeInfo& type) -> std::shared_ptr<Object> {
            asked = name + " as " + type.name();
            if (name == "Materials/Glass") return glass;
            if (name == "Recipes/Soup") return std::make_shared<AssetRecipe>();
            return nullptr;
        });
    }
    void TearDown() override {
        // The resolver holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        SceneFile::SetAssetResolver(nullptr);
        WorldTest::TearDown();
    }
    // Wraps the given fields in a scene with one lamp. Returns null when no template or lamp was
    // made, so callers check before use.
    AssetLamp* Build(const std::string& fields) {
        const std::string text =
            R"({"objects": [{"name": "Lamp", "components": [{"type": "AssetLamp", "fields": )" + fields + "}]}]}";
        GameObject* made = SceneFile::BuildTemplate(text, "Lamp");
        return made ? made->GetComponent<AssetLamp>() : nullptr;
    }
    std::shared_ptr<AssetShade> glass;
    std::string asked;
};

TEST_F(SceneFileAssetTest, AnAssetFieldTakesTheResourceOfItsType) {
    AssetLamp* lamp = Build(R"({"shade": {"asset": "Materials/Glass"}, "mode": "Bright"})");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->shade, glass);
    EXPECT_EQ(asked, "Materials/Glass as AssetShade");
    EXPECT_EQ(lamp->mode, AssetLamp::Mode::Bright);
    // Copies share the asset.
    GameObject* copy = Object::Instantiate(lamp->gameObject());
    EXPECT_EQ(copy->GetComponent<AssetLamp>()->shade, glass);
    // A null asset is accepted, and the number 1 selects Dim.
    EXPECT_EQ(Build(R"({"shade": null, "mode": 1})")->mode, AssetLamp::Mode::Dim);
}

TEST_F(SceneFileAssetTest, WhatDoesNotFitIsLoggedAndLeftOut) {
    struct Case {
        const char* fields;
        const char* logged;
    };
    // The first two cases differ in who refuses: no resource was found, or one of the wrong type
    // was. An extra key such as tint spoils the whole asset entry although the resource exists, 3
    // and -1 lie just outside the values 0 to 2, and true is not taken as 1.
    for (const Case& c : {
             Case{R"({"shade": {"asset": "Materials/Paper"}})",
                  "'Lamp': AssetLamp.shade: no AssetShade \"Materials/Paper\""},
             Case{R"({"shade": {"asset": "Recipes/Soup"}})",
                  "'Lamp': AssetLamp.shade: \"Recipes/Soup\" is not a AssetShade"},
             Case{R"({"shade": "Materials/Glass"})", "'Lamp': AssetLamp.shade takes {\"asset\": \"<resource name>\"}"},
             Case{R"({"shade": {"asset": "Materials/Glass", "tint": 1}})", "AssetLamp.shade takes {\"asset\""},
             Case{R"({"mode": "Blinding"})", "'Lamp': AssetLamp.mode takes one of Off, Dim, Bright"},
             Case{R"({"mode": 3})", "'Lamp': AssetLamp.mode takes one of Off, Dim, Bright"},
             Case{R"({"mode": -1})", "AssetLamp.mode takes one of"},
             Case{R"({"mode": true})", "AssetLamp.mode takes one of"},
         }) {
        // A fresh capture for each case keeps an earlier warning from satisfying a later check.
        LogCapture log;
        AssetLamp* lamp = Build(c.fields);
        ASSERT_NE(lamp, nullptr) << c.fields;
        // A bad field costs only itself: the lamp is still built and the field keeps its default.
        EXPECT_EQ(lamp->shade, nullptr) << c.fields;
        EXPECT_EQ(lamp->mode, AssetLamp::Mode::Off) << c.fields;
        EXPECT_TRUE(log.Contains(LogType::Warning, c.logged)) << c.fields;
    }
}

} // namespace
