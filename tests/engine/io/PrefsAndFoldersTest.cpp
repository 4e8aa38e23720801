#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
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
        folder = fs::temp_directory_path() / ("vq-prefs-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        DataFolders::SetPersistentDataPath(folder);
    }
    void TearDown() override {
        DataFolders::SetPersistentDataPath({});
        fs::remove_all(folder);
        WorldTest::TearDown();
    }
    void Restart() {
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
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
    // Another kind of value reads as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("NameTagPrefKey", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("GenderPrefKey", "d"), "d");
    PlayerPrefs::SetInt("NameTagPrefKey", 1); // replaces the text
    EXPECT_EQ(PlayerPrefs::GetString("NameTagPrefKey", "gone"), "gone");
    PlayerPrefs::DeleteKey("GenderPrefKey");
    EXPECT_FALSE(PlayerPrefs::HasKey("GenderPrefKey"));
}

TEST_F(PrefsTest, SurviveARestart) {
    PlayerPrefs::SetString("CabCoordinates", "1,2,3,4,5,6");
    PlayerPrefs::SetInt("n", 42);
    PlayerPrefs::SetFloat("f", 1.0f / 3.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("CabCoordinates"), "1,2,3,4,5,6");
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.0f / 3.0f);
}

TEST_F(PrefsTest, ChangesAreWrittenAtTheEndOfTheFrame) {
    PlayerPrefs::SetString("k", "v");
    EXPECT_FALSE(fs::exists(storeFile()));
    engine::Application::RunFrame(0.016f);
    EXPECT_TRUE(fs::exists(storeFile()));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
}

TEST_F(PrefsTest, DamagedStoreIsReportedAndReadAsEmpty) {
    for (const char* content : {"{\"strings\":{\"k\":", "\x01\x02garbage", "[1,2]"}) {
        { std::ofstream(storeFile(), std::ios::binary) << content; }
        Restart();
        engine::LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("k")) << content;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "damaged")) << content;
        EXPECT_TRUE(fs::exists(folder / "prefs.json.damaged")) << content;
        PlayerPrefs::SetString("k", "fresh");
        EXPECT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetString("k"), "fresh");
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
    }
}

TEST_F(PrefsTest, WrongKindsInTheStoreAreSkipped) {
    {
        std::ofstream(storeFile())
            << R"({"strings":{"a":1,"b":"x"},"ints":{"c":1.5,"d":3,"e":99999999999},"floats":5})";
    }
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetString("b"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("e"));
}

TEST_F(PrefsTest, UnwritableStoreIsReportedOncePerChange) {
    { std::ofstream(folder / "file") << "x"; }
    DataFolders::SetPersistentDataPath(folder / "file" / "sub"); // its parent is a file
    engine::LogCapture log;
    PlayerPrefs::SetString("k", "v");
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(0.016f);
    auto errors = [&] {
        return std::count_if(log.entries().begin(), log.entries().end(),
                             [](const auto& e) { return e.type == engine::LogType::Error; });
    };
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v"); // still held in memory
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
    EXPECT_EQ(files, 1);
}

TEST(DataFolders, PathsFromOutsideStayInTheirFolder) {
    engine::LogCapture log;
    fs::path base = "/data/app";
    EXPECT_EQ(DataFolders::ResolveIn(base, "data.json"), base / "data.json");
    EXPECT_EQ(DataFolders::ResolveIn(base, "lists/a.txt"), base / "lists/a.txt");
    EXPECT_EQ(DataFolders::ResolveIn(base, "./x/./y"), base / "x/y");
    for (const char* bad : {"", "/etc/passwd", "../secret", "a/../../b", "a/.."})
        EXPECT_FALSE(DataFolders::ResolveIn(base, bad)) << bad;
    EXPECT_FALSE(DataFolders::ResolveIn(base, std::string_view("a\0b", 3)));
}

TEST(DataFolders, AtomicWriteAndRead) {
    fs::path dir = fs::temp_directory_path() / ("vq-folders-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path file = dir / "sub" / "LoginAccounts.json";
    EXPECT_FALSE(DataFolders::Exists(file));
    ASSERT_TRUE(DataFolders::WriteAllTextAtomic(file, "{\"accounts\":[]}"));
    EXPECT_TRUE(DataFolders::Exists(file));
    EXPECT_EQ(DataFolders::ReadAllText(file), "{\"accounts\":[]}");
    ASSERT_TRUE(DataFolders::WriteAllTextAtomic(file, "new"));
    EXPECT_EQ(DataFolders::ReadAllText(file), "new");
    engine::LogCapture log;
    EXPECT_FALSE(DataFolders::ReadAllText(dir / "none"));
    fs::remove_all(dir);
}

TEST(DataFolders, SettableFolders) {
    DataFolders::SetReadOnlyDataPath("/opt/vq/assets");
    EXPECT_EQ(DataFolders::ResolveReadOnly("Role.txt"), fs::path("/opt/vq/assets/Role.txt"));
    DataFolders::SetReadOnlyDataPath({});
    EXPECT_FALSE(DataFolders::readOnlyDataPath().empty());
    EXPECT_FALSE(DataFolders::persistentDataPath().empty());
}

} // namespace
