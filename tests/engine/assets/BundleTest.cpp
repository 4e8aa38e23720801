/*
 * Writes a small object tree to glTF binary bytes and checks that it comes back intact from
 * memory, from a local HTTP server and from a file under the resource root. The fixture builds the
 * tree, keeps only its bytes and serves them, so whatever a test finds afterwards was read from
 * those bytes. Downloads advance while frames run, so tests pump frames until an operation reports
 * that it is done. The remaining tests feed in missing, malformed or hostile data and expect an
 * empty result with an error text.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "support/LocalHttpServer.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// The server and the bytes belong to the fixture, so each test gets its own copy of both and can
// fetch, cache and unload without regard to the others.
class BundleTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A booth: a root with a red, textured box turned and moved, and an empty marker.
        GameObject* root = GameObject::Create("Booth");
        GameObject* box = CreatePrimitive(PrimitiveType::Cube);
        box->name = "Counter";
        box->transform()->SetParent(root->transform(), false);
        box->transform()->SetLocalPosition({1, 2, 3});
        box->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 10));
        box->transform()->SetLocalScale({2, 1, 1});
        // Shader, half-transparent colour, name and texture all differ from a plain material, so
        // that losing one of them in the round trip shows up.
        auto mat = std::make_shared<Material>(Shader::Find("VOSK/LitAlpha"));
        mat->name = "CounterMat";
        mat->SetColor(Color(1, 0, 0, 0.5f));
        auto tex = std::make_shared<Texture2D>(2, 2);
        tex->name = "Logo";
        // One blue pixel off the diagonal: a flip on either axis would move it to (0, 0) or (1,
        // 1), and swapped axes would move it to (0, 1), which the round trip test expects to be
        // white.
        tex->SetPixel(1, 0, Color::blue);
        mat->SetMainTexture(tex);
        box->GetComponent<Renderer>()->SetSharedMaterial(mat);
        GameObject* marker = GameObject::Create("Spawn");
        marker->transform()->SetParent(box->transform(), false);
        auto bytes = WriteBundle(*root);
        ASSERT_TRUE(bytes.has_value());
        glb = *bytes;
        // Destroyed at once, so that a later search for "Counter" cannot find the source object
        // instead of a loaded copy.
        Object::DestroyImmediate(root);

        server.http().Get("/bundles/booth.glb", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(glb.begin(), glb.end()), "model/gltf-binary");
        });
        // Answers with success but a body that is no bundle, so this failure has to come from
        // reading the data and not from the HTTP status.
        server.http().Get("/bundles/junk.glb", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("nope", "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }

    // Runs frames until the operation is done, since its progress may depend on them. Gives up
    // after 500 rounds, at least one second of real time, and returns false then, so a stuck
    // download fails the test instead of hanging it.
    template <class Op>
    bool Wait(const std::shared_ptr<Op>& op) {
        for (int i = 0; i < 500 && !op->isDone(); ++i) {
            Application::RunFrame(0.01f);
            // Gives the transfer real time to proceed; 500 frames alone could be over before the
            // server has answered.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return op->isDone();
    }

    std::vector<std::uint8_t> glb;
    // Declared after glb and therefore destroyed before it, as the booth handler reads glb through
    // the fixture.
    vqtest::LocalHttpServer server;
};

TEST_F(BundleTest, RoundTripKeepsNamesPosesMeshesAndMaterials) {
    auto bundle = AssetBundle::LoadFromMemory(glb, "booth");
    ASSERT_NE(bundle, nullptr);
    GameObject* main = bundle->mainAsset();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isTemplate());
    EXPECT_EQ(main->name, "Booth");
    GameObject* counter = bundle->LoadAsset("Counter");
    ASSERT_NE(counter, nullptr);
    Transform* t = counter->transform();
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
    // Compared by angle with a small allowance, because the stored parts are rounded and two
    // quaternions of opposite sign are the same rotation. Position and scale have to match as they
    // are.
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 30, 10)), 0.0f, 0.05f);
    EXPECT_EQ(t->localScale(), Vector3(2, 1, 1));
    ASSERT_EQ(t->childCount(), 1);
    EXPECT_EQ(t->GetChild(0)->gameObject()->name, "Spawn");
    auto mesh = counter->GetComponent<MeshFilter>()->sharedMesh();
    auto cube = Primitives::GetMesh(PrimitiveType::Cube);
    // Six faces with four corners each; corners are not shared between faces. The loop compares by
    // index, so the order of the vertices has to survive as well.
    ASSERT_EQ(mesh->vertexCount(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(mesh->vertices()[i], cube->vertices()[i]) << i;
        EXPECT_EQ(mesh->uv()[i], cube->uv()[i]) << i;
    }
    EXPECT_EQ(mesh->triangles(), cube->triangles()); // winding survives the mirror
    auto mat = counter->GetComponent<Renderer>()->sharedMaterial();
    EXPECT_EQ(mat->name, "CounterMat");
    EXPECT_EQ(mat->shader()->name, "VOSK/LitAlpha");
    EXPECT_EQ(mat->color(), Color(1, 0, 0, 0.5f));
    auto tex = std::dynamic_pointer_cast<Texture2D>(mat->mainTexture());
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetPixel32(1, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(tex->GetPixel32(0, 1), Color32(255, 255, 255, 255));
}

TEST_F(BundleTest, FetchedByUrlInstancedAndUnloaded) {
    auto op = BundleDownloader::Load(server.Url("/bundles/booth.glb"));
    ASSERT_TRUE(Wait(op));
    ASSERT_NE(op->bundle, nullptr) << op->error;
    // The bundle takes its name from the last part of the address without the extension.
    EXPECT_EQ(op->bundle->name, "booth");
    GameObject* a = op->bundle->InstantiateMain();
    GameObject* b = op->bundle->InstantiateMain();
    EXPECT_EQ(a->name, "Booth(Clone)");
    // The template and the second copy hold a "Counter" too, so this pins down that the search
    // passes over the template and returns the first copy's.
    EXPECT_EQ(GameObject::Find("Counter"), a->transform()->Find("Counter")->gameObject());
    // The raw pointers are not to be used once the bundle is unloaded; these references turn empty
    // when their objects are destroyed, which is what the checks below rely on.
    Ref<GameObject> ra(a), rb(b);
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);

    // A second load comes from the download cache; clearing the cache fetches again.
    EXPECT_TRUE(BundleDownloader::IsCached(server.Url("/bundles/booth.glb")));
    auto again = BundleDownloader::Load(server.Url("/bundles/booth.glb"));
    // No frame has run since the call, so a cached bundle must be ready as soon as Load returns.
    EXPECT_TRUE(again->isDone());
    EXPECT_TRUE(again->fromCache);
    BundleDownloader::ClearCache();
    EXPECT_FALSE(BundleDownloader::IsCached(server.Url("/bundles/booth.glb")));

    // With true the copies go together with the bundle, although the test never destroys them
    // itself.
    op->bundle->Unload(true);
    Application::RunFrame(0.01f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(op->bundle->mainAsset(), nullptr);
    AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleTest, FailuresAreReportedNotWaitedOn) {
    LogCapture log;
    struct Case {
        std::string url;
        std::string error;
    };
    // Three stages can fail: the status, the content and the connection itself. The port of the
    // last one has no listener.
    std::vector<Case> cases = {
        {server.Url("/bundles/missing.glb"), "404 Not Found"},
        {server.Url("/bundles/junk.glb"), "not a glTF binary file"},
        {"http://127.0.0.1:" + std::to_string(vqtest::UnusedLocalPort()) + "/x.glb", ""},
    };
    for (const Case& c : cases) {
        auto op = BundleDownloader::Load(c.url, 5);
        ASSERT_TRUE(Wait(op)) << c.url;
        EXPECT_EQ(op->bundle, nullptr);
        EXPECT_FALSE(op->error.empty());
        // The text for a failed connection is left open; for that case it is enough that there is
        // one.
        if (!c.error.empty()) {
            EXPECT_EQ(op->error, c.error);
        }
        // A failed load must not leave an entry behind that would make the address look cached.
        EXPECT_FALSE(BundleDownloader::IsCached(c.url));
    }
    EXPECT_TRUE(log.Contains(LogType::Error, "404 Not Found"));
}

// A .glb with the given JSON chunk and, when not empty, a binary chunk.
std::vector<std::uint8_t> Glb(std::string json, std::vector<std::uint8_t> bin = {}) {
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin.push_back(0);
    // A 12-byte file header, then for each chunk an 8-byte head and its data, padded to a multiple
    // of four with spaces for JSON and zeros for binary. For example, 41 characters of JSON become
    // 44 and the file 64 bytes; 12 bytes of binary data bring it to 84.
    std::vector<std::uint8_t> bytes(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size()));
    // Copying the bytes allows any offset, and it writes the machine's own byte order, which has
    // to be little-endian to match the format.
    auto put = [&](size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    std::memcpy(bytes.data(), "glTF", 4);
    put(4, 2);
    // The length in the header counts the whole file, header included, whereas the chunk lengths
    // count only their padded data.
    put(8, static_cast<std::uint32_t>(bytes.size()));
    put(12, static_cast<std::uint32_t>(json.size()));
    put(16, 0x4E4F534A); // "JSON"
    std::memcpy(&bytes[20], json.data(), json.size());
    if (!bin.empty()) {
        // The binary chunk starts right after the padded JSON, so its position is only right once
        // the padding has been added.
        size_t at = 20 + json.size();
        put(at, static_cast<std::uint32_t>(bin.size()));
        put(at + 4, 0x004E4942); // "BIN"
        std::memcpy(&bytes[at + 8], bin.data(), bin.size());
    }
    return bytes;
}

TEST_F(BundleTest, ExternalFilesAndBrokenDataAreRefused) {
    // Leaves the JSON object open; each case that uses it adds its own members and the closing
    // brace.
    const std::string head = R"({"asset":{"version":"2.0"},"scene":0,)";
    // Twelve bytes are exactly one VEC3 of 32-bit floats, so an accessor with a count above one
    // already reaches past the end.
    const std::string box = R"("buffers":[{"byteLength":12}],"bufferViews":[{"buffer":0,"byteLength":12}],)";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The accessor's count times 12 bytes is 2^64 + 8. In 64 bits that wraps to 8 and would seem
    // to fit the 12-byte buffer, so a check on the product alone would let it through. The last
    // case cuts a valid bundle in half, so the length in its header is greater than the data.
    const Case cases[] = {
        {"buffer pointing at a file on this machine",
         Glb(R"({"asset":{"version":"2.0"},"buffers":[{"uri":"/etc/hostname","byteLength":4}]})")},
        // Each would otherwise repeat its subtree (2^256 copies for the first).
        {"node cycle", Glb(head + R"("scenes":[{"nodes":[0]}],"nodes":[{"children":[1,1]},{"children":[0]}]})")},
        {"child shared by two parents",
         Glb(head + R"("scenes":[{"nodes":[0]}],"nodes":[{"children":[1,2]},{"children":[2]},{}]})")},
        {"root listed twice", Glb(head + R"("scenes":[{"nodes":[0,0]}],"nodes":[{}]})")},
        {"accessor count past its buffer",
         Glb(head + box +
                 R"("accessors":[{"bufferView":0,"componentType":5126,"count":1537228672809129302,"type":"VEC3"}],)"
                 R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"scenes":[{"nodes":[0]}],)"
                 R"("nodes":[{"mesh":0}]})",
             std::vector<std::uint8_t>(12, 0))},
        {"truncated data", std::vector<std::uint8_t>(glb.begin(), glb.begin() + static_cast<long>(glb.size() / 2))},
    };
    LogCapture log;
    for (const Case& c : cases) {
        // Made anew for each case, so that a text found here cannot stem from the case before.
        std::string error;
        EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes, "evil", &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleTest, ResourcesServeGlbTemplatesAndImagesDownload) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("vq-bundle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Models");
    {
        // The inner block closes the stream, so the file is complete on disk before it is loaded.
        std::ofstream out(dir / "Models" / "Booth_Generic.glb", std::ios::binary);
        out.write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));
    }
    Resources::SetRoot(dir);
    GameObject* t = Resources::Load<GameObject>("Models/Booth_Generic");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->transform()->Find("Counter"), nullptr);
    // With the file gone, the second Load further down can only succeed from what Resources has
    // kept, and it must return the same template.
    std::filesystem::remove_all(dir);
    // Unloading every bundle leaves Resources' templates alone.
    Ref<GameObject> kept(t);
    // A .glb read through Resources is not listed as a loaded bundle, which is why unloading them
    // all does not touch it.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    AssetBundle::UnloadAllAssetBundles(true);
    Application::RunFrame(0.01f);
    EXPECT_TRUE(kept);
    EXPECT_EQ(Resources::Load<GameObject>("Models/Booth_Generic"), t);

    Texture2D img(3, 1, TextureFormat::RGB24);
    img.SetPixel(2, 0, Color::red);
    auto png = *img.EncodeToPNG();
    // The handler holds its own copy of the image, so it does not depend on the local variable.
    server.http().Get("/img/logo.png", [png](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    auto op = ImageDownloader::Load(server.Url("/img/logo.png"));
    ASSERT_TRUE(Wait(op));
    ASSERT_NE(op->texture, nullptr) << op->error;
    EXPECT_EQ(op->texture->GetPixel32(2, 0), Color32(255, 0, 0, 255));
    LogCapture log;
    auto missing = ImageDownloader::Load(server.Url("/img/none.png"));
    ASSERT_TRUE(Wait(missing));
    EXPECT_EQ(missing->texture, nullptr);
    EXPECT_EQ(missing->error, "404 Not Found");
}

} // namespace
