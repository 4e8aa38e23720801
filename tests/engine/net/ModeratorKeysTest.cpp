// Moderator keys: read only from files their owner alone may use, compared
// whole, and turned by the server into a mark on the key holder's calls.
#include "engine/net/ModeratorKeys.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Debug.h"
#include "engine/net/RemoteCalls.h"
#include "support/NetFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::ModeratorKeys;

// Writes small key files with chosen text and permission bits, hands them to the two loaders and
// checks which keys, or which reason, come back. The matcher is then tried alone on keys held in
// memory. Last, a room server and several clients exchange calls, and a probe component on the
// spawned object records the mark each call arrived with. Those tests set a client's key before it
// connects and pump the network between steps that rely on each other.
class KeyFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. A parameterised test's name holds a slash, as
        // in IsRefusedWithoutShowingTheKey/GroupReadable, so the path can be two levels deep and
        // needs create_directories.
        dir = fs::temp_directory_path() / ("vq-keys-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The text goes in before the permissions, since an ordinary user could not open an owner_read
    // file for writing. The name is fixed, so a second Write in one test replaces the first file,
    // which must still be writable.
    fs::path Write(const std::string& text, fs::perms perms) {
        fs::path file = dir / "moderator-keys";
        std::ofstream(file, std::ios::binary) << text;
        fs::permissions(file, perms);
        return file;
    }
    fs::path dir;
};

TEST_F(KeyFileTest, NoFileMeansNoKeys) {
    std::string error;
    // A missing file is a valid answer, not a failure: the result holds a value, and that value is
    // empty. A refused file gives no value at all.
    auto keys = ModeratorKeys::LoadServerKeys(dir / "missing", &error);
    ASSERT_TRUE(keys);
    EXPECT_TRUE(keys->empty());
    auto key = ModeratorKeys::LoadClientKey(dir / "missing", &error);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->empty());
}

TEST_F(KeyFileTest, AnOwnerOnlyFileGivesItsKeys) {
    // Two keys must come out of four lines: the # line is a comment, the line holding only a
    // carriage return counts as blank, and beta-key-2 loses the carriage return of its CRLF
    // ending.
    fs::path file =
        Write("# moderators\nalpha-key-1\n\r\nbeta-key-2\r\n", fs::perms::owner_read | fs::perms::owner_write);
    auto keys = ModeratorKeys::LoadServerKeys(file);
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, (std::vector<std::string>{"alpha-key-1", "beta-key-2"}));
    auto first = ModeratorKeys::LoadClientKey(Write("client-key\n", fs::perms::owner_read));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "client-key");
}

struct RefusedCase {
    const char* name;
    std::string text;
    fs::perms perms;
    const char* reason;
};
class RefusedKeyFileTest : public KeyFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedKeyFileTest, IsRefusedWithoutShowingTheKey) {
    const RefusedCase& c = GetParam();
    fs::path file = Write(c.text, c.perms);
    std::string error;
    EXPECT_FALSE(ModeratorKeys::LoadServerKeys(file, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find("secret-key"), std::string::npos) << "the key is never in the reason";
    // Emptied so that the next search sees only what LoadClientKey wrote.
    error.clear();
    EXPECT_FALSE(ModeratorKeys::LoadClientKey(file, &error));
    EXPECT_EQ(error.find("secret-key"), std::string::npos);
}

// The first two rows hold a well-formed key and fail on permissions alone; the last two are
// owner_read, so the refusal must come from the text. The overlong key has 10 + 200 = 210
// characters.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedKeyFileTest,
    ::testing::Values(
        RefusedCase{"GroupReadable", "secret-key\n", fs::perms::owner_read | fs::perms::group_read, "owner only"},
        RefusedCase{"WorldWritable", "secret-key\n", fs::perms::owner_read | fs::perms::others_write, "owner only"},
        RefusedCase{"KeyWithASpace", "secret-key two\n", fs::perms::owner_read, "not a key"},
        RefusedCase{"OverlongKey", "secret-key" + std::string(200, 'x') + "\n", fs::perms::owner_read, "not a key"}),
    [](const auto& info) { return info.param.name; });

TEST_F(KeyFileTest, ALinkIsNotFollowed) {
    // This file would be accepted under its own path, so only the link can cause the refusal.
    fs::path target = Write("secret-key\n", fs::perms::owner_read);
    fs::path link = dir / "link";
    fs::create_symlink(target, link);
    std::string error;
    EXPECT_FALSE(ModeratorKeys::LoadServerKeys(link, &error));
}

TEST(ModeratorKeyMatchTest, OnlyAWholeKnownKeyMatches) {
    std::vector<std::string> keys = {"alpha-key-1", "beta-key-2"};
    EXPECT_TRUE(ModeratorKeys::Matches("beta-key-2", keys));
    EXPECT_FALSE(ModeratorKeys::Matches("beta-key", keys));
    EXPECT_FALSE(ModeratorKeys::Matches("beta-key-22", keys));
    EXPECT_FALSE(ModeratorKeys::Matches("", keys));
    EXPECT_FALSE(ModeratorKeys::Matches("alpha-key-1", {}));
}

// ---- the server's mark on calls ----

class ModeratorProbe : public engine::Behaviour {
    VQ_TYPE(ModeratorProbe, engine::Behaviour)

public:
    ModeratorProbe() : Behaviour(false) {}
    // Copies the base alone, so a copied probe starts with no marks.
    ModeratorProbe(const ModeratorProbe& other) : Behaviour(other) {}
    static void Register(engine::TypeInfo& type) {
        engine::RemoteCalls::Add(type, "RpcMarked", &ModeratorProbe::RpcMarked);
    }
    void RpcMarked(uint8_t, const engine::RpcInfo& info) { marks.push_back(info.senderIsModerator); }
    std::vector<bool> marks;
};
VQ_DEFINE_TYPE(ModeratorProbe)

class ModeratorCallTest : public nettest::NetFixture {};

TEST_F(ModeratorCallTest, CallsOfAKnownKeyHolderArriveMarked) {
    engine::RoomServerOptions options;
    options.moderatorKeys = {"room-moderator-key"};
    RestartServer(options);
    auto* t = engine::GameObject::CreateTemplate("Marked");
    t->AddComponent<engine::NetworkView>();
    t->AddComponent<ModeratorProbe>();
    templates["Marked"] = t;

    auto& owner = Joined();
    engine::RoomClient& moderator = AddClient();
    moderator.settings().moderatorKey = "room-moderator-key";
    engine::RoomClient& guesser = AddClient();
    guesser.settings().moderatorKey = "room-moderator-kez";
    engine::LogCapture log;
    for (auto* c : {&moderator, &guesser}) {
        c->ConnectUsingSettings();
        Pump();
        c->JoinOrCreateRoom("Lobby");
        Pump();
        // An unknown key costs the guesser only the mark, not its place in the room.
        ASSERT_TRUE(c->InRoom());
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "moderator key this server does not know"));
    // Both keys begin with room-moderator-ke, so this one search would find either of them.
    EXPECT_FALSE(log.Contains("room-moderator-ke")) << "no key in the log";

    engine::GameObject* object = owner.Instantiate("Marked", engine::Vector3::zero, engine::Quaternion::identity);
    Pump();
    int view = object->GetComponent<engine::NetworkView>()->viewID();
    owner.FindView(view)->Rpc("RpcMarked", engine::RpcTarget::All, uint8_t{1});
    moderator.FindView(view)->Rpc("RpcMarked", engine::RpcTarget::All, uint8_t{1});
    guesser.FindView(view)->Rpc("RpcMarked", engine::RpcTarget::All, uint8_t{1});
    Pump();
    // Read from the owner's copy, in the order the calls were sent: no key, the known key, a key
    // wrong in its last letter.
    EXPECT_EQ(object->GetComponent<ModeratorProbe>()->marks, (std::vector<bool>{false, true, false}));
}

TEST_F(ModeratorCallTest, WithoutKeysNobodyIsAModerator) {
    auto* t = engine::GameObject::CreateTemplate("Marked");
    t->AddComponent<engine::NetworkView>();
    t->AddComponent<ModeratorProbe>();
    templates["Marked"] = t;
    auto& owner = Joined();
    engine::RoomClient& other = AddClient();
    other.settings().moderatorKey = "any-key";
    other.ConnectUsingSettings();
    Pump();
    other.JoinOrCreateRoom("Lobby");
    Pump();
    engine::GameObject* object = owner.Instantiate("Marked", engine::Vector3::zero, engine::Quaternion::identity);
    Pump();
    other.FindView(object->GetComponent<engine::NetworkView>()->viewID())
        ->Rpc("RpcMarked", engine::RpcTarget::All, uint8_t{1});
    Pump();
    // The single entry also proves that the call arrived; an empty list would mean it was lost.
    EXPECT_EQ(object->GetComponent<ModeratorProbe>()->marks, (std::vector<bool>{false}));
}

} // namespace
