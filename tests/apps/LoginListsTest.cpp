// The login menu's name lists keep their files in the data folder: a first
// run makes them empty, and names stored by an earlier run are still there.
#include <fstream>

#include "apps/support/VenueJourney.h"

namespace {

class LoginListsTest : public apptest::VenueJourney {};

TEST_F(LoginListsTest, TheMenuMakesItsListFilesAndKeepsStoredNames) {
    const std::filesystem::path fresh = DataOf("fresh") / "VirtualQuandor";
    const std::filesystem::path stored = DataOf("stored") / "VirtualQuandor";
    std::filesystem::create_directories(stored);
    std::ofstream(stored / "LoginAccounts.json") << R"({"accounts":["North","South"]})";
    for (const char* name : {"fresh", "stored"}) {
        apptest::AppProcess& app = Start(name, {"--frames", "60", "--sign-in", "jane@example.org:421"});
        EXPECT_EQ(app.Wait(60000), 0) << app.log();
        EXPECT_FALSE(app.WaitForLog("Login menu shown", 1000).empty()) << app.log();
    }
    for (const char* file : {"CompanyAccounts.json", "LoginAccounts.json"}) {
        EXPECT_TRUE(std::filesystem::exists(fresh / file)) << file;
        EXPECT_EQ(apptest::ReadFile(fresh / file), "") << file;
    }
    EXPECT_EQ(apptest::ReadFile(stored / "LoginAccounts.json"), R"({"accounts":["North","South"]})");
}

} // namespace
