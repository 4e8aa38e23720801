/*
 * Checks what Resources hands out for a name: templates built in code or described in JSON,
 * textures, sprites, materials and audio clips. Most tests write small files below a temporary
 * assets folder, load them without their extension and compare the result. Failed loads have to
 * return null, and a LogCapture made before the load shows whether the message that a content
 * author needs was logged. Loaded things are kept, so several tests compare pointers to see that a
 * second request gives the same object.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// The resource root is a subfolder of dir, not dir itself. This leaves room for files that exist
// just outside the root, which the test on escaping names needs.
class ResourcesTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Process id and test name together make the folder unique, so tests running in parallel
        // do not read or remove each other's files.
        dir =
            std::filesystem::temp_directory_path() / ("vq-resources-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "assets" / "Imgs");
        Resources::SetRoot(dir / "assets");
    }
    // Runs after a failed assertion too, so the folder does not stay behind.
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WorldTest::TearDown();
    }
    // Makes the folders on the way as needed. The stream closes on return, so a Load right after
    // the call sees the whole file, and a second call with the same path replaces the content.
    void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> Png(Color32 c) {
        Texture2D t(3, 2, TextureFormat::RGBA32);
        // Six pixels for the 3 by 2 texture; the two sizes have to be changed together.
        t.SetPixels32(std::vector<Color32>(6, c));
        return *t.EncodeToPNG();
    }
    std::filesystem::path dir;
};

TEST_F(ResourcesTest, TemplatesBuiltInCodeAreMadeOncePerWorld) {
    int builds = 0;
    // The builder receives a root that already exists and only fills it; the child has to be a
    // template as well. The counter tells a cached template from one built again.
    Resources::RegisterTemplate("Viewers/TestViewer", [&](GameObject& root) {
        ++builds;
        GameObject* child = GameObject::CreateTemplate("Screen");
        child->transform()->SetParent(root.transform(), false);
    });
    GameObject* t = Resources::Load<GameObject>("Viewers/TestViewer");
    ASSERT_NE(t, nullptr);
    // Only the last part of the resource name becomes the object's name.
    EXPECT_EQ(t->name, "TestViewer");
    EXPECT_TRUE(t->isTemplate());
    EXPECT_EQ(Resources::Load<GameObject>("Viewers/TestViewer"), t);
    EXPECT_EQ(builds, 1);
    GameObject* copy = Object::Instantiate(t);
    EXPECT_EQ(copy->name, "TestViewer(Clone)");
    EXPECT_EQ(copy->transform()->childCount(), 1);
    // Ends the life of the world's objects, so t and copy must not be used after this. The
    // registration outlives the reset, and the next Load runs the builder a second time.
    engine::World::Reset();
    ASSERT_NE(Resources::Load<GameObject>("Viewers/TestViewer"), nullptr);
    EXPECT_EQ(builds, 2);
}

TEST_F(ResourcesTest, TheTestAvatarIsServedByName) {
    GameObject* t = Resources::Load<GameObject>("TestAvatar");
    ASSERT_NE(t, nullptr);
    GameObject* copy = Object::Instantiate(t);
    EXPECT_EQ(copy->name, "TestAvatar(Clone)");
    auto* animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->isHuman());
    // A sample from the trunk to the finger ends, to catch a skeleton that is only partly mapped.
    for (HumanBodyBones bone : {HumanBodyBones::Hips, HumanBodyBones::Head, HumanBodyBones::LeftThumbProximal,
                                HumanBodyBones::RightLittleDistal, HumanBodyBones::UpperChest}) {
        // Bones that still belonged to the template would be non-null as well, so only the parent
        // check below tells whether the copy's animator was pointed at its own skeleton.
        Transform* b = animator->GetBoneTransform(bone);
        ASSERT_NE(b, nullptr) << HumanBoneName(bone);
        EXPECT_TRUE(b->IsChildOf(copy->transform())) << HumanBoneName(bone); // the copy's own bones
    }
}

TEST_F(ResourcesTest, TexturesAndSpritesFromFiles) {
    WriteFile(dir / "assets" / "Imgs" / "Logo.png", Png(Color32(10, 20, 30, 255)));
    auto tex = Resources::Load<Texture2D>("Imgs/Logo");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->name, "Logo");
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->GetPixel32(2, 1), Color32(10, 20, 30, 255));
    auto sprite = Resources::Load<Sprite>("Imgs/Logo");
    ASSERT_NE(sprite, nullptr);
    // The sprite uses the texture that was loaded before, not a second one made from the same
    // file, and covers its full 3 by 2 pixels.
    EXPECT_EQ(sprite->texture, tex);
    EXPECT_EQ(sprite->rect, Rect(0, 0, 3, 2));
}

TEST_F(ResourcesTest, MaterialsFromJsonFiles) {
    std::string json =
        R"({"shader":"VOSK/LitAlpha","color":[1,0,0,0.5],"floats":{"_Mode":2},"keywords":["_ALPHABLEND_ON"]})";
    // The resource name is the file name without the whole ".mat.json" ending.
    WriteFile(dir / "assets" / "Hands_Skin.mat.json", std::vector<std::uint8_t>(json.begin(), json.end()));
    auto m = Resources::Load<Material>("Hands_Skin");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader()->name, "VOSK/LitAlpha");
    EXPECT_EQ(m->color(), Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(m->GetFloat("_Mode"), 2.0f);
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
    // A shader that is not a string, a document that is not an object, and text that is not JSON
    // at all.
    for (const std::string bad : {R"({"shader":5})", R"([1,2])", "{not json"}) {
        // A new capture for each round, so every failed load has to log its own message, even
        // though the file name stays the same.
        LogCapture log;
        WriteFile(dir / "assets" / "Bad.mat.json", std::vector<std::uint8_t>(bad.begin(), bad.end()));
        EXPECT_EQ(Resources::Load<Material>("Bad"), nullptr) << bad;
        EXPECT_TRUE(log.Contains(LogType::Error, "Bad.mat.json")) << bad;
    }
}

TEST_F(ResourcesTest, UnknownNamesAndWrongTypesGiveNothingAndAreLogged) {
    Resources::RegisterAsset("Booth_Monitor_Material",
                             [] { return std::make_shared<Material>(Shader::Find("Standard")); });
    LogCapture log;
    EXPECT_EQ(Resources::Load<GameObject>("NoSuchThing"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no object template named \"NoSuchThing\""));
    // The name is known but the kind does not fit. The last line shows that the wrong request does
    // not spoil the entry for the right one.
    EXPECT_EQ(Resources::Load<Texture2D>("Booth_Monitor_Material"), nullptr); // a material, not a texture
    EXPECT_TRUE(log.Contains("is a Material, not a Texture2D"));
    EXPECT_NE(Resources::Load<Material>("Booth_Monitor_Material"), nullptr);
}

TEST_F(ResourcesTest, AnOptionalTemplateThatIsAbsentIsNotLogged) {
    Resources::RegisterTemplate("Present", [](GameObject&) {});
    LogCapture log;
    // Being absent is a normal answer here, so it must give null without a message, unlike Load in
    // the test above.
    EXPECT_EQ(Resources::LoadOptionalTemplate("NoSuchThing"), nullptr);
    EXPECT_NE(Resources::LoadOptionalTemplate("Present"), nullptr);
    EXPECT_TRUE(log.Texts().empty()) << testing::PrintToString(log.Texts());
    // There but unreadable, or a refused name: still logged.
    const std::string bad = "{not json";
    // The file exists, so it is not a matter of an optional template being absent; its author has
    // to hear that it could not be used.
    WriteFile(dir / "assets" / "Broken.prefab.json", std::vector<std::uint8_t>(bad.begin(), bad.end()));
    EXPECT_EQ(Resources::LoadOptionalTemplate("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no object template named \"Broken\""));
    EXPECT_EQ(Resources::LoadOptionalTemplate("../Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "refused name"));
}

TEST_F(ResourcesTest, NamesNeverLeaveTheAssetsFolder) {
    // Lies next to the assets folder, so "../secret" leads to a real, readable image. A null
    // result then comes from refusing the name and not from a missing file.
    WriteFile(dir / "secret.png", Png(Color32(1, 2, 3, 255)));
    // A link inside the folder that leads back out. The name "link/secret" has nothing unusual in
    // it, so it can only be caught by looking at where the path really ends.
    std::filesystem::create_directory_symlink(dir, dir / "assets" / "link");
    LogCapture log;
    // Parent steps at the start and in the middle, an absolute path, a backslash, an empty name,
    // an empty part, a drive letter and a single dot.
    for (const char* bad : {"../secret", "/etc/passwd", "Imgs/../../secret", "a\\b", "", "Imgs//x", "C:x", "./x"}) {
        EXPECT_FALSE(Resources::IsSafeName(bad)) << bad;
        EXPECT_EQ(Resources::Load<Texture2D>(bad), nullptr) << bad;
    }
    EXPECT_EQ(Resources::Load<Texture2D>("link/secret"), nullptr); // a link out of the folder
    // Subfolders and spaces stay allowed.
    EXPECT_TRUE(Resources::IsSafeName("Sponsors/Gold/Acme Inc"));
}

} // namespace

#include "engine/media/AudioClip.h"

namespace {

// Builds a WAV file in memory: a 44-byte header and then the samples as 16-bit PCM with one
// channel. 480 samples are 960 bytes of data, so the file has 1004 bytes.
std::vector<std::uint8_t> Wav16Mono(int rate, const std::vector<int16_t>& samples) {
    std::vector<std::uint8_t> out;
    auto put32 = [&](uint32_t v) {
        // Shifts the low byte out first, as the format demands, whatever byte order the machine
        // has.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The size counts what follows this field: 36 more header bytes and the data, so 996 for 480
    // samples.
    put32(36 + data);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    // Format 1 is PCM; the next 1 is the number of channels.
    put16(1);
    put16(1);
    put32(static_cast<uint32_t>(rate));
    // Bytes per second, 96000 at a rate of 48000, since a mono sample takes two bytes. The block
    // size and the bits per sample after it have to agree with this.
    put32(static_cast<uint32_t>(rate * 2));
    put16(2);
    put16(16);
    tag("data");
    put32(data);
    for (int16_t s : samples) put16(static_cast<uint16_t>(s));
    return out;
}

TEST_F(ResourcesTest, AudioClipsLoadFromWavFilesByName) {
    WriteFile(dir / "assets" / "Click_Standard_00.wav", Wav16Mono(48000, std::vector<int16_t>(480, 1000)));
    // Starts like a WAV file but ends after the first tag, so the reader must cope with a header
    // that is cut short.
    WriteFile(dir / "assets" / "Broken.wav", {'R', 'I', 'F', 'F'});
    auto clip = Resources::Load<AudioClip>("Click_Standard_00");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Click_Standard_00");
    LogCapture log;
    EXPECT_EQ(Resources::Load<AudioClip>("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken"));
}

TEST_F(ResourcesTest, DataTemplatesWithPrimitiveAndModelGeometry) {
    // The root's own name gives way to the one from the resource name, "Table". The three children
    // cover a built-in shape, a reference to another template and a shape that does not exist.
    const std::string text = R"({"objects": [{"name": "ignored", "children": [
        {"name": "Top", "geometry": {"primitive": "Cube"}, "scale": [2, 1, 1]},
        {"name": "Leg", "geometry": {"model": "Models/Leg"}},
        {"name": "Odd", "geometry": {"primitive": "Teapot"}}]}]})";
    WriteFile(dir / "assets" / "Props" / "Table.prefab.json", std::vector<std::uint8_t>(text.begin(), text.end()));
    // The model has geometry on its root and on a child, and both must arrive: the root's on the
    // object that refers to it, and the child below that object.
    const std::string leg = R"({"objects": [{"name": "Leg", "geometry": {"primitive": "Cylinder"},
        "children": [{"name": "Foot", "geometry": {"primitive": "Sphere"}}]}]})";
    WriteFile(dir / "assets" / "Models" / "Leg.prefab.json", std::vector<std::uint8_t>(leg.begin(), leg.end()));
    LogCapture log;
    GameObject* table = Resources::LoadTemplate("Props/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->name, "Table");
    EXPECT_EQ(Resources::LoadTemplate("Props/Table"), table); // cached
    GameObject* copy = Object::Instantiate(table);
    EXPECT_NE(copy->transform()->Find("Top")->gameObject()->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    GameObject* legCopy = copy->transform()->Find("Leg")->gameObject();
    // The renderer sits on "Leg" itself and "Foot" is its direct child, so the model's root is
    // merged into the object and not hung below it as another level.
    EXPECT_NE(legCopy->GetComponent<MeshRenderer>(), nullptr);
    ASSERT_EQ(legCopy->transform()->childCount(), 1);
    EXPECT_EQ(legCopy->transform()->GetChild(0)->gameObject()->name, "Foot");
    // An unknown shape costs only that one geometry; the rest of the template still loads, and the
    // message names the object at fault.
    EXPECT_TRUE(log.Contains("'Odd': no geometry \"Teapot\""));
}

TEST_F(ResourcesTest, DataGeometryTakesTheMaterialItNames) {
    const std::string material = R"({"shader": "Unlit/Texture", "color": [0, 1, 0, 1]})";
    WriteFile(dir / "assets" / "Materials" / "Screen.mat.json",
              std::vector<std::uint8_t>(material.begin(), material.end()));
    // One material that exists, one that is missing and one value that is not a name at all.
    const std::string text = R"({"objects": [{"name": "ignored", "children": [
        {"name": "Screen", "geometry": {"primitive": "Quad", "material": "Materials/Screen"}},
        {"name": "Plain", "geometry": {"primitive": "Quad", "material": "Materials/Missing"}},
        {"name": "Odd", "geometry": {"primitive": "Quad", "material": 7}}]}]})";
    WriteFile(dir / "assets" / "Props" / "Screens.prefab.json", std::vector<std::uint8_t>(text.begin(), text.end()));
    LogCapture log;
    GameObject* screens = Resources::LoadTemplate("Props/Screens");
    ASSERT_NE(screens, nullptr);
    auto materialOf = [&](const char* part) {
        return screens->transform()->Find(part)->gameObject()->GetComponent<Renderer>()->sharedMaterial();
    };
    // The same pointer, so parts that name one material share it with everyone who loads it.
    EXPECT_EQ(materialOf("Screen"), Resources::Load<Material>("Materials/Screen"));
    EXPECT_EQ(materialOf("Screen")->color(), Color::green);
    // A material that is not there, or not named: the primitive keeps its own, and the file's author hears of it.
    EXPECT_EQ(materialOf("Plain"), Primitives::DefaultMaterial());
    EXPECT_EQ(materialOf("Odd"), Primitives::DefaultMaterial());
    EXPECT_TRUE(log.Contains("'Plain': no material \"Materials/Missing\""));
    EXPECT_TRUE(log.Contains("'Odd': geometry material is not a resource name"));
}

} // namespace
