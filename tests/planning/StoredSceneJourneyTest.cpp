// A planner's page against the application binary and a scene server of the
// test's own: what is stored, and what the page is answered.
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>

#include "engine/io/JsonRecord.h"
#include "engine/io/TextCodec.h"
#include "planning/support/ApplicationRun.h"
#include "planning/support/SceneServer.h"

namespace vqtest {
namespace {

// Serves a model bundle only once the test lets it.
class SlowBundles {
public:
    // The port is bound before the thread starts, so Url() gives a usable address as soon as the
    // constructor returns.
    SlowBundles() {
        // Runs on a thread of the server and holds the request open until Release, or for 20
        // seconds at most. The wait gives up the mutex, without which neither WaitAsked nor
        // Release could get in.
        server_.Get(R"(/(.*))", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            ++asked_;
            // One condition variable serves both waits, so everyone is woken and each waiter
            // checks its own condition. Waking just one could pick the wrong one.
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
            res.status = 404; // no bundle: the model is kept without it
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The order matters: a handler still holding a request is let go first, or stopping and
    // joining could take until its 20 seconds are over. The thread must be joined before the
    // members it uses are destroyed.
    ~SlowBundles() {
        Release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // True at once if a request has already come, since the count is never set back; false after
    // 30 seconds without one.
    bool WaitAsked() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return asked_ > 0; });
    }
    // Stays in force: later requests are answered without waiting, and the destructor's second
    // call changes nothing.
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards asked_ and released_, which the server's threads and the test's thread share.
    std::mutex mutex_;
    std::condition_variable changed_;
    int asked_ = 0;
    bool released_ = false;
};

class StoredSceneJourney : public ApplicationRun {
protected:
    // Four boxes, 6 under 5; the stored scene "site" of them.
    void StartSite() {
        // Box 6 names 5 as its parent, so 5 comes before it in the list.
        const fs::path list = dir / "site.txt";
        std::ofstream(list) << R"(AddObject: {"ID":5,"Type":"Box","Parent":"Jobsite","X":0})"
                            << "\n"
                            << R"(AddObject: {"ID":6,"Type":"Box","Parent":"5","X":4})"
                            << "\n"
                            << R"(AddObject: {"ID":7,"Type":"Box","Parent":"Jobsite","X":-8})"
                            << "\n"
                            << R"(AddObject: {"ID":8,"Type":"Box","Parent":"Jobsite","X":8})"
                            << "\n";
        Start(list, {"--scene-server", scenes.Url()});
        ASSERT_TRUE(LogUntil("Command (list): AddObject")) << Log();
        ASSERT_TRUE(LogUntil("Host link on")) << Log();
        // The list has run once all four are in.
        for (int i = 0; i < 500 && CountOf(Log(), "Command (list): AddObject") < 4; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The reference text the tests compare with later. It is taken through the page, so the
        // host link has to be up by now.
        site = SaveAs("site");
        ASSERT_FALSE(site.empty());
    }
    // Saves through the page and gives the stored text, decoded.
    std::string SaveAs(const std::string& name) {
        // The same name may be saved more than once, and waiting for the bare text would then end
        // at the older line. With one save logged, the loop goes on until there are two, or for
        // about 20 seconds.
        const size_t before = CountOf(Log(), "Scene saved: " + name);
        EXPECT_EQ(Call("CommLineIn", "SaveScene", name).status, 200);
        for (int i = 0; i < 2000 && CountOf(Log(), "Scene saved: " + name) == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A stored text that does not decode comes back empty, which StartSite refuses as a
        // reference.
        return engine::TextCodec::Base64Decode(scenes.Scene(name)).value_or("");
    }

    SceneServer scenes;
    std::string site;
};

TEST_F(StoredSceneJourney, RefusedAndUndoneEditsLeaveTheStoredPlanAsItWas) {
    StartSite();
    // No crane C7: box 7 stays.
    EXPECT_EQ(Call("CommLineIn", "RemoveCrane", R"({\"ID\":\"C7\"})").status, 200);
    // C7 is a proper crane name that no crane has, and is answered 200 with nothing removed. Cx is
    // no crane name at all, so the page gets 422 and the reason.
    const Reply notACrane = Call("CommLineIn", "RemoveCrane", R"({\"ID\":\"Cx\"})");
    EXPECT_EQ(notACrane.status, 422);
    EXPECT_EQ(notACrane.body, R"({"ok":false,"error":"RemoveCrane: \"Cx\" is not a crane name; nothing removed."})");
    // 5 cannot go under its own child.
    const Reply loop = Call("CommLineIn", "EditObject", R"({\"ID\":5,\"Type\":\"Box\",\"Parent\":\"6\"})");
    EXPECT_EQ(loop.status, 422);
    EXPECT_NE(loop.body.find(R"("ok":false)"), std::string::npos) << loop.body;
    EXPECT_NE(loop.body.find("Cannot make '5' a child of '6'"), std::string::npos) << loop.body;
    // A re-parenting edit undone puts 7 back before 8.
    EXPECT_EQ(Call("CommLineIn", "EditObject", R"({\"ID\":7,\"Type\":\"Box\",\"Parent\":\"8\"})").status, 200);
    EXPECT_EQ(Call("Commander", "UndoLastCommand", "").status, 200);
    // One comparison covers all the steps above, and since it is of the whole text, boxes 7 and 8
    // in swapped places would fail it as well.
    EXPECT_EQ(SaveAs("after"), site);
}

// With no scene server named, the page hears that nothing was saved or loaded.
TEST_F(StoredSceneJourney, WithNoSceneServerSavesAndLoadsAreRefusedToThePage) {
    const fs::path list = dir / "one.txt";
    std::ofstream(list) << R"(AddObject: {"ID":5,"Type":"Box","Parent":"Jobsite","X":0})"
                        << "\n";
    // The fixture's scene server is running, but the application is not told of it.
    Start(list);
    ASSERT_TRUE(LogUntil("Host link on")) << Log();
    const Reply save = Call("CommLineIn", "SaveScene", "site");
    EXPECT_EQ(save.status, 422) << save.body;
    EXPECT_EQ(save.body, R"({"ok":false,"error":"SaveScene: no scene server address; site not saved."})");
    const Reply load = Call("CommLineIn", "LoadScene", "site");
    EXPECT_EQ(load.status, 422) << load.body;
    EXPECT_EQ(load.body, R"({"ok":false,"error":"LoadScene: no scene server address; site not loaded."})");
}

TEST_F(StoredSceneJourney, ASaveWhileALoadWaitsIsRefusedAndTheStoredSceneStays) {
    SlowBundles bundles;
    StartSite();
    const std::string model = R"({"ClassType":"CustomSettingsParameter","ID":9,"Type":"Custom",)"
                              R"("Parent":"Jobsite","URL":")" +
                              bundles.Url("/models/crane.engine3d") + R"("})";
    // A stored scene is Base64 over a JSON array of strings, each the text of one record. The
    // leading "{}" is not counted as a record: these two strings load as "1 records" below.
    scenes.Put("slow", engine::TextCodec::Base64Encode(engine::Json(std::vector<std::string>{"{}", model}).dump()));
    EXPECT_EQ(Call("CommLineIn", "LoadScene", "slow").status, 200);
    // From here until Release the load cannot finish, because the application has asked for the
    // bundle and has no answer. Without this wait the save could arrive before the load had got
    // that far.
    ASSERT_TRUE(bundles.WaitAsked());
    // The load is of "slow" and the save is to "site", so the refusal does not depend on the two
    // names being the same.
    const Reply refused = Call("CommLineIn", "SaveScene", "site");
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.body, R"({"ok":false,"error":"SaveScene: site not saved: the scene slow is still loading; )"
                            R"(the stored scene is left as it was."})");
    bundles.Release();
    ASSERT_TRUE(LogUntil("Scene loaded: slow (1 records)")) << Log();
    EXPECT_EQ(engine::TextCodec::Base64Decode(scenes.Scene("site")).value_or(""), site);
    // The model's record is in the plan, without its bundle.
    const std::string loaded = SaveAs("loaded");
    EXPECT_NE(loaded.find(bundles.Url("/models/crane.engine3d")), std::string::npos) << loaded;
}

} // namespace
} // namespace vqtest
