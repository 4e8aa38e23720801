/*
 * Sends AddBooth and AddBoothImage commands as the room script would and checks the booths that
 * result, with a local web server supplying bundles and pictures. A command finds its numbered
 * placeholder under the job site, then either builds the generic booth at once or waits for a
 * bundle, whose parts are then given pictures, videos, a pamphlet rack and a voice zone. Since
 * downloads end on later frames, the tests step frames until the loader is idle. Which pictures
 * are missing and when a bundle may arrive are set on the fixture before the command is sent.
 */
#include <atomic>

#include "core/AssetLoader.h"
#include "core/Utilities.h"
#include "core/support/Frames.h"
#include "core/web/WebCallsUtil.h"
#include "engine/assets/Resources.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "support/LocalHttpServer.h"
#include "venue/AddBoothCommand.h"
#include "venue/AddBoothImageCommand.h"
#include "venue/BoothVideo.h"
#include "venue/PamphletRack.h"
#include "venue/support/BoothBundle.h"
#include "venue/support/VenueFixture.h"
#include "venue/ui/CHWorldLookAtButton3D.h"

namespace {

// The server's handlers run on threads of their own and read the fixture's fields. A test
// therefore sets missing before it sends a command, so the set does not change while requests are
// being answered.
class BoothTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        // The multiplayer library's voice zone, as the audio-zone template would carry it.
        engine::Resources::RegisterTemplate("BoothAudioZone", [](engine::GameObject& root) {
            engine::GameObject* zone = engine::GameObject::CreateTemplate("AudioZone");
            zone->transform()->SetParent(root.transform(), false);
            zone->AddComponent<vqtest::RecordingGroupTrigger>();
        });
        bundle = vqtest::BoothBundleBytes();
        // Type 4 is the bundle that works. While holdBundle is set the answer is kept back, so a
        // test can undo a command or remove objects during the download. The flag has to be
        // cleared again, or the handler never returns.
        server.http().Get("/content/boothtype/4/booth_type4_android.engine3D",
                          [this](const httplib::Request&, httplib::Response& res) {
                              while (holdBundle) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              res.set_content(std::string(bundle.begin(), bundle.end()), "application/octet-stream");
                          });
        // Type 6 is the bundle that fails to download.
        server.http().Get("/content/boothtype/6/booth_type6_android.engine3D",
                          [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Group 1 is the booth number and group 2 the part's name. The name is matched against the
        // decoded path, so a part with a blank in it is listed in missing with a plain blank.
        server.http().Get(R"(/Content/Conference/1/Booth/(\d+)/(.+)\.png)",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              const std::string part = req.matches[2];
                              if (missing.count(part)) {
                                  res.status = 404;
                                  res.set_content("404 Not Found", "text/plain");
                                  return;
                              }
                              res.set_content(std::string(png.begin(), png.end()), "image/png");
                          });
        ASSERT_TRUE(server.Start());
        WebCallsUtil::SetWebApiBase(server.Url("/"));
        engine::Texture2D pixel(2, 2);
        // Filled in after the server has started, which works because no picture is requested
        // before a test sends its first booth.
        png = *pixel.EncodeToPNG();
        // The placeholders that the tests share. A test using another number adds its own, since a
        // booth is attached to an existing placeholder.
        for (int n : {9, 10, 12, 14, 25, 26, 30, 35, 36, 60}) Placeholder(n);
    }
    // The booth number is also the x position, so each placeholder stands at a place of its own
    // and a ray aimed at one booth does not start inside another.
    engine::GameObject* Placeholder(int n) {
        engine::GameObject* p = engine::GameObject::Create(Utilities::BoothReferenceName(n));
        p->transform()->SetParent(Jobsite()->transform(), false);
        p->transform()->SetPosition({static_cast<float>(n), 0, 0});
        return p;
    }
    // Version goes into the command beside the ID because it can choose a placeholder other than
    // the booth's own.
    void Booth(int id, int type, int version) {
        Send("AddBooth", "{\"Parent\":\"Jobsite\",\"ID\":" + std::to_string(id) + ",\"BoothType\":" +
                             std::to_string(type) + ",\"Version\":" + std::to_string(version) + "}");
    }
    // Frames until the booth stands and its pictures have all ended.
    engine::GameObject* WaitForBooth(const std::string& name) {
        engine::GameObject* booth = nullptr;
        // Both conditions are needed: the loader is also idle before the download has begun, and
        // the booth appears before its pictures have arrived.
        vqtest::RunFramesUntil([&] {
            booth = engine::GameObject::Find(name);
            return booth && !AssetLoader::Instance()->IsLoading();
        });
        Frames(2); // removals take effect at the end of a frame
        // Searched for again because the extra frames may have removed the booth. The result is
        // null if it never appeared, so callers check it first.
        return engine::GameObject::Find(name);
    }
    static engine::GameObject* Part(engine::GameObject* booth, const char* name) {
        return Utilities::SearchDownForChild(booth->transform(), name);
    }
    // Looks at the paths as they were received, with any escapes. The slash in front and ".png"
    // behind make the name match as a whole: Booth_Stand does not count TV_Stand or
    // Booth_Stand%201.
    int requestsFor(const std::string& part) const {
        int n = 0;
        for (const auto& r : server.received())
            if (r.path.find("/" + part + ".png") != std::string::npos) ++n;
        return n;
    }

    vqtest::LocalHttpServer server;
    std::vector<std::uint8_t> bundle, png;
    std::set<std::string> missing;
    // Atomic because the test thread changes it while a server thread is polling it.
    std::atomic<bool> holdBundle{false};
};

TEST_F(BoothTest, SkippedNumbersBuildNothingOthersTheGenericBooth) {
    for (int id : {2, 5, 8, 11, 50, 59}) {
        // These numbers get a placeholder and a working booth type, so the number itself is the
        // one reason left for building nothing.
        Placeholder(id);
        Booth(id, 4, id);
        EXPECT_EQ(engine::GameObject::Find("Booth" + std::to_string(id)), nullptr) << id;
    }
    for (int id : {9, 10, 12}) {
        // Type 0 needs no bundle. The booth is there as soon as the command has been sent, so this
        // loop steps no frames.
        Booth(id, 0, id);
        EXPECT_NE(engine::GameObject::Find("Booth" + std::to_string(id)), nullptr) << id;
    }
    engine::GameObject* booth = engine::GameObject::Find("Booth12");
    // The number in a placeholder's name is padded to three digits: 12 becomes 012.
    EXPECT_EQ(booth->transform()->parent()->gameObject()->name, "Booth_Reference012");
    EXPECT_EQ(booth->transform()->localPosition().x, 0);
    // A generic booth has neither video viewers nor a voice zone; those come with a downloaded
    // one.
    EXPECT_EQ(booth->GetComponentsInChildren<BoothVideo>(true).size(), 0u);
    EXPECT_EQ(booth->GetComponentsInChildren<vqtest::RecordingGroupTrigger>(true).size(), 0u);
}

TEST_F(BoothTest, ADownloadedBoothIsDressedAndMissingPartsGo) {
    // Set before the command, because the picture requests follow as soon as the bundle has been
    // unpacked.
    missing = {"Booth_Stand", "TV_Stand", "Booth_Backdrop_Small2"};
    // ID 0 names the booth and its web folder, while version 25 chooses the placeholder it stands
    // at.
    Booth(0, 4, 25);
    engine::GameObject* booth = WaitForBooth("Booth0");
    ASSERT_NE(booth, nullptr);
    EXPECT_EQ(booth->transform()->parent()->gameObject()->name, "Booth_Reference025");
    // The stand without a picture takes the monitor nearer to it; the TV goes with its stand.
    EXPECT_EQ(Part(booth, "Booth_Stand"), nullptr);
    EXPECT_EQ(Part(booth, "Booth_Monitor"), nullptr);
    EXPECT_NE(Part(booth, "Booth_Monitor 1"), nullptr);
    EXPECT_EQ(Part(booth, "TV"), nullptr);
    EXPECT_EQ(Part(booth, "TV_Stand"), nullptr);
    EXPECT_EQ(Part(booth, "Booth_Backdrop_Small2"), nullptr);
    engine::GameObject* table = Part(booth, "Booth_Table");
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->GetComponent<engine::Renderer>()->material()->mainTexture(), nullptr);
    // The remaining monitor keeps its video viewer; the pamphlet rack has its viewer beside it.
    auto videos = booth->GetComponentsInChildren<BoothVideo>(true);
    ASSERT_EQ(videos.size(), 1u);
    // The bundle's two monitors and its TV would give three viewers. One monitor and the TV are
    // gone, and the monitor that is left keeps its own number, so it plays Video2 and is not
    // renumbered to Video1.
    EXPECT_EQ(videos[0]->videoURL, server.Url("/Content/Conference/1/Booth/0/Video2.mp4"));
    auto racks = booth->GetComponentsInChildren<PamphletRack>(true);
    ASSERT_EQ(racks.size(), 1u);
    EXPECT_EQ(racks[0]->boothParentID, "Booth0");
    auto groups = booth->GetComponentsInChildren<vqtest::RecordingGroupTrigger>(true);
    ASSERT_EQ(groups.size(), 1u);
    // Booth 0 gets voice group 100.
    EXPECT_EQ(groups[0]->group, 100);
    EXPECT_TRUE(groups[0]->isBooth);
    // Parts named like the stand get no web picture request for the name with a blank unescaped.
    EXPECT_EQ(requestsFor("Booth_Stand%201") + requestsFor("Booth_Stand 1"), 1);
    EXPECT_EQ(requestsFor("Booth_Curtains"), 0); // a local picture
}

// From in front of the booth a click's ray (every layer, triggers too) and the
// gaze's (its 3D-button layer) both meet the rack's button first, not the rack
// or the viewer around it; the gaze held on it opens the booklet.
TEST_F(BoothTest, AClickOrTheGazeFromTheFrontReachesThePamphletButton) {
    Booth(9, 4, 9);
    engine::GameObject* booth = WaitForBooth("Booth9");
    ASSERT_NE(booth, nullptr);
    engine::GameObject* rack = Part(booth, "Booth_Pamphlet_Rack");
    ASSERT_NE(rack, nullptr);
    const engine::Vector3 at = rack->transform()->position();
    // Starts 3 units in front of the rack and points along +z, so the rack lies well within the 10
    // units that the ray may travel.
    const engine::Ray ray({at.x, at.y, at.z - 3.0f}, {0, 0, 1});
    // The first mask is the click's, the second is layer 29 alone, as for the gaze. Triggers are
    // included, so a trigger volume in front of the button would be hit first and fail the name
    // check.
    for (int mask : {engine::Physics::kDefaultRaycastLayers, 1 << 29}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 10.0f, mask, engine::QueryTriggerInteraction::Collide)) << mask;
        EXPECT_EQ(hit.collider->gameObject()->name, "PamphletButton") << mask;
    }
    auto* viewer = booth->GetComponentInChildren<PamphletRack>(true);
    ASSERT_NE(viewer, nullptr);
    auto* button = viewer->GetComponentInChildren<CHWorldLookAtButton3D>(true);
    ASSERT_NE(button, nullptr);
    // The pointer enters once and does not leave, so the button's waiting time runs on over the
    // following frames until it opens the booklet by itself.
    button->OnPointerEnter();
    EXPECT_TRUE(vqtest::RunFramesUntil([&] { return bool(viewer->pamphletBooklet); }, 0.1f));
}

TEST_F(BoothTest, VersionNamesThePlaceholder) {
    // Version 1 leaves booth 30 at the placeholder of its own number. Booth 28 has no placeholder
    // here, and version 35 puts it at number 35.
    Booth(30, 0, 1);
    Booth(28, 0, 35);
    EXPECT_EQ(engine::GameObject::Find("Booth30")->transform()->parent()->gameObject()->name, "Booth_Reference030");
    EXPECT_EQ(engine::GameObject::Find("Booth28")->transform()->parent()->gameObject()->name, "Booth_Reference035");
}

TEST_F(BoothTest, ABoothAbove155IsBuiltWithoutAVoiceZone) {
    // The shared placeholders do not include 160. Without this one a missing booth would say
    // nothing about the limit on voice zones.
    Placeholder(160);
    engine::LogCapture log;
    Booth(160, 4, 160);
    engine::GameObject* booth = WaitForBooth("Booth160");
    ASSERT_NE(booth, nullptr);
    EXPECT_EQ(booth->GetComponentsInChildren<vqtest::RecordingGroupTrigger>(true).size(), 0u);
    EXPECT_TRUE(log.Contains("AddBooth: Booth160 gets no voice zone"));
    // Going without a voice zone takes nothing else away: both monitors and the TV keep their
    // viewers, and the pictures are still requested.
    EXPECT_EQ(booth->GetComponentsInChildren<BoothVideo>(true).size(), 3u);
    EXPECT_GT(requestsFor("Booth_Table"), 0);
}

TEST_F(BoothTest, ABoothWhoseBundleFailsEndsItsWait) {
    engine::LogCapture log;
    Booth(14, 6, 14);
    // The command stays owned by the commander's history; this pointer merely watches it. The cast
    // gives null if the last command was of another kind.
    auto* command = dynamic_cast<AddBoothCommand*>(commander->ExecutedCommands().back().get());
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isWaiting());
    // A failed download must end the wait as well, otherwise whatever waits for this command would
    // stay blocked.
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !command->isWaiting(); }));
    EXPECT_TRUE(log.Contains("AddBooth: Booth14 is not built: its bundle failed"));
    EXPECT_EQ(engine::GameObject::Find("Booth14"), nullptr);
}

TEST_F(BoothTest, UndoCancelsAPendingWaitAndALateBundleForAGoneHallIsNotBuilt) {
    // Set before either command is sent, so that neither bundle can arrive before the undo and the
    // removal below.
    holdBundle = true;
    Booth(14, 4, 14);
    Booth(9, 4, 9);
    // Still read after the undo. The commander keeps an undone command so that it can be redone,
    // which keeps this pointer valid.
    auto* second = dynamic_cast<AddBoothCommand*>(commander->ExecutedCommands().back().get());
    commander->UndoLastCommand(); // booth 9: its wait is cancelled
    EXPECT_FALSE(second->isWaiting());
    engine::Object::Destroy(engine::GameObject::Find("Booth_Reference014")); // booth 14's hall goes
    // The destroyed placeholder disappears at the end of the frame, so one frame has to pass
    // before the bundles are released.
    Frames(1);
    holdBundle = false;
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !AssetLoader::Instance()->IsLoading(); }));
    // Gives a late bundle a few more frames in which it could wrongly build something, so that the
    // two checks below mean more than "not yet".
    Frames(3);
    EXPECT_EQ(engine::GameObject::Find("Booth14"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Booth9"), nullptr);
}

TEST_F(BoothTest, UndoingAPictureShowsThePreviousOneAndRedoNeedsNoDownload) {
    // Makes the loader keep downloaded pictures and count their users. It is set before the booth
    // is built, so the table's first picture is already counted as use 1.
    AssetLoader::Instance()->saveImages = true;
    Booth(14, 4, 14);
    engine::GameObject* booth = WaitForBooth("Booth14");
    ASSERT_NE(booth, nullptr);
    engine::GameObject* table = Part(booth, "Booth_Table");
    auto material = table->GetComponent<engine::Renderer>()->material();
    auto before = material->mainTexture();
    const std::string url = AddBoothCommand::WebPictureUrl(14, "Booth_Table");
    ASSERT_EQ(AssetLoader::Instance()->ImageUseCount(url), 1);
    // Taken after the first download; the rest of the test must leave this number unchanged.
    const int requests = requestsFor("Booth_Table");

    // A marker texture put on by hand as the previous picture. Comparing pointers then shows
    // whether the command replaced it and whether undo brought this very object back.
    auto shown = std::make_shared<engine::Texture2D>(3, 3);
    material->SetMainTexture(shown);
    Send("AddBoothImage",
         "{\"Parent\":\"Jobsite\",\"URL\":\"" + url +
             "\",\"Version\":1,\"BoothID\":\"Booth14\",\"BoothObjectID\":\"Booth_Table\",\"IsLocal\":0}");
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !AssetLoader::Instance()->IsLoading(); }));
    EXPECT_NE(material->mainTexture(), shown);
    // The uses of the address go from 1 to 2 when the command shows the picture a second time, and
    // back to 1 on undo. The undo must release its own use but leave the booth's, or the picture
    // would leave the cache too early.
    EXPECT_EQ(AssetLoader::Instance()->ImageUseCount(url), 2);
    commander->UndoLastCommand();
    EXPECT_EQ(material->mainTexture(), shown);
    EXPECT_EQ(AssetLoader::Instance()->ImageUseCount(url), 1);
    // The redo needs no frames in between: the picture comes from the cache and is on the part
    // when the call returns.
    commander->RedoLastUndoneCommand();
    EXPECT_NE(material->mainTexture(), shown);
    EXPECT_EQ(requestsFor("Booth_Table"), requests); // cached: no new request either way
    (void)before;
}

TEST_F(BoothTest, PicturesWithoutADownload) {
    Booth(14, 4, 14);
    engine::GameObject* booth = WaitForBooth("Booth14");
    ASSERT_NE(booth, nullptr);
    // Everything received while the booth was being built is left out, so the later comparison
    // covers just the image commands of this test.
    const int before = static_cast<int>(server.received().size());
    // Sends one picture command for booth 14. A local value of 1 makes the URL a resource name,
    // and 0 makes it a web address.
    auto image = [&](const std::string& url, const std::string& part, int local) {
        Send("AddBoothImage", "{\"Parent\":\"Jobsite\",\"URL\":\"" + url +
                                  "\",\"Version\":1,\"BoothID\":\"Booth14\",\"BoothObjectID\":\"" + part +
                                  "\",\"IsLocal\":" + std::to_string(local) + "}");
    };
    // A second monitor without its own resource falls back on the first monitor's, unlit.
    engine::GameObject* monitor = Part(booth, "Booth_Monitor 1");
    image("Booth14/Booth_Monitor 1", "Booth_Monitor 1", 1);
    auto m = monitor->GetComponent<engine::Renderer>()->material();
    EXPECT_EQ(m->mainTexture(), engine::Resources::Load<engine::Texture2D>("Booth_Monitor"));
    EXPECT_EQ(m->shader()->name, "Unlit/Texture");
    // An empty address: a part with a picture keeps it and turns unlit; one without goes.
    engine::GameObject* table = Part(booth, "Booth_Table");
    image("", "Booth_Table", 0);
    EXPECT_EQ(table->GetComponent<engine::Renderer>()->material()->shader()->name, "Unlit/Texture");
    engine::GameObject* rack = Part(booth, "Booth_Pamphlet_Rack");
    // Clearing the texture puts the rack into the state the empty address is tested against:
    // without a picture it is removed, whereas the table above keeps its picture and stays.
    rack->GetComponent<engine::Renderer>()->material()->SetMainTexture(nullptr);
    image("", "Booth_Pamphlet_Rack", 0);
    Frames(1);
    EXPECT_EQ(Part(booth, "Booth_Pamphlet_Rack"), nullptr);
    EXPECT_EQ(static_cast<int>(server.received().size()), before);
    // A TV stand gets a web picture but no wall.
    engine::GameObject* tvStand = Part(booth, "TV_Stand");
    ASSERT_NE(tvStand, nullptr);
    // The missing mesh collider is the "no wall" part: a visitor is not stopped by a TV stand.
    EXPECT_EQ(tvStand->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(requestsFor("TV_Stand"), 1);
}

TEST_F(BoothTest, UnsafeLocalPathsFromABundleAreRefused) {
    engine::GameObject* tree = vqtest::MakeBoothTree("Booth_Type5");
    // A part whose name would climb out of its folder if it were used as a path to a local
    // picture.
    vqtest::BoothPart(tree, "Booth_Curtains/../../secrets", {});
    auto bytes = engine::WriteBundle(*tree);
    // Destroyed at once, not at the end of a frame, so that the search for the booth and its parts
    // cannot find this source tree in place of the unpacked copy.
    engine::Object::DestroyImmediate(tree);
    ASSERT_TRUE(bytes);
    bundle = *bytes;
    // This test answers from a server of its own, so the fixture's server is stopped and the web
    // API base is pointed at the new one below.
    server.Stop();
    vqtest::LocalHttpServer other;
    // The handler captures a copy of the bytes by value, so its thread shares nothing with the
    // fixture's bundle.
    auto served = bundle;
    other.http().Get("/content/boothtype/5/booth_type5_android.engine3D",
                     [served](const httplib::Request&, httplib::Response& res) {
                         res.set_content(std::string(served.begin(), served.end()), "application/octet-stream");
                     });
    // No web picture is available here, so the booth has to be finished with failed downloads as
    // well as a refused name.
    other.http().Get(R"(/Content/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    ASSERT_TRUE(other.Start());
    WebCallsUtil::SetWebApiBase(other.Url("/"));
    engine::LogCapture log;
    Booth(14, 5, 14);
    // Refusing one part does not stop the build: the booth still stands, and the log names the
    // refused part and its booth.
    ASSERT_NE(WaitForBooth("Booth14"), nullptr);
    EXPECT_TRUE(log.Contains("AddBooth: refused the part name \"Booth_Curtains/../../secrets\" of Booth14"));
}

} // namespace
