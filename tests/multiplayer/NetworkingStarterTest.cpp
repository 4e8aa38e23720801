// The starter's role file in the read-only data folder, and its start step.
#include "multiplayer/NetworkingStarter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/io/DataFolders.h"
#include "support/WorldTest.h"

namespace {

using Role = NetworkingStarter::Role;

// Records what the starter asks of its back end.
struct RecordingBackEnd : INetworkingStarter {
    // Borrowed from the fixture, which must outlive this back end; the starter owns the back end
    // itself through a unique_ptr.
    std::vector<std::string>* calls;
    explicit RecordingBackEnd(std::vector<std::string>* c) : calls(c) {}
    void StartHost(NetworkingStarter&) override { calls->push_back("host"); }
    void StartClient(NetworkingStarter&) override { calls->push_back("client"); }
    // Room and version are joined with spaces, so room "default" and version 3 are recorded as
    // "client default 3".
    void StartClient(NetworkingStarter&, const std::string& room, int version) override {
        calls->push_back("client " + room + " " + std::to_string(version));
    }
    engine::GameObject* GetHumanoidPrefab() override { return nullptr; }
};

// Gives each test its own data folder and a starter whose back end only records. The starter stays
// idle until a test calls ReadRoleFile or Start itself.
class NetworkingStarterTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        previous = engine::DataFolders::readOnlyDataPath();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("vq-role-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetReadOnlyDataPath(folder);
        starter = engine::GameObject::Create("Starter")->AddComponent<NetworkingStarter>();
        starter->autoStart = false;
        starter->starter = std::make_unique<RecordingBackEnd>(&calls);
    }
    void TearDown() override {
        // The old path goes back before the folder is deleted, so the global setting does not
        // point at a folder that is gone.
        engine::DataFolders::SetReadOnlyDataPath(previous);
        std::filesystem::remove_all(folder);
        WorldTest::TearDown();
    }
    // Binary mode keeps \r\n exactly as the case spells it. The temporary stream closes at the end
    // of the statement, so the file is complete before it is read.
    void WriteRoleFile(const std::string& text, const std::string& name = "Role.txt") {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::filesystem::path previous, folder;
    NetworkingStarter* starter = nullptr;
    std::vector<std::string> calls;
};

// The starting role differs from the expected one where the file should set it, and equals it
// where the file should leave it alone.
struct RoleCase {
    const char* text;
    Role before;
    Role after;
    const char* server;
};
// Line ends shown as \n and \r, so a case reads on one line.
std::string Shown(std::string_view text) {
    std::string out;
    for (char ch : text) out += ch == '\n' ? "\\n" : ch == '\r' ? "\\r" : std::string(1, ch);
    return out;
}
// GoogleTest prints a failing parameter through this operator. It finds it by argument lookup, so
// it must stay in the namespace of RoleCase.
std::ostream& operator<<(std::ostream& out, const RoleCase& c) { return out << '"' << Shown(c.text) << '"'; }

class RoleFileTest : public NetworkingStarterTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(RoleFileTest, TheFirstLineSetsTheRoleOnlyInItsExactCaseAndTheSecondTheServer) {
    WriteRoleFile(GetParam().text);
    starter->role = GetParam().before;
    ASSERT_TRUE(starter->ReadRoleFile());
    EXPECT_EQ(starter->role, GetParam().after);
    EXPECT_EQ(starter->serverIpAddress, GetParam().server);
}

// "host" and "CLIENT" miss the exact case and keep the earlier role, yet "host" still has its
// second line taken as the server. With no second line the server stays 127.0.0.1. The \r of a
// \r\n end is not part of either value, and an empty file still counts as read.
INSTANTIATE_TEST_SUITE_P(Files, RoleFileTest,
                         ::testing::Values(RoleCase{"Client\n10.0.0.7\n", Role::Host, Role::Client, "10.0.0.7"},
                                           RoleCase{"Host\n10.0.0.8", Role::Client, Role::Host, "10.0.0.8"},
                                           RoleCase{"host\n10.0.0.9\n", Role::Client, Role::Client, "10.0.0.9"},
                                           RoleCase{"CLIENT\n", Role::Host, Role::Host, "127.0.0.1"},
                                           RoleCase{"Client\r\n10.0.0.10\r\n", Role::Host, Role::Client, "10.0.0.10"},
                                           RoleCase{"", Role::Client, Role::Client, "127.0.0.1"}));

TEST_F(NetworkingStarterTest, AMissingRoleFileOrOneOutsideTheFolderChangesNothing) {
    starter->role = Role::Client;
    EXPECT_FALSE(starter->ReadRoleFile());
    // This file does exist, one level above the data folder, so the second refusal comes from its
    // place and not from its absence.
    WriteRoleFile("Host\n10.0.0.1\n", "../Role.txt");
    starter->roleFileName = "../Role.txt";
    EXPECT_FALSE(starter->ReadRoleFile());
    EXPECT_EQ(starter->role, Role::Client);
    EXPECT_EQ(starter->serverIpAddress, "127.0.0.1");
    // The file lies outside the folder that TearDown removes, so it has to be deleted here.
    std::filesystem::remove(folder.parent_path() / "Role.txt");
}

struct StartCase {
    bool autoStart;
    NetworkingStarter::ServerType type;
    bool useRoleFile;
    const char* roleFile;
    std::vector<std::string> calls;
};
std::ostream& operator<<(std::ostream& out, const StartCase& c) {
    return out << "autoStart " << c.autoStart << ", server type " << static_cast<int>(c.type) << ", role file "
               << c.useRoleFile << " \"" << Shown(c.roleFile) << '"';
}

class StartStepTest : public NetworkingStarterTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartStepTest, TheStartStepPicksTheBackEndsStart) {
    WriteRoleFile(GetParam().roleFile);
    starter->autoStart = GetParam().autoStart;
    starter->serverType = GetParam().type;
    starter->useRoleFile = GetParam().useRoleFile;
    // Shows up only in the cloud case, as the 3 in "client default 3".
    starter->gameVersion = 3;
    starter->Start();
    EXPECT_EQ(calls, GetParam().calls);
}

using ST = NetworkingStarter::ServerType;
// The third case has a Client file but does not use it, so the starter's own role decides and
// gives "host". The last one reads "host" in the wrong case and ends up with the same role.
INSTANTIATE_TEST_SUITE_P(Steps, StartStepTest,
                         ::testing::Values(StartCase{false, ST::CloudServer, false, "", {}},
                                           StartCase{true, ST::CloudServer, true, "Client\n", {"client default 3"}},
                                           StartCase{true, ST::OwnServer, false, "Client\n", {"host"}},
                                           StartCase{true, ST::OwnServer, true, "Client\n", {"client"}},
                                           StartCase{true, ST::OwnServer, true, "host\n", {"host"}}));

} // namespace
