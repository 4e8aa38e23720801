/*
 * Runs the preference store and the data folder helpers against real files under the temporary
 * folder, checking both what the calls return and what is left on disk. PlayerPrefs finds its file
 * through the persistent path that DataFolders holds, so the fixtures steer the store by setting
 * that path and drop it again with an empty one. A changed value stays in memory until Save or the
 * end of an Application frame writes it, so a test that restarts must do one of these first. The
 * path and the loaded store are shared by the whole process, which is why each fixture resets the
 * path in TearDown.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "support/WorldTest.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolders;
using engine::PlayerPrefs;

// Each test gets its own persistent folder; pointing the folder elsewhere and
// back reloads the store from disk, as a restart would.
class PrefsTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id and the test name together keep test processes running side by side, and
        // neighbouring tests, out of each other's files.
        folder = fs::temp_directory_path() / ("vq-prefs-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run with the same process id may have left this folder behind; removing a
        // missing one does nothing.
        fs::remove_all(folder);
        fs::create_directories(folder);
        DataFolders::SetPersistentDataPath(folder);
    }
    void TearDown() override {
        // The path is cleared before the folder goes, so it no longer names a deleted place when
        // the next test starts.
        DataFolders::SetPersistentDataPath({});
        fs::remove_all(folder);
        WorldTest::TearDown();
    }
    void Restart() {
        // Going elsewhere and straight back would end at the same path with nothing noticed, so
        // one read has to happen in between.
        DataFolders::SetPersistentDataPath(folder / "elsewhere");
        PlayerPrefs::HasKey("x"); // drops the loaded store
        DataFolders::SetPersistentDataPath(folder);
    }
    fs::path storeFile() const { return folder / PlayerPrefs::kFileName; }

    fs::path folder;
};

TEST_F(PrefsTest, KeysOfEachKind) {
    EXPECT_FALSE(PlayerPrefs::HasKey("NameTagPrefKey"));
    EXPECT_EQ(PlayerPrefs::GetString("NameTagPrefKey", "none"), "none");
    PlayerPrefs::SetString("NameTagPrefKey", "Ann \"A\"");
    PlayerPrefs::SetInt("GenderPrefKey", -3);
    PlayerPrefs::SetFloat("Volume", 0.1f);
    EXPECT_TRUE(PlayerPrefs::HasKey("NameTagPrefKey"));
    EXPECT_EQ(PlayerPrefs::GetString("NameTagPrefKey"), "Ann \"A\"");
    EXPECT_EQ(PlayerPrefs::GetInt("GenderPrefKey"), -3);
    // Compared exactly, not within a tolerance: the float must come back as the value that was
    // set.
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
    // Another kind of value reads as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("NameTagPrefKey", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("GenderPrefKey", "d"), "d");
    PlayerPrefs::SetInt("NameTagPrefKey", 1); // replaces the text
    // A key holds one kind at a time, so storing the number removed the text and the default is
    // returned.
    EXPECT_EQ(PlayerPrefs::GetString("NameTagPrefKey", "gone"), "gone");
    PlayerPrefs::DeleteKey("GenderPrefKey");
    EXPECT_FALSE(PlayerPrefs::HasKey("GenderPrefKey"));
}

TEST_F(PrefsTest, SurviveARestart) {
    PlayerPrefs::SetString("CabCoordinates", "1,2,3,4,5,6");
    PlayerPrefs::SetInt("n", 42);
    // A third has no short decimal form, so this checks that enough digits are written: 0.333333
    // would read back as a different float.
    PlayerPrefs::SetFloat("f", 1.0f / 3.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("CabCoordinates"), "1,2,3,4,5,6");
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.0f / 3.0f);
}

TEST_F(PrefsTest, ChangesAreWrittenAtTheEndOfTheFrame) {
    PlayerPrefs::SetString("k", "v");
    // Setting a value alone must not touch the disk; the frame below does the writing.
    EXPECT_FALSE(fs::exists(storeFile()));
    engine::Application::RunFrame(0.016f);
    EXPECT_TRUE(fs::exists(storeFile()));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
}

TEST_F(PrefsTest, DamagedStoreIsReportedAndReadAsEmpty) {
    // Every damaged store is kept: a later one never replaces one set aside before.
    std::vector<std::string> contents = {"{\"strings\":{\"k\":", "\x01\x02garbage", "[1,2]"};
    // The three contents fail in different ways: JSON cut off in the middle, bytes that are no
    // JSON, and valid JSON whose top level is a list instead of an object.
    for (const std::string& content : contents) {
        { std::ofstream(storeFile(), std::ios::binary) << content; }
        Restart();
        engine::LogCapture log;
        // Restart only points the path back; the file is read here, so a capture started after
        // Restart still sees the error.
        EXPECT_FALSE(PlayerPrefs::HasKey("k")) << content;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "damaged")) << content;
        PlayerPrefs::SetString("k", "fresh");
        EXPECT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetString("k"), "fresh");
        // Each round ends with the store emptied and saved, so no pending change or old value of k
        // is carried into the next one.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.json.damaged-")) kept.push_back(*DataFolders::ReadAllText(entry.path()));
    }
    // Directory order is unspecified, so both lists are sorted. Comparing whole contents shows
    // that all three damaged files were kept unchanged; one replacing another would leave fewer
    // than three.
    std::sort(kept.begin(), kept.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(kept, contents);
}

TEST_F(PrefsTest, WrongKindsInTheStoreAreSkipped) {
    {
        std::ofstream(storeFile())
            << R"({"strings":{"a":1,"b":"x"},"ints":{"c":1.5,"d":3,"e":99999999999},"floats":5})";
    }
    Restart();
    // Entries are judged one by one: a is a number among strings, c has a fraction and e exceeds
    // the 32-bit limit of 2147483647, while their neighbours b and d still load. The floats group
    // is a number instead of an object and must not spoil the rest.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetString("b"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("e"));
}

TEST_F(PrefsTest, UnwritableStoreIsReportedOncePerChange) {
    { std::ofstream(folder / "file") << "x"; }
    // A folder cannot be made below a regular file even by root, so the write fails whoever runs
    // the test, which removed permissions would not ensure.
    DataFolders::SetPersistentDataPath(folder / "file" / "sub"); // its parent is a file
    engine::LogCapture log;
    PlayerPrefs::SetString("k", "v");
    // One change and three frames must give one error, so a failed write is not tried and reported
    // again on every frame.
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(0.016f);
    auto errors = [&] {
        // The entries are kept in a local so that begin and end belong to the same container; each
        // call counts afresh.
        const auto entries = log.entries();
        return std::count_if(entries.begin(), entries.end(),
                             [](const auto& e) { return e.type == engine::LogType::Error; });
    };
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v"); // still held in memory
    // An explicit Save does try again, which takes the count from 1 to 2.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(errors(), 2);
}

TEST_F(PrefsTest, SaveLeavesNoTemporaryFiles) {
    PlayerPrefs::SetString("k", "v");
    ASSERT_TRUE(PlayerPrefs::Save());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "prefs.json");
    }
    // Without the count, an empty folder would pass the loop above unnoticed.
    EXPECT_EQ(files, 1);
}

TEST(DataFolders, PathsFromOutsideStayInTheirFolder) {
    engine::LogCapture log;
    fs::path base = "/data/app";
    EXPECT_EQ(DataFolders::ResolveIn(base, "data.json"), base / "data.json");
    EXPECT_EQ(DataFolders::ResolveIn(base, "lists/a.txt"), base / "lists/a.txt");
    EXPECT_EQ(DataFolders::ResolveIn(base, "./x/./y"), base / "x/y");
    // The path "a/../../b" climbs above the base after stepping back out of a, and "a/.." is
    // refused too although it ends at the base itself.
    for (const char* bad : {"", "/etc/passwd", "../secret", "a/../../b", "a/.."})
        EXPECT_FALSE(DataFolders::ResolveIn(base, bad)) << bad;
    // The length is given because a plain C string would end at the zero byte and pass as "a".
    EXPECT_FALSE(DataFolders::ResolveIn(base, std::string_view("a\0b", 3)));
}

TEST(DataFolders, AtomicWriteAndRead) {
    fs::path dir = fs::temp_directory_path() / ("vq-folders-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Neither dir nor sub exists yet, so the write has to create the missing parents.
    fs::path file = dir / "sub" / "LoginAccounts.json";
    EXPECT_FALSE(DataFolders::Exists(file));
    ASSERT_TRUE(DataFolders::WriteAllTextAtomic(file, "{\"accounts\":[]}"));
    EXPECT_TRUE(DataFolders::Exists(file));
    EXPECT_EQ(DataFolders::ReadAllText(file), "{\"accounts\":[]}");
    ASSERT_TRUE(DataFolders::WriteAllTextAtomic(file, "new"));
    EXPECT_EQ(DataFolders::ReadAllText(file), "new");
    engine::LogCapture log;
    // A missing file gives no value at all, which callers can tell from an empty file.
    EXPECT_FALSE(DataFolders::ReadAllText(dir / "none"));
    fs::remove_all(dir);
}

TEST(DataFolders, AtomicWriteNeverFollowsAPlantedLink) {
    fs::path dir = fs::temp_directory_path() / ("vq-planted-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "host-link-token";
    fs::path victim = dir / "victim";
    { std::ofstream(victim) << "theirs"; }
    // Links at every name the temporary file once took.
    fs::path planted = file;
    // With process id 42 the link is host-link-token.tmp42; a write that opened this name would go
    // through the link into victim.
    planted += ".tmp" + std::to_string(::getpid());
    fs::create_symlink(victim, planted);
    ASSERT_TRUE(DataFolders::WriteAllTextAtomic(file, "secret\n"));
    EXPECT_EQ(DataFolders::ReadAllText(victim), "theirs");
    EXPECT_EQ(DataFolders::ReadAllText(file), "secret\n");
    // The result must be a regular file of its own, readable and writable by its owner alone
    // because it may hold a secret.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(dir);
}

TEST(DataFolders, StaleTemporaryFilesOfKilledRunsAreRemoved) {
    fs::path dir = fs::temp_directory_path() / ("vq-stale-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"prefs.json.tmp-0123456789abcdef", "host-link-token.tmp-fedcba9876543210"})
        std::ofstream(dir / name) << "half";
    // These stay because their endings do not fit: one has no ending, one is too short, and one
    // has 16 characters but ends in X, which is no hex digit.
    for (const char* name : {"prefs.json", "notes.tmp-short", "list.tmp-0123456789abcdeX"})
        std::ofstream(dir / name) << "keep";
    engine::LogCapture log;
    EXPECT_EQ(DataFolders::RemoveStaleTemporaryFiles(dir), 2);
    EXPECT_TRUE(log.Contains("left by a run that stopped while writing"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"list.tmp-0123456789abcdeX", "notes.tmp-short", "prefs.json"}));
    fs::remove_all(dir);
}

// Without HOME the data folder is the user's own in the temporary folder, and
// one that another user could have planted or can read is refused.
class FallbackFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only variables that are set get an entry, so TearDown can tell an unset one from an
        // empty one and unset it again.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "TMPDIR"})
            if (const char* v = std::getenv(name)) saved[name] = v;
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        // Worked out before TMPDIR changes, since temp_directory_path reads that variable.
        temp = fs::temp_directory_path() / ("vq-fallback-" + std::to_string(::getpid()));
        fs::remove_all(temp);
        fs::create_directories(temp);
        ::setenv("TMPDIR", temp.c_str(), 1);
        expected = temp / ("VirtualQuandor-" + std::to_string(::getuid()));
        DataFolders::SetPersistentDataPath({});
    }
    void TearDown() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "TMPDIR"}) {
            auto it = saved.find(name);
            if (it != saved.end())
                ::setenv(name, it->second.c_str(), 1);
            else
                ::unsetenv(name);
        }
        // Reset after the environment is restored, so a later choice of folder sees the real
        // variables.
        DataFolders::SetPersistentDataPath({});
        fs::remove_all(temp);
    }
    std::map<std::string, std::string> saved;
    fs::path temp, expected;
};

TEST_F(FallbackFolderTest, MadePrivateForThisUser) {
    EXPECT_EQ(DataFolders::persistentDataPath(), expected);
    EXPECT_EQ(fs::status(expected).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(FallbackFolderTest, ForeignOrOpenFolderIsRefused) {
    struct Case {
        const char* name;
        std::function<bool()> plant; // false: cannot be set up here
        const char* why;
    };
    // The chmod is a separate step because the umask cuts the mode given to mkdir: with umask 022,
    // 0777 would become 0755. The second case keeps mode 0700, so only the owner can be the reason
    // for refusal.
    const Case cases[] = {
        {"open to others", [&] { return ::mkdir(expected.c_str(), 0700) == 0 && ::chmod(expected.c_str(), 0777) == 0; },
         "is open to other users (mode 777)"},
        {"another owner",
         [&] { return ::mkdir(expected.c_str(), 0700) == 0 && ::chown(expected.c_str(), ::getuid() + 4321, -1) == 0; },
         "belongs to user"},
        {"a link", [&] { return ::symlink(temp.c_str(), expected.c_str()) == 0; }, "is not a folder"},
    };
    for (const Case& c : cases) {
        // For a link this removes the link and not the folder it points to, which here is temp
        // itself. It also clears a folder left by a plant that failed halfway.
        fs::remove_all(expected);
        if (!c.plant()) continue; // another owner needs root
        // Forgets the folder chosen in the round before, so the choice is made again with the
        // planted one in place.
        DataFolders::SetPersistentDataPath({});
        engine::LogCapture log;
        fs::path chosen = DataFolders::persistentDataPath();
        EXPECT_NE(chosen, expected) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Refused the data folder " + expected.string())) << c.name;
        EXPECT_TRUE(log.Contains(c.why)) << c.name;
        // Read without following links, so the replacement itself must be a private folder and not
        // a link to one.
        EXPECT_EQ(fs::symlink_status(chosen).permissions() & fs::perms::all, fs::perms::owner_all) << c.name;
        EXPECT_EQ(chosen.parent_path(), temp) << c.name;
    }
}

TEST(DataFolders, SettableFolders) {
    DataFolders::SetReadOnlyDataPath("/opt/vq/assets");
    EXPECT_EQ(DataFolders::ResolveReadOnly("Role.txt"), fs::path("/opt/vq/assets/Role.txt"));
    // An empty path brings back the default, which depends on the machine, so it is only checked
    // for not being empty.
    DataFolders::SetReadOnlyDataPath({});
    EXPECT_FALSE(DataFolders::readOnlyDataPath().empty());
    EXPECT_FALSE(DataFolders::persistentDataPath().empty());
}

} // namespace
