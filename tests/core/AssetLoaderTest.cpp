/*
 * Runs the asset loader against an HTTP server inside the test process, for both bundles and
 * images. The fixture builds the bundle and PNG bytes with the engine itself, and the server picks
 * its reply from words in the request path and counts the requests per path. A test starts a load,
 * runs frames until a callback has fired, and then checks caches, use counts, textures and the
 * number of requests. The hit counter is shared with the server threads and is guarded by a mutex.
 */
#include "core/AssetLoader.h"

#include <gtest/gtest.h>
#include <mutex>

#include "core/support/Frames.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/LocalHttpServer.h"
#include "support/WorldTest.h"

namespace {

// A height of 0 means a square image. If encoding fails the result is an empty string.
std::string PngBytes(int size, int height = 0) {
    engine::Texture2D texture(size, height > 0 ? height : size);
    auto png = texture.EncodeToPNG();
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// Builds a real object tree in the current world to have something to write, so it can run only
// once the base fixture has set the world up.
std::string BundleBytes() {
    engine::GameObject* root = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    root->name = "Booth_Type3";
    engine::GameObject::Create("Panel")->transform()->SetParent(root->transform());
    auto bytes = engine::WriteBundle(*root);
    // Takes the source tree out of the world again, so that the objects a test finds come from the
    // loader or from the test itself.
    engine::Object::DestroyImmediate(root);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class AssetLoaderTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        bundle = BundleBytes();
        png = PngBytes(4);
        // The sizes are picked against the template sizes: some exceed their template on one or
        // both sides, Poster matches its template exactly and Small lies below it.
        bigPngs["/Booth/Booth_Table.png"] = PngBytes(2048, 1024);
        bigPngs["/Booth/Backdrop_Large.png"] = PngBytes(600, 4000);
        bigPngs["/Booth/Poster.png"] = PngBytes(1024);
        bigPngs["/Booth/Poster_2.png"] = PngBytes(1024);
        bigPngs["/Booth/Small.png"] = PngBytes(300, 200);
        // The first matching branch wins, so the order counts. The failure words are tested before
        // the PNG branches because paths such as /missing.png also contain .png, and the exact
        // paths of the big images come before the general small PNG.
        server.http().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(hitsMutex); // handlers run on several server threads
                ++hits[req.path];
            }
            // The match is case sensitive and fits only the rewritten address. A loader that asked
            // for the original spelling would fall through to 404.
            if (req.path.find("booth_type3_android.engine3D") != std::string::npos)
                res.set_content(bundle, "application/octet-stream");
            else if (req.path.find("notabundle") != std::string::npos || req.path.find("notimage") != std::string::npos)
                res.set_content("hello", "text/plain");
            else if (req.path.find("missing") != std::string::npos)
                res.status = 404;
            else if (req.path.find("broken") != std::string::npos)
                res.status = 500;
            else if (auto big = bigPngs.find(req.path); big != bigPngs.end())
                res.set_content(big->second, "image/png");
            else if (req.path.find(".png") != std::string::npos)
                res.set_content(png, "image/png");
            else
                res.status = 404;
        });
        ASSERT_TRUE(server.Start());
        loader = engine::GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
        engine::Application::RunFrame(0.02f);
    }
    void TearDown() override {
        // The world, and the loader with it, goes before the server, so no loader is left waiting
        // on a stopped server.
        engine::World::Reset();
        server.Stop();
    }

    engine::GameObject* Target() { return engine::CreatePrimitive(engine::PrimitiveType::Cube); }
    // Null means that the material has no image; the object must have a renderer with a material.
    static std::shared_ptr<engine::Texture> TextureOf(engine::GameObject* object) {
        return object->GetComponent<engine::Renderer>()->material()->mainTexture();
    }
    int Hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(hitsMutex);
        // The path is compared as the server received it, so bundle paths are given in their
        // rewritten lower-case form. A path never asked for reads as 0.
        return hits[path];
    }

    vqtest::LocalHttpServer server;
    std::mutex hitsMutex;
    std::map<std::string, int> hits;
    std::string bundle, png;
    std::map<std::string, std::string> bigPngs; // path: PNG, set before the server starts
    // Owned by the world through its game object; not valid after the world is reset.
    AssetLoader* loader = nullptr;
};

TEST_F(AssetLoaderTest, RequestAddressIsLowerCaseWithTheAndroidSuffix) {
    // The whole address is lowered, host included, and then the extension is replaced, which is
    // why the capital D in the result survives the lowering.
    EXPECT_EQ(AssetLoader::BundleRequestUrl("http://H/Content/BoothType/3/Booth_Type3.engine3d"),
              "http://h/content/boothtype/3/booth_type3_android.engine3D");
    EXPECT_EQ(AssetLoader::BundleRequestUrl("x.ENGINE3D"), "x_android.engine3D");
}

TEST_F(AssetLoaderTest, BundleIsFetchedOnceCachedUnderTheAskedUrlAndCopiedPerRequest) {
    const std::string url = server.Url("/Content/BoothType/3/Booth_Type3.engine3d");
    std::vector<std::string> raised;
    loader->OnAssetBundleLoaded.AddListener(
        [&](const std::string& u, std::shared_ptr<engine::AssetBundle>) { raised.push_back(u); });

    // The first request returns null and starts the download. The caller gets its object by asking
    // again after the loaded event.
    EXPECT_EQ(loader->GetObject(url, 1), nullptr);
    EXPECT_EQ(loader->GetObject(url, 2), nullptr); // downloading: nothing new
    EXPECT_EQ(loader->GetLoadingUrlCount(), 1);
    EXPECT_TRUE(loader->IsLoading());
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !raised.empty(); }));

    // The event and the cache use the URL as the caller wrote it, while the server sees only the
    // lowered one. Mixing the two up would make AlreadyLoaded miss.
    EXPECT_EQ(raised, std::vector<std::string>{url});
    EXPECT_EQ(Hits("/content/boothtype/3/booth_type3_android.engine3D"), 1);
    EXPECT_TRUE(loader->AlreadyLoaded(url));
    EXPECT_EQ(loader->GetLoadingUrlCount(), 0);
    EXPECT_FALSE(loader->IsLoading());
    // Each request after the load gives a new copy made from the cached bundle, without another
    // download.
    engine::GameObject* a = loader->GetObject(url, 1);
    engine::GameObject* b = loader->GetObject(url, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(Hits("/content/boothtype/3/booth_type3_android.engine3D"), 1);
}

// A path on the test server, or a text starting with '!' to stand for a port on which nobody
// listens.
struct BundleFailure {
    const char* path;
};
// Lets the test framework print the path instead of the raw bytes of the struct when a case fails.
void PrintTo(const BundleFailure& f, std::ostream* os) { *os << f.path; }
class BundleFailureTest : public AssetLoaderTest, public ::testing::WithParamInterface<BundleFailure> {};

// Transport error, HTTP error, a reply that is no bundle: the URL leaves the
// loading list, nothing is cached, the waiter hears of it, and a later request retries.
TEST_P(BundleFailureTest, FailureIsToldAndRetriedLater) {
    std::string url = GetParam().path[0] == '!'
                          ? "http://127.0.0.1:" + std::to_string(vqtest::UnusedLocalPort()) + "/x.engine3d"
                          : server.Url(GetParam().path);
    int failed = 0;
    // Adds 1 only when the event names this URL.
    loader->OnAssetBundleFailed.AddListener([&](const std::string& u, const std::string&) { failed += u == url; });
    loader->GetObject(url, 1);
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return failed == 1; }));
    EXPECT_EQ(loader->GetLoadingUrlCount(), 0);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_FALSE(loader->AlreadyLoaded(url));
    EXPECT_TRUE(loader->loadedUrls.empty());

    // If the failed URL had stayed in the loading list, this call would count as a repeat and no
    // second failure would arrive.
    loader->GetObject(url, 1);
    EXPECT_EQ(loader->GetLoadingUrlCount(), 1);
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return failed == 2; }));
}

INSTANTIATE_TEST_SUITE_P(Failures, BundleFailureTest,
                         ::testing::Values(BundleFailure{"/missing.engine3d"}, BundleFailure{"/broken.engine3d"},
                                           BundleFailure{"/notabundle.engine3d"}, BundleFailure{"!refused"}));

TEST_F(AssetLoaderTest, EmptyBatchCallsBackAtOnce) {
    int called = 0;
    // With no download there is no later event to trigger the callback, so it has to run inside
    // the call.
    loader->LoadAssetBatch({}, [&] { ++called; });
    EXPECT_EQ(called, 1);
}

TEST_F(AssetLoaderTest, EachBatchKeepsItsOwnCallback) {
    CustomAssetInfos good, bad;
    good.URL = server.Url("/Content/BoothType/3/Booth_Type3.engine3d");
    bad.URL = server.Url("/missing.engine3d");
    int first = 0, second = 0;
    loader->LoadAssetBatch({good}, [&] { ++first; });
    // This batch shares one URL with the first and has one that fails. It must still be called
    // back, because a failed entry counts as finished.
    loader->LoadAssetBatch({good, bad}, [&] { ++second; });
    EXPECT_EQ(loader->GetLoadingUrlCount(), 2); // the shared URL is fetched once
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return first == 1 && second == 1; }));
    EXPECT_EQ(Hits("/content/boothtype/3/booth_type3_android.engine3D"), 1);
    // No frame is run between this call and the check, so a batch whose bundles are all cached has
    // to finish inside the call.
    loader->LoadAssetBatch({good}, [&] { ++first; }); // cached now
    EXPECT_EQ(first, 2);
}

TEST_F(AssetLoaderTest, SharedPlanningImageIsDownloadedOnceAndCounted) {
    const std::string url = server.Url("/Imgs/wood.png");
    engine::GameObject* a = Target();
    engine::GameObject* b = Target();
    int called = 0;
    loader->ApplyImageToTexture(url, PlanningObjectTarget{a}, [&] { ++called; });
    loader->ApplyImageToTexture(url, PlanningObjectTarget{b}, [&] { ++called; });
    // Despite its name this counts images still being loaded: 1 while the shared download runs, 0
    // once it has ended.
    EXPECT_EQ(loader->GetLoadedImgCount(), 1);
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return called == 2; }));
    EXPECT_EQ(Hits("/Imgs/wood.png"), 1);
    // The count goes by targets served, not by downloads: one request, two uses.
    EXPECT_EQ(loader->ImageUseCount(url), 2);
    EXPECT_EQ(loader->GetLoadedImgCount(), 0);
    ASSERT_NE(TextureOf(a), nullptr);
    EXPECT_EQ(TextureOf(a), TextureOf(b));

    // Each removal takes back one use, and the cached image goes with the last of them.
    loader->RemoveImage(url);
    EXPECT_EQ(loader->ImageUseCount(url), 1);
    loader->RemoveImage(url);
    EXPECT_EQ(loader->CachedImage(url), nullptr);
    loader->RemoveImage(url); // no count: nothing
}

TEST_F(AssetLoaderTest, TemplateIsChosenByWordsOfTheUrl) {
    // Small and Large decide between 256 and 512 for a backdrop. The result also limits the
    // decoded size of an image.
    EXPECT_EQ(AssetLoader::TemplateSizeFor("a/Booth_Table_1.png"), 256);
    EXPECT_EQ(AssetLoader::TemplateSizeFor("a/Backdrop_Small.png"), 256);
    EXPECT_EQ(AssetLoader::TemplateSizeFor("a/Backdrop_Large.png"), 512);
    EXPECT_EQ(AssetLoader::TemplateSizeFor("a/Pamphlet_3.png"), 1024);
}

TEST_F(AssetLoaderTest, SceneImageWaitingOnAnUncachedDownloadIsServedWhenItEnds) {
    const std::string url = server.Url("/Booth/Backdrop_Large.png");
    engine::GameObject* a = Target();
    engine::GameObject* b = Target();
    int called = 0;
    // Passing the bare object makes this a scene image, which is cached only while saveImages is
    // on. An image for a PlanningObjectTarget is cached and counted without that switch.
    loader->ApplyImageToTexture(url, a, [&] { ++called; });
    // Nothing will be in the cache when the download ends, so this second target has to be served
    // from the finished download itself. Looking the image up in the cache would leave it without
    // a texture.
    loader->ApplyImageToTexture(url, b, [&] { ++called; });
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return called == 2; }));
    EXPECT_NE(TextureOf(b), nullptr);
    EXPECT_EQ(loader->CachedImage(url), nullptr); // saveImages off: not kept
    EXPECT_EQ(Hits("/Booth/Backdrop_Large.png"), 1);
}

TEST_F(AssetLoaderTest, SceneImagesAreCachedWhileSaving) {
    // The first call turns saving on. A second call would turn it off and clear.
    loader->SaveOrClearImages();
    ASSERT_TRUE(loader->saveImages);
    const std::string url = server.Url("/Booth/TV_Stand.png");
    int called = 0;
    loader->ApplyImageToTexture(url, Target(), [&] { ++called; });
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return called == 1; }));
    EXPECT_EQ(loader->ImageUseCount(url), 1);
    loader->ApplyImageToTexture(url, Target(), [&] { ++called; });
    EXPECT_EQ(called, 2); // cached: at once
    EXPECT_EQ(loader->ImageUseCount(url), 2);
}

// No part shows an image larger than its template, so a larger one is shrunk
// as it is decoded, its proportions kept.
TEST_F(AssetLoaderTest, ImagesLargerThanTheirPartAreShrunkOnDecode) {
    // The longer side is brought to the template size: 2048 x 1024 at 256 gives 256 x 128, and 600
    // x 4000 at 512 gives 76.8 x 512, rounded to 77. An image that already fits is not enlarged,
    // so 300 x 200 stays.
    struct Case {
        const char* path;
        int width, height;
    } cases[] = {
        {"/Booth/Booth_Table.png", 256, 128},
        {"/Booth/Backdrop_Large.png", 77, 512},
        {"/Booth/Poster.png", 1024, 1024},
        {"/Booth/Small.png", 300, 200},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        engine::GameObject* target = Target();
        bool done = false;
        loader->ApplyImageToTexture(server.Url(k.path), target, [&] { done = true; });
        ASSERT_TRUE(vqtest::RunFramesUntil([&] { return done; }));
        auto texture = TextureOf(target);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), k.width);
        EXPECT_EQ(texture->height(), k.height);
    }
}

// Every downloaded image alive counts against one budget; one that would go
// past it is refused as a failed download is, and what is freed is room again.
TEST_F(AssetLoaderTest, DownloadedImagesAreHeldToTheirBudget) {
    // At 4 bytes a pixel, 1024 x 1024 takes 4 MB, so a second one would bring the total to 8 MB.
    loader->imageBudgetBytes = 6u << 20; // one 1024 x 1024 image, not two
    engine::LogCapture log;
    auto load = [&](const char* path) {
        engine::GameObject* target = Target();
        bool done = false;
        loader->ApplyImageToTexture(server.Url(path), target, [&] { done = true; });
        // An ASSERT returns without a value and so cannot be used in a lambda that returns the
        // target.
        EXPECT_TRUE(vqtest::RunFramesUntil([&] { return done; }));
        return target;
    };
    engine::GameObject* first = load("/Booth/Poster.png");
    ASSERT_NE(TextureOf(first), nullptr);
    EXPECT_EQ(loader->ImageBytesHeld(), 4u << 20);
    engine::GameObject* second = load("/Booth/Poster_2.png");
    // The waiter was still called back, as the load helper checks; only the texture is absent.
    EXPECT_EQ(TextureOf(second), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "AssetLoader: image " + server.Url("/Booth/Poster_2.png") +
                                 ": refused: its 1024 x 1024 pixels (4 MB) would take the downloaded images past "
                                 "their budget of 6 MB (4 MB held)"))
        << testing::PrintToString(log.Texts());
    // Small ones still fit.
    EXPECT_NE(TextureOf(load("/Booth/Small.png")), nullptr);

    // With saveImages off the object was the last holder of its texture, so destroying it gives
    // back 4 MB. The small image, 240000 bytes, is still held, and the poster now fits beside it.
    engine::Object::DestroyImmediate(first);
    EXPECT_NE(TextureOf(load("/Booth/Poster_2.png")), nullptr);
}

struct ImageFailure {
    const char* path;
};
void PrintTo(const ImageFailure& f, std::ostream* os) { *os << f.path; }
class ImageFailureTest : public AssetLoaderTest, public ::testing::WithParamInterface<ImageFailure> {};

// "404 Not Found" and every other failure: no texture on a scene object, the
// placeholder kept on a planning object, callbacks run, nothing cached.
TEST_P(ImageFailureTest, FailureLeavesNoImageAndTellsTheWaiters) {
    const std::string url = server.Url(GetParam().path);
    engine::GameObject* scene = Target();
    engine::GameObject* planning = Target();
    auto placeholder = std::make_shared<engine::Texture2D>(2, 2);
    // Both objects start with the same placeholder, so that the difference shows afterwards: the
    // scene object loses it and the planning object keeps it.
    planning->GetComponent<engine::Renderer>()->material()->SetMainTexture(placeholder);
    scene->GetComponent<engine::Renderer>()->material()->SetMainTexture(placeholder);
    int called = 0;
    loader->ApplyImageToTexture(url, scene, [&] { ++called; });
    loader->ApplyImageToTexture(url, PlanningObjectTarget{planning}, [&] { ++called; });
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return called == 2; }));
    EXPECT_EQ(TextureOf(scene), nullptr);
    EXPECT_EQ(TextureOf(planning), placeholder);
    EXPECT_EQ(loader->CachedImage(url), nullptr);
    EXPECT_EQ(loader->GetLoadedImgCount(), 0);
    EXPECT_FALSE(loader->IsLoading());
}

INSTANTIATE_TEST_SUITE_P(Failures, ImageFailureTest,
                         ::testing::Values(ImageFailure{"/missing.png"}, ImageFailure{"/broken.png"},
                                           ImageFailure{"/notimage.png"}));

// The request of a destroyed target is dropped: its callback does not run and it adds no use. That
// is why the wait below is for one call, not two.
TEST_F(AssetLoaderTest, TargetDestroyedWhileDownloadingTakesNoUse) {
    const std::string url = server.Url("/Imgs/stone.png");
    engine::GameObject* gone = Target();
    engine::GameObject* kept = Target();
    int called = 0;
    loader->ApplyImageToTexture(url, PlanningObjectTarget{gone}, [&] { ++called; });
    loader->ApplyImageToTexture(url, PlanningObjectTarget{kept}, [&] { ++called; });
    engine::Object::DestroyImmediate(gone);
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return called == 1; }));
    EXPECT_EQ(loader->ImageUseCount(url), 1);
}

TEST_F(AssetLoaderTest, SaveOrClearTwiceClearsBundlesTheSecondTime) {
    const std::string url = server.Url("/Content/BoothType/3/Booth_Type3.engine3d");
    bool loaded = false;
    loader->OnAssetBundleLoaded.AddListener([&](const std::string&, auto) { loaded = true; });
    loader->GetObject(url, 1);
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return loaded; }));
    engine::GameObject* copy = loader->GetObject(url, 1);
    ASSERT_NE(copy, nullptr);
    // This reference turns false when the object is destroyed, whereas the raw pointer would be
    // left dangling and could not be tested.
    engine::Ref<engine::GameObject> copyRef = copy;

    loader->SaveOrClearImages();
    EXPECT_TRUE(loader->saveImages);
    EXPECT_TRUE(loader->AlreadyLoaded(url));
    loader->SaveOrClearImages();
    EXPECT_FALSE(loader->saveImages);
    EXPECT_FALSE(loader->AlreadyLoaded(url));
    EXPECT_TRUE(loader->loadedUrls.empty());
    // One frame is run so that the destruction of the copy has taken effect before the reference
    // is checked.
    engine::Application::RunFrame(0.02f);
    EXPECT_FALSE(copyRef); // unloaded with its bundle
}

} // namespace
