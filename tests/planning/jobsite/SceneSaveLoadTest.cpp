/*
 * Saves and loads whole scenes against a local HTTP server and compares the stored texts, the
 * rebuilt plan and the log. A scene is a JSON array of texts, each of them a JSON record, with the
 * settings first; the server holds it base64-encoded. A load checks the text, empties the plan,
 * applies the settings, and adds the objects once their bundles have arrived or failed. Requests
 * finish in later frames, so tests run frames until a condition holds. The slow bundle route
 * blocks a server thread until Release, which keeps a load in its waiting state.
 */
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "core/web/SceneSerializer.h"
#include "engine/core/CallOutcome.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/TextCodec.h"
#include "planning/objects/ComplexObjectLogic.h"
#include "planning/objects/CranePartLogic.h"
#include "planning/support/PlanningFixture.h"
#include "planning/support/SceneServer.h"
#include "planning/supportlines/SupportLinesLogic.h"

namespace vqtest {
namespace {

// The scene server (refusing saves named "refused") and a bundle that waits for the test.
class SceneSaveLoadTest : public PlanningHttpTest {
protected:
    void SetUp() override {
        scenes.refusedName = "refused";
        scenes.Serve(server.http());
        // A bundle that comes only once the test lets it.
        server.http().Get(R"(/slow/(.*))", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate covers a release that came before the wait as well as a spurious
            // wake-up. After eight seconds the bundle is sent anyway, so a test that forgets
            // Release does not hang.
            released.wait_for(lock, std::chrono::seconds(8), [this] { return release; });
            res.set_content(bundle, "application/octet-stream");
        });
        PlanningHttpTest::SetUp();
        serializer = SceneSerializer::Instance();
        ASSERT_NE(serializer, nullptr);
        serializer->sceneServerUrl = Url("/");
    }

    // Saves through the keyword and returns the stored scene text (decoded).
    std::string Save(const std::string& name) {
        Send("SaveScene", name);
        // The wait ends as soon as the name is stored. A name that is already there would end it
        // at once and could return the older text, so each call within a test uses a new name.
        EXPECT_TRUE(FramesUntil([&] { return scenes.Has(name); }));
        return engine::TextCodec::Base64Decode(scenes.Scene(name)).value_or("");
    }
    // Puts a scene on the server as a save would have left it. A test that wants an undecodable
    // reply goes to scenes.Put instead.
    void Store(const std::string& name, const std::string& text) {
        scenes.Put(name, engine::TextCodec::Base64Encode(text));
    }
    // Text that does not parse, or is no array, gives an empty list, so callers check the size
    // before they index.
    static std::vector<std::string> Elements(const std::string& text) {
        auto json = engine::JsonRecord::Parse(text);
        std::vector<std::string> out;
        if (json && json->is_array())
            for (const auto& e : *json) out.push_back(e.get<std::string>());
        return out;
    }
    // The reverse of Elements. Each record is quoted a second time as a JSON string: {"ID":1}
    // becomes ["{\"ID\":1}"].
    static std::string Scene(const std::vector<std::string>& elements) { return engine::Json(elements).dump(); }
    std::string ModelJson(int id, const std::string& parent, const std::string& url, int version = 0) {
        return R"({"ID":)" + std::to_string(id) + R"(,"Type":"Custom","Parent":")" + parent + R"(","URL":")" +
               Url(url) + R"(","Version":)" + std::to_string(version) + "}";
    }
    // Counts every request since the server started whose path contains the part. To show that
    // nothing was sent, take the count before and compare it afterwards.
    int Requests(const std::string& part) {
        int n = 0;
        for (const auto& r : server.received()) n += r.path.find(part) != std::string::npos;
        return n;
    }
    // Also true before a LoadScene reply has arrived, as nothing is waiting yet. After sending
    // LoadScene, combine it with a condition that only the new scene meets.
    bool Idle() { return !serializer->IsWaitingForBundles() && loader->GetLoadingUrlCount() == 0; }

    void TearDown() override {
        // Must come before the base class shuts down, or a handler still waiting for the slow
        // bundle could hold things up until its time runs out.
        Release();
        PlanningHttpTest::TearDown();
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the lock so that a handler about to wait cannot miss it. It is not reset,
            // so later slow requests in the same test are answered straight away.
            release = true;
        }
        released.notify_all();
    }
    // Reads what the server holds now, without sending a save or waiting; this is how a test shows
    // that a refused save left the scene alone.
    std::string Stored(const std::string& name) {
        return engine::TextCodec::Base64Decode(scenes.Scene(name)).value_or("");
    }

    SceneSerializer* serializer = nullptr;
    SceneStore scenes;
    std::mutex mutex; // of the slow bundle's release
    std::condition_variable released;
    bool release = false;
};

TEST_F(SceneSaveLoadTest, ASaveHoldsTheSettingsAndEachObjectParentsFirst) {
    Send("AddObject", R"({"ID":10,"Type":"Complex","Parent":"Jobsite"})");
    Send("AddObject", ModelJson(2, "10", "/models/truck.engine3d"));
    ASSERT_TRUE(FramesUntil([&] { return Object(2) != nullptr; }));
    Send("AddObject", BoxJson(1));
    engine::LogCapture log;
    const std::vector<std::string> elements = Elements(Save("site"));
    // The settings, group 10, its model 2 and box 1. The group's record carries the class
    // WidthHeightLengthSettingsParameter, not a name of its own.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(engine::JsonRecord::TokenValue("ClassType", elements[0]), "Settings");
    EXPECT_EQ(engine::JsonRecord::TokenValue("ClassType", elements[1]), "WidthHeightLengthSettingsParameter");
    EXPECT_EQ(engine::JsonRecord::TokenValue("ClassType", elements[2]), "CustomSettingsParameter");
    EXPECT_EQ(engine::JsonRecord::TokenValue("ClassType", elements[3]), "BoxSettingsParameter");
    // The post's reply may take more than one frame on a busy machine.
    EXPECT_TRUE(FramesUntil([&] { return log.Contains(engine::LogType::Log, "Scene saved: site"); }));
}

TEST_F(SceneSaveLoadTest, ALoadEmptiesTheJobsiteAppliesTheSettingsAndAddsTheObjectsOnceTheBundlesAreIn) {
    // Adding and removing leaves steps in the history, so the empty lists at the end show that the
    // load cleared them.
    Send("AddObject", BoxJson(99));
    Send("RemoveObject", R"({"ID":99})");
    Send("AddObject", BoxJson(98));
    const std::string url = "/models/shared.engine3d";
    // Both models name the same URL but different versions, which must still cost a single
    // download.
    const std::string text =
        Scene({R"({"ClassType":"Settings","Units":1})",
               R"({"ClassType":"CustomSettingsParameter","ID":1,"Type":"Custom","Parent":"Jobsite","URL":")" +
                   Url(url) + R"(","Version":3})",
               R"({"ClassType":"CustomSettingsParameter","ID":2,"Type":"Custom","Parent":"Jobsite","URL":")" +
                   Url(url) + R"(","Version":4})",
               R"({"ClassType":"BoxSettingsParameter","ID":3,"Type":"Box","Parent":"Jobsite"})"});
    std::vector<std::shared_ptr<AbstractParameter>> records;
    ASSERT_TRUE(serializer->DoDeserialization(text));
    // At once: the old plan is gone, the settings replaced whole; the objects wait for the bundle.
    EXPECT_EQ(jobsite->transform()->childCount(), 0);
    EXPECT_EQ(Object(98), nullptr);
    const auto& settings = *SettingsManager::Instance()->CurrentSettings();
    EXPECT_EQ(settings.Units, 1);
    EXPECT_FALSE(settings.ShowJobsite); // missing keys are zero, false or empty
    EXPECT_EQ(Object(3), nullptr);
    EXPECT_TRUE(serializer->IsWaitingForBundles());

    ASSERT_TRUE(FramesUntil([&] { return Idle(); }));
    EXPECT_NE(Object(1), nullptr);
    EXPECT_NE(Object(2), nullptr);
    EXPECT_NE(Object(3), nullptr);
    // The loader asks for the platform's variant of the bundle, so the requested path differs from
    // the URL in the record. Searching for shared.engine3d would count nothing.
    EXPECT_EQ(Requests("shared_android.engine3D"), 1);
    EXPECT_TRUE(commander->ExecutedCommands().empty());
    EXPECT_TRUE(commander->UndoneCommands().empty());
}

TEST_F(SceneSaveLoadTest, TheBatchListsEachBundleOnceWithTheFirstVersion) {
    std::vector<std::shared_ptr<AbstractParameter>> records;
    for (int version : {3, 4}) {
        auto model = std::make_shared<CustomSettingsParameter>();
        model->URL = "a";
        model->Version = version;
        records.push_back(model);
    }
    records.push_back(std::make_shared<BoxSettingsParameter>());
    const std::vector<CustomAssetInfos> batch = serializer->BuildAssetBatch(records);
    // The URL alone decides what counts as the same bundle: "a" in versions 3 and 4 makes one
    // entry, and the earlier record sets its version. The box has no bundle and adds none.
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].Version, 3);
}

// Comparing the whole text covers the order of the records and the way numbers are written, not
// just the values. The scene therefore mixes nested crane levels, a model under a level, a
// completed group and several kinds of shapes.
TEST_F(SceneSaveLoadTest, ASceneSurvivesSaveLoadAndSaveWithTheSameText) {
    Send("AddObject", BoxJson(1, R"(,"strColor":"#FF0000")"));
    Object(1)->SetActive(false); // hidden objects are saved too
    Send("AddCrane", R"({"ID":"C1"})");
    Send("AddCraneLevel", R"({"ID":"C1_L4","Parent":"C1","Level":4,"Y":10})");
    Send("AddCraneLevel", R"({"ID":"C1_L9","Parent":"C1_L4","Level":9,"X":2,"RotationY":30})");
    Send("AddObject", ModelJson(2, "C1_L9", "/models/truck.engine3d", 2));
    ASSERT_TRUE(FramesUntil([&] { return Object(2) != nullptr; }));
    Send("AddObject", R"({"ID":10,"Type":"Complex","Parent":"Jobsite","Rotation":90,"X":3})");
    Send("AddObject", R"({"ID":11,"Type":"Box","Parent":"10","X":2})");
    Send("AddObject", R"({"ID":12,"Type":"Cylinder","Parent":"10","X":-2})");
    Send("CompleteComplexObject", R"({"ID":10})");
    Send("AddObject", R"({"ID":13,"Type":"Ground","Parent":"Jobsite","OriginX":4,"X":1,"Rotation":45})");
    Send("AddObject", R"({"ID":14,"Type":"Text","Parent":"Jobsite","TextToDisplay":"North","Size":12})");
    Send("AddObject", R"({"ID":15,"Type":"ZCylinder","Parent":"Jobsite","Rotation":30})");
    Send("AddObject", R"({"ID":16,"Type":"Sphere","Parent":"C1_L4"})");
    Frame();
    const std::string first = Save("round");
    const std::vector<std::string> elements = Elements(first);
    ASSERT_GE(elements.size(), 13u);
    // The completion follows the group's children.
    auto at = [&](const std::string& what) {
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i].find(what) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    const int done = at("CompleteComplexObjectParameter");
    // The lookup gives -1 for a missing text and 0 for the settings, so a result above 0 means
    // that the completion was found behind them.
    ASSERT_GT(done, 0);
    EXPECT_GT(done, at(R"("ID":12)"));
    EXPECT_GT(at(R"("ID":12)"), at(R"("ID":10)"));
    EXPECT_LT(at(R"("ID":"C1_L9")"), at(R"("ID":2,)"));
    // Object 16 and Idle hold already while the old scene is still up and the reply is on its way.
    // The emptied history is the part of the condition that tells the rebuilt scene from the old
    // one.
    Send("LoadScene", "round");
    // The load clears the history once it has rebuilt the scene.
    ASSERT_TRUE(FramesUntil([&] { return commander->ExecutedCommands().empty() && Object(16) != nullptr && Idle(); }));
    Frame();
    // The merge is not stored as a state of the group; it comes back because the completion record
    // is carried out again after the children were added.
    EXPECT_TRUE(Object(10)->GetComponent<ComplexObjectLogic>()->Merged());
    EXPECT_EQ(Object(2)->transform()->parent()->gameObject(), jobsite->FindGameObjectInJobSite("C1_L9"));
    EXPECT_EQ(Save("round2"), first);
    // Neither the load nor the save may leave a step to undo. Any that is found is reported by its
    // class.
    for (const auto& c : commander->ExecutedCommands()) ADD_FAILURE() << c->CommandClass();
}

TEST_F(SceneSaveLoadTest, SupportLinesComeBackWithTheSameEnds) {
    Send("AddCrane", R"({"ID":"C1"})");
    Send("AddCraneLevel", R"({"ID":"C1_L9","Parent":"C1","Level":9,"Y":90,"X":20,"RotationY":30})");
    Send("AddCraneLevel", R"({"ID":"C1_L16","Parent":"C1","Level":16,"Y":15,"X":25})");
    Send("AddObject", R"({"ID":40,"Type":"SupportLine","Parent":"C1","Level1":"9","Level2":"16","PartsOfLine":4,)"
                      R"("Sheave1Radius":1.5,"Sheave1Width":2,"Sheave2Radius":1,"Sheave2Width":1.5,"LineRadius":0.1,)"
                      R"("Rotation":15,"strColor":"#00FF00"})");
    Frame();
    // Gives an empty list when the object or its logic is missing, so the size checks report that
    // instead of a null pointer being used.
    auto ends = [&] {
        std::vector<std::pair<engine::Vector3, engine::Vector3>> out;
        engine::GameObject* object = Object(40);
        auto* lines = object ? object->GetComponent<SupportLinesLogic>() : nullptr;
        if (lines)
            for (const auto& line : lines->Lines()) out.emplace_back(line->StartPosition(), line->EndPosition());
        return out;
    };
    const auto before = ends();
    // PartsOfLine is 4, and each part is a line with its own two ends.
    ASSERT_EQ(before.size(), 4u);
    const std::string text = Save("lines");
    EXPECT_NE(text.find("SupportLinesParameter"), std::string::npos);
    Send("LoadScene", "lines");
    ASSERT_TRUE(FramesUntil([&] { return commander->ExecutedCommands().empty() && Object(40) != nullptr && Idle(); }));
    Frame();
    const auto after = ends();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Positions are compared with a small tolerance because they are computed anew from the
        // crane levels; the saved text at the end must match exactly.
        EXPECT_LT((after[i].first - before[i].first).magnitude(), 1e-4f) << i;
        EXPECT_LT((after[i].second - before[i].second).magnitude(), 1e-4f) << i;
    }
    EXPECT_EQ(Save("lines2"), text);
}

TEST_F(SceneSaveLoadTest, AHiddenRiggingLevelIsSavedUnderItsOwnParent) {
    Send("AddCrane", R"({"ID":"C1"})");
    Send("AddCraneLevel", R"({"ID":"C1_L2","Parent":"C1","Level":2})");
    Send("AddCraneLevel", R"({"ID":"C1_L16","Parent":"C1_L2","Level":16})");
    Send("AddObject", R"({"ID":5,"Type":"Box","Parent":"C1_L16"})");
    Send("AddObject", BoxJson(6));
    const std::string shown = Save("shown");
    Send("EditSettings", R"({"ShowCranes":false})");
    // Hiding the cranes moves the level 16 part from C1_L2 to the jobsite itself. A save that took
    // the parent from the current hierarchy would store the wrong one.
    ASSERT_EQ(jobsite->FindGameObjectInJobSite("C1_L16")->transform()->parent(), jobsite->transform());
    std::vector<std::string> hidden = Elements(Save("hidden"));
    std::vector<std::string> visible = Elements(shown);
    ASSERT_EQ(hidden.size(), visible.size());
    // Starts at 1 because element 0 holds the settings, where ShowCranes differs between the two
    // saves.
    for (size_t i = 1; i < hidden.size(); ++i) EXPECT_EQ(hidden[i], visible[i]) << i;
}

// The text goes straight to DoDeserialization, so it is not base64 here. The logged part has to
// occur within an error entry, not equal it.
struct BadScene {
    const char* name;
    const char* text; // a stored scene text
    const char* logged;
};
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }
class BadScenes : public SceneSaveLoadTest, public ::testing::WithParamInterface<BadScene> {};

// A load reads all elements before it touches the plan. In OneBadElement the settings and the
// first box are fine and only element 2 fails, yet the old box, the units and the undo steps must
// all stay.
TEST_P(BadScenes, ChangeNothing) {
    Send("AddObject", BoxJson(98));
    Send("EditSettings", R"({"Units":1})");
    const size_t steps = undoCount();
    engine::LogCapture log;
    EXPECT_FALSE(serializer->DoDeserialization(GetParam().text));
    // Gives a change that was put off to a later frame the chance to show.
    Frame(2);
    EXPECT_NE(Object(98), nullptr);
    EXPECT_EQ(SettingsManager::Instance()->CurrentSettings()->Units, 1);
    EXPECT_EQ(undoCount(), steps);
    bool found = false;
    for (const auto& e : log.entries())
        found |= e.type == engine::LogType::Error && e.text.find(GetParam().logged) != std::string::npos;
    EXPECT_TRUE(found) << GetParam().logged;
}

// An empty array is refused as well, so a scene needs at least its settings element. The element
// numbers in the messages count the settings as 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadScenes,
    ::testing::Values(
        BadScene{"NotJson", "[\"{}\"", "LoadScene: the scene does not read"},
        BadScene{"NotAnArray", R"({"a":1})", "LoadScene: the scene is not a JSON array of texts"},
        BadScene{"NotTexts", R"([{"Units":1}])", "LoadScene: the scene is not a JSON array of texts"},
        BadScene{"Empty", "[]", "LoadScene: the scene is not a JSON array of texts"},
        BadScene{"BadSettings", R"(["{\"Units\":\"x\"}"])", "LoadScene: element 0 is no settings record"},
        BadScene{
            "OneBadElement",
            R"(["{}","{\"ClassType\":\"BoxSettingsParameter\",\"ID\":1}","{\"ClassType\":\"BoxSettingsParameter\",\"Length\":\"long\"}"])",
            "LoadScene: element 2 (BoxSettingsParameter) does not read"},
        BadScene{"NoClassType", R"(["{}","{\"ID\":1}"])", "LoadScene: element 1 does not read: no \"ClassType\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneSaveLoadTest, ClassesTheSceneDoesNotStoreAreSkipped) {
    engine::LogCapture log;
    // An element of a known but unstored class costs a warning, while one without a class or with
    // a bad value refuses the whole scene. With no bundle to wait for, the box is there as soon as
    // the call returns.
    ASSERT_TRUE(serializer->DoDeserialization(
        Scene({"{}", R"({"ClassType":"LoadFileParameter","fileContent":"x"})",
               R"({"ClassType":"BoxSettingsParameter","ID":3,"Type":"Box","Parent":"Jobsite"})"})));
    EXPECT_NE(Object(3), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "LoadScene: element 1 of class LoadFileParameter is not a stored scene record; skipped."));
}

TEST_F(SceneSaveLoadTest, ASecondLoadSupersedesOneWaitingForItsBundles) {
    ASSERT_TRUE(serializer->DoDeserialization(Scene({"{}", "{\"ClassType\":\"CustomSettingsParameter\",\"ID\":1,"
                                                           "\"Type\":\"Custom\",\"Parent\":\"Jobsite\",\"URL\":\"" +
                                                               Url("/models/first.engine3d") + "\"}"})));
    ASSERT_TRUE(serializer->IsWaitingForBundles());
    ASSERT_TRUE(serializer->DoDeserialization(
        Scene({"{}", R"({"ClassType":"BoxSettingsParameter","ID":2,"Type":"Box","Parent":"Jobsite"})"})));
    // Waits until the first load's download has ended, since that is the moment when a superseded
    // load could still add its model to the new plan.
    ASSERT_TRUE(FramesUntil([&] { return loader->GetLoadingUrlCount() == 0; }));
    Frame(2);
    EXPECT_EQ(Object(1), nullptr);
    EXPECT_NE(Object(2), nullptr);
}

TEST_F(SceneSaveLoadTest, AModelWhoseBundleFailsDuringALoadStaysInThePlan) {
    const std::string model = "{\"ClassType\":\"CustomSettingsParameter\",\"ID\":1,\"Type\":\"Custom\","
                              "\"Parent\":\"Jobsite\",\"URL\":\"" +
                              Url("/models/missing.engine3d") + "\",\"Length\":6}";
    Store("site",
          Scene({"{}", model, R"({"ClassType":"BoxSettingsParameter","ID":2,"Type":"Box","Parent":"Jobsite"})"}));
    engine::LogCapture log;
    Send("LoadScene", "site");
    ASSERT_TRUE(FramesUntil([&] { return Object(2) != nullptr && Idle(); }));
    // The failed model has no game object, but its record remains part of the plan and counts
    // among the 2 records logged below; the settings do not count.
    EXPECT_EQ(Object(1), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "LoadScene: the bundle " + Url("/models/missing.engine3d") +
                                                         " did not load; its models are kept without it."));
    EXPECT_TRUE(log.Contains("Scene loaded: site (2 records)"));
    // The model's record is saved back, and the next round keeps the same text.
    const std::string saved = Save("again");
    const std::vector<std::string> elements = Elements(saved);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(engine::JsonRecord::TokenValue("ClassType", elements[1]), "CustomSettingsParameter");
    EXPECT_NE(elements[1].find(Url("/models/missing.engine3d")), std::string::npos);
    EXPECT_NE(elements[1].find(R"("Length":6)"), std::string::npos);
    Send("LoadScene", "again");
    // Object 2 exists from the previous load already, so the log line is what marks the end of
    // this one.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("Scene loaded: again") && Object(2) != nullptr && Idle(); }));
    EXPECT_EQ(Save("third"), saved);
}

// A model still without its object, downloading or failed, is part of the
// plan: saved, removed with RemoveObject, brought back by its undo.
class ModelsWithoutObject : public SceneSaveLoadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ModelsWithoutObject, AreSavedRemovedAndRestored) {
    Send("AddObject", BoxJson(1));
    Send("AddObject", ModelJson(5, "Jobsite", GetParam()));
    Send("AddObject", R"({"ID":6,"Type":"Box","Parent":"5"})");
    // Only the failing bundle is waited for. The slow one has to stay in flight, as its arrival
    // would create the object this test needs to be absent.
    if (std::string(GetParam()).find("missing") != std::string::npos) {
        ASSERT_TRUE(FramesUntil([&] { return loader->GetLoadingUrlCount() == 0; }));
    }
    ASSERT_EQ(Object(5), nullptr);
    // Joins the IDs in stored order, each followed by a space. The settings record has no ID and
    // leaves no trace.
    auto ids = [&](const std::string& text) {
        std::string out;
        for (const std::string& e : Elements(text))
            if (auto id = engine::JsonRecord::TokenValue("ID", e)) out += *id + " ";
        return out;
    };
    const std::string saved = Save("with");
    EXPECT_EQ(ids(saved), "5 1 6 "); // the model before the box that names it as parent
    Send("RemoveObject", R"({"ID":5})");
    EXPECT_EQ(ids(Save("without")), "1 6 ");
    // The saves in between add no steps to the history, so a single undo reaches the removal. The
    // model must return to its former place in the order for the texts to match.
    commander->UndoLastCommand();
    EXPECT_EQ(Save("restored"), saved);
}

INSTANTIATE_TEST_SUITE_P(Bundles, ModelsWithoutObject,
                         ::testing::Values("/slow/truck.engine3d", "/models/missing.engine3d"));

TEST_F(SceneSaveLoadTest, ASaveWhileALoadWaitsForItsBundlesIsRefusedAndTheStoredSceneStays) {
    for (int id : {1, 2, 3}) Send("AddObject", BoxJson(id));
    const std::string site = Save("site");
    // The settings and the three boxes.
    ASSERT_EQ(Elements(site).size(), 4u);
    Store("slow", Scene({"{}", "{\"ClassType\":\"CustomSettingsParameter\",\"ID\":9,\"Type\":\"Custom\","
                               "\"Parent\":\"Jobsite\",\"URL\":\"" +
                                   Url("/slow/crane.engine3d") + "\"}"}));
    Send("LoadScene", "slow");
    ASSERT_TRUE(FramesUntil([&] { return serializer->IsWaitingForBundles(); }));
    // Taken before the refused save, so that the later comparison shows that no request left for
    // the server.
    const int saves = Requests("scenesave");
    {
        engine::LogCapture log;
        // Has to exist before the Send whose refusal it is asked about.
        engine::CallOutcome outcome;
        Send("SaveScene", "site");
        EXPECT_TRUE(outcome.refused());
        EXPECT_EQ(outcome.error(),
                  "SaveScene: site not saved: the scene slow is still loading; the stored scene is left as it was.");
        EXPECT_TRUE(log.Contains(engine::LogType::Error, outcome.error()));
    }
    Release();
    ASSERT_TRUE(FramesUntil([&] { return Object(9) != nullptr && Idle(); }));
    // A save that was merely postponed until the load had finished would turn up within these
    // frames.
    Frame(5);
    EXPECT_EQ(Requests("scenesave"), saves);
    EXPECT_EQ(Stored("site"), site);
    // Once loaded, saving works again.
    EXPECT_EQ(Elements(Save("loaded")).size(), 2u);
}

TEST_F(SceneSaveLoadTest, ASceneTooLongToLoadBackIsNotSaved) {
    for (int id : {1, 2, 3}) Send("AddObject", BoxJson(id));
    const std::string site = Save("site");
    // The limit applies to the encoded size, not the raw text. One byte too few refuses the save,
    // and below the exact size is accepted, so the limit itself still fits.
    serializer->maxSceneReplyBytes = SceneSerializer::EncodedSize(site.size()) - 1;
    const int saves = Requests("scenesave");
    engine::CallOutcome outcome;
    Send("SaveScene", "site");
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.error(), "SaveScene: site not saved: the scene is " + std::to_string(site.size()) + " bytes, " +
                                   std::to_string(SceneSerializer::EncodedSize(site.size())) + " encoded, over the " +
                                   std::to_string(serializer->maxSceneReplyBytes) +
                                   " bytes a load reads back; the stored scene is left as it was.");
    Frame(5);
    EXPECT_EQ(Requests("scenesave"), saves);
    serializer->maxSceneReplyBytes = SceneSerializer::EncodedSize(site.size());
    EXPECT_EQ(Save("fits"), site);
}

TEST_F(SceneSaveLoadTest, AStoredSceneLongerThanTheTextRepliesLoads) {
    // 20 MiB of an element the scene does not store, then a box.
    const std::string padding = R"({"ClassType":"Padding","Note":")" + std::string(20u << 20, 'x') + R"("})";
    // The padding alone is 20 x 1,048,576 characters, and base64 adds a third, so the reply comes
    // to about 28 million bytes.
    Store("long",
          Scene({"{}", padding, R"({"ClassType":"BoxSettingsParameter","ID":3,"Type":"Box","Parent":"Jobsite"})"}));
    ASSERT_GT(engine::HttpRequest::ReplyLimits().textBytes, 0u);
    engine::LogCapture log;
    Send("LoadScene", "long");
    ASSERT_TRUE(FramesUntil([&] { return Object(3) != nullptr; }));
    // Only the box counts: the settings are not a record here, and the padding is skipped.
    EXPECT_TRUE(log.Contains("Scene loaded: long (1 records)"));
}

TEST_F(SceneSaveLoadTest, ServerFailuresAreLoggedAndChangeNothing) {
    Send("AddObject", BoxJson(98));
    Store("garbage", "");
    // Overwrites the stored entry with text that cannot be decoded; Store would have encoded it
    // properly.
    scenes.Put("garbage", "!!not base64!!");
    engine::LogCapture log;
    Send("LoadScene", "garbage");
    Send("LoadScene", "unknown");
    Send("SaveScene", "refused");
    Send("SaveScene", "");
    // A request can be received before its reply has been handled, so the wait also asks that none
    // is still running.
    ASSERT_TRUE(FramesUntil([&] { return server.received().size() >= 3 && engine::HttpRequest::runningCount() == 0; }));
    Frame(2);
    EXPECT_NE(Object(98), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "LoadScene: the reply for garbage is not base64; nothing changed."));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "LoadScene: unknown not loaded: 404 Not Found; nothing changed."));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "SaveScene: refused not saved: 500 Internal Server Error"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "SaveScene: no scene name; nothing saved."));
    // Four commands but three requests: the save without a name stops before it reaches the
    // server.
    EXPECT_EQ(server.received().size(), 3u);
}

// Needs no scene or server, as the check works on the address text alone. The last case is a host
// name that merely begins with 127, so comparing the start of the host is not enough to recognise
// loopback.
TEST(SceneServerAddress, OnlyPlainHttpBeyondLoopbackIsUnencryptedRemote) {
    EXPECT_FALSE(SceneSerializer::IsUnencryptedRemote("http://127.0.0.1:8080/"));
    EXPECT_FALSE(SceneSerializer::IsUnencryptedRemote("http://localhost/scenes/"));
    EXPECT_FALSE(SceneSerializer::IsUnencryptedRemote("http://[::1]:9/"));
    EXPECT_FALSE(SceneSerializer::IsUnencryptedRemote("https://scenes.example.com/"));
    EXPECT_TRUE(SceneSerializer::IsUnencryptedRemote("http://scenes.example.com/"));
    EXPECT_TRUE(SceneSerializer::IsUnencryptedRemote("http://127.example.com:80/"));
}

} // namespace
} // namespace vqtest
