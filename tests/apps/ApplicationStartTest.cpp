// The venue application started as a user starts it: the real binary, a
// temporary data folder, frames back to back (--fps 0) and a room server of
// the test's own, never the machine's shared port.
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "apps/support/AppProcess.h"
#include "engine/net/RoomServer.h"

namespace {

namespace fs = std::filesystem;

using apptest::ReadFile;

// A UDP port nothing is bound to right now.
uint16_t FreeUdpPort() {
    // addr starts zeroed, so sin_port is 0 and bind lets the kernel pick an unused port.
    // getsockname then reads back which one it was.
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // getsockname uses size both ways: the room in addr going in, the length written coming out.
    // It must therefore be set before the call.
    socklen_t size = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd);
    // The socket is closed by now, so the number is free for the application to bind. sin_port is
    // in network byte order and must be converted before it is printed as an argument.
    return ntohs(addr.sin_port);
}

// One run of the application on the test's data folder.
class AppRun : public apptest::AppProcess {
public:
    // Runs of one test share the data folder below the test's folder and are told apart by name.
    // Two instances started side by side therefore write their files into the same place.
    AppRun(const fs::path& folder, const std::string& name, std::vector<std::string> args)
        : AppProcess(folder, name, std::move(args), folder / "data") {}
};

// Gives each test a fresh folder and, on request, a room server. Both are fixture members, so the
// server outlives the AppRun objects, which are locals of the test body.
class ApplicationStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, the test name keeps
        // tests within one process apart. For a parameterised test the name contains a slash, as
        // in "ExitsWithStatus2AndTheReason/ZeroHz", which makes the folder a nested one.
        folder = fs::temp_directory_path() / ("vq-app-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left; a path that does not
        // exist is no error here.
        fs::remove_all(folder);
        // Creates the missing parents too, which the nested folder of a parameterised test needs.
        fs::create_directories(folder / "data");
    }
    void TearDown() override { fs::remove_all(folder); }

    // A room server of the test's own.
    std::string OwnRoomServer() {
        // Created on the first call and kept, so further calls in one test return the same
        // address. A test that never asks starts no server here.
        if (!roomServer) {
            roomServer = engine::RoomServer::CreateEnet("127.0.0.1", 0);
            EXPECT_TRUE(roomServer && roomServer->Start());
        }
        // The server was asked for port 0, so the actual number has to be read from it after
        // Start.
        return "127.0.0.1:" + std::to_string(roomServer->port());
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a caller can hand the path to the application. Binary mode keeps the text byte for byte.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    // Posts one call to an instance's host link with the given token. The result is empty when no
    // reply came, so callers that read the body check it first; a refusal such as 401 or 422 is
    // still a reply.
    static httplib::Result Call(int port, const std::string& token, const std::string& body) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(20);
        return client.Post("/call", {{"X-Host-Token", token}}, body, "application/json");
    }

    fs::path folder;
    std::unique_ptr<engine::RoomServer> roomServer;
};

TEST_F(ApplicationStartTest, HelpListsEveryOptionOnALineAndTheStandInsApart) {
    AppRun run(folder, "help", {"--help"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 0);
    const std::string help = run.out();
    const size_t standIns = help.find("Stand-ins for a person or a device this machine lacks:");
    ASSERT_NE(standIns, std::string::npos) << help;
    for (const char* option : {"--frames N", "--fps N", "--server HOST:PORT", "--room-port N", "--host-link-port N"}) {
        // The line break, two blanks and trailing blank pin the match to an option's own line. A
        // mention of "--fps N" in the middle of a sentence would not count.
        const size_t at = help.find(std::string("\n  ") + option + " ");
        EXPECT_NE(at, std::string::npos) << option;
        EXPECT_LT(at, standIns) << option;
    }
    EXPECT_THAT(help, ::testing::HasSubstr("0: frames back to back on a fixed 1/60 s step"));
    EXPECT_GT(help.find("\n  --commands FILE "), standIns);
    EXPECT_GT(help.find("\n  --headset-script FILE "), standIns);
    EXPECT_GT(help.find("\n  --voice-tone HZ "), standIns);
    EXPECT_GT(help.find("\n  --voice-wav FILE "), standIns);
}

// A microphone stand-in that cannot be used is a wrong argument.
struct VoiceArgCase {
    // name becomes the suffix of the test's name, so it has to be unique among the cases. error is
    // looked for as a substring of the log and may be just the start of the message.
    const char* name;
    std::vector<std::string> args;
    const char* error;
};
class VoiceArgumentTest : public ApplicationStartTest, public ::testing::WithParamInterface<VoiceArgCase> {};

TEST_P(VoiceArgumentTest, ExitsWithStatus2AndTheReason) {
    // A copy, because the parameter is const and is shared by the whole suite, while the folder
    // differs per test.
    std::vector<std::string> args = GetParam().args;
    // The cases are built before a test has its folder, so "FOLDER/" stands in for it. The
    // MissingWav case ends up as --voice-wav with missing.wav in this test's folder, a file nobody
    // creates.
    for (auto& a : args)
        if (a == "FOLDER/") a = folder.string() + "/missing.wav";
    // The frame limit ends the run even if the argument were accepted. The test would then fail on
    // status 0 instead of waiting for a process that keeps running.
    args.insert(args.end(), {"--server", OwnRoomServer(), "--fps", "0", "--frames", "5"});
    AppRun run(folder, "voice", args);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 2);
    EXPECT_THAT(run.log(), ::testing::HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Arguments, VoiceArgumentTest,
                         ::testing::Values(
                             VoiceArgCase{
                                 "ZeroHz", {"--voice-tone", "0"}, "--voice-tone needs a frequency from 1 to 20000 Hz"},
                             VoiceArgCase{"NotANumber", {"--voice-tone", "loud"}, "--voice-tone needs a frequency"},
                             VoiceArgCase{"MissingWav", {"--voice-wav", "FOLDER/"}, "--voice-wav: "}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ApplicationStartTest, AModeratorKeyFileOthersMayReadIsRefusedWithoutShowingTheKey) {
    fs::create_directories(folder / "data" / "VirtualQuandor");
    fs::path key = folder / "data" / "VirtualQuandor" / "moderator-key";
    std::ofstream(key) << "very-secret-moderator-key\n";
    // Replaces the mode outright, giving 0444 whatever the umask made of the new file. The group
    // and others bits are what the refusal is about.
    fs::permissions(key, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    AppRun run(folder, "key", {"--server", OwnRoomServer(), "--fps", "0", "--frames", "5"});
    ASSERT_TRUE(run.started());
    // A refused key does not stop the application: it runs its five frames and ends normally.
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_THAT(run.log(), ::testing::HasSubstr("Moderator key refused"));
    // Looks for the beginning of the key, so a shortened copy in the log or on standard output is
    // caught as well.
    EXPECT_EQ(run.log().find("very-secret"), std::string::npos);
    EXPECT_EQ(run.out().find("very-secret"), std::string::npos);
}

TEST_F(ApplicationStartTest, ACommandsFileThatCannotBeReadExitsWithStatus2) {
    // No --frames here: the run has to end by itself because of the unreadable file.
    AppRun run(folder, "missing",
               {"--commands", (folder / "missing.txt").string(), "--server", OwnRoomServer(), "--fps", "0"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 2);
    EXPECT_THAT(run.log(), ::testing::HasSubstr("Error: --commands: cannot read " + (folder / "missing.txt").string() +
                                                ": No such file or directory"));
}

TEST_F(ApplicationStartTest, AnUnknownXRDeviceExitsWithStatus2) {
    AppRun run(folder, "xr", {"--xr", "Holodeck", "--server", OwnRoomServer(), "--fps", "0", "--frames", "5"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 2);
    EXPECT_THAT(run.log(), ::testing::HasSubstr("XR: no XR device named \"Holodeck\" is supported"));
}

TEST_F(ApplicationStartTest, AMalformedHeadsetScriptExitsWithStatus2AndTheReadersError) {
    fs::path script = Write("headset.json", R"({"steps": [{"at": 0, "nodes": {"Nose": {}}}]})");
    // --xr is given so that the script gets read at all; without it the run would end with the
    // "needs --xr DEVICE" error instead.
    AppRun run(folder, "headset",
               {"--xr", "Oculus", "--headset-script", script.string(), "--server", OwnRoomServer(), "--fps", "0"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 2);
    EXPECT_THAT(run.log(),
                ::testing::HasSubstr("Error: --headset-script: " + script.string() + ": unknown node \"Nose\""));
}

TEST_F(ApplicationStartTest, AHeadsetScriptWithoutAHeadsetExitsWithStatus2) {
    AppRun run(folder, "no-xr",
               {"--headset-script", VQ_ASSETS_DIR "/dev/headset-lab.json", "--server", OwnRoomServer(), "--fps", "0",
                "--frames", "5"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 2);
    EXPECT_THAT(run.log(), ::testing::HasSubstr("Error: --headset-script needs --xr DEVICE"));
}

TEST_F(ApplicationStartTest, AListFileWhoseTrailingBlanksWereStrippedRuns) {
    // Each command line ends directly after its closing brace, with no blank before the line
    // break.
    fs::path list = Write("list.txt", "SetViewMode: {\"ViewMode\":1}\nEditSettings: {\"Units\":1}\n");
    AppRun run(folder, "list",
               {"--commands", list.string(), "--server", OwnRoomServer(), "--fps", "0", "--frames", "20"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 0);
    const std::string log = run.log();
    EXPECT_THAT(log, ::testing::HasSubstr("Command (list): SetViewMode"));
    EXPECT_THAT(log, ::testing::HasSubstr("Command (list): EditSettings"));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("Error:")));
}

// Two instances started one after the other: each page reaches its own with
// its own token, and the second joins the first one's room server.
TEST_F(ApplicationStartTest, TwoInstancesSideBySide) {
    // Chosen up front because both instances must be given the same port: the first serves on it
    // and the second finds it there.
    const std::string roomPort = std::to_string(FreeUdpPort());
    AppRun first(folder, "first", {"--room-port", roomPort, "--fps", "0"});
    ASSERT_TRUE(first.started());
    // Group 1 captures the host link's port, group 2 the path of its token file.
    const std::string linkLine = "Host link on http://127\\.0\\.0\\.1:(\\d+)/; its token is in (\\S+)";
    std::vector<std::string> a = first.WaitForLog(linkLine);
    ASSERT_FALSE(a.empty()) << first.log();
    EXPECT_THAT(first.log(), ::testing::HasSubstr("Room server in-process on 127.0.0.1:" + roomPort));
    // Started after the first has logged its room server, so there is one to join.
    AppRun second(folder, "second", {"--room-port", roomPort, "--fps", "0"});
    ASSERT_TRUE(second.started());
    std::vector<std::string> b = second.WaitForLog(linkLine);
    ASSERT_FALSE(b.empty()) << second.log();
    EXPECT_THAT(second.log(), ::testing::HasSubstr("Room server: using the one on 127.0.0.1:" + roomPort));
    EXPECT_THAT(second.log(), ::testing::Not(::testing::HasSubstr("cannot bind")));

    const fs::path firstToken = a[2], secondToken = b[2];
    EXPECT_NE(firstToken, secondToken);
    // The file name carries the link's port, which keeps the two token files apart in the shared
    // data folder.
    EXPECT_EQ(firstToken.filename(), "host-link-token-" + a[1]);
    // Read while both instances run, since the files are gone once they have exited.
    const std::string tokens[] = {ReadFile(firstToken), ReadFile(secondToken)};
    const int ports[] = {std::stoi(a[1]), std::stoi(b[1])};
    AppRun* runs[] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Drops the line break after the token; without one, find returns npos and substr keeps
        // the whole text.
        std::string token = tokens[i].substr(0, tokens[i].find('\n'));
        ASSERT_EQ(token.size(), 64u);
        // The host link answers before the main scene has its commander; the
        // lobby's first command shows the commander is there.
        ASSERT_FALSE(runs[i]->WaitForLog("Command \\(room LOBBY\\): AddLobby").empty()) << runs[i]->log();
        auto ok = Call(ports[i], token, R"({"object":"CommLineIn","method":"SetViewMode","arg":"{\"ViewMode\":1}"})");
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->body, R"({"ok":true})");
        EXPECT_FALSE(runs[i]->WaitForLog("Command \\(page\\): SetViewMode").empty());
        // The README's refused example.
        auto refused =
            Call(ports[i], token, R"({"object":"CommLineIn","method":"SetViewMode","arg":"{\"Unknown\":1}"})");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 422);
        EXPECT_EQ(
            refused->body,
            R"x({"ok":false,"error":"SetViewMode: unknown key \"Unknown\" for UserModeParameter (at \"Unknown\")"})x");
        EXPECT_FALSE(
            runs[i]
                ->WaitForLog("Error: SetViewMode: unknown key \"Unknown\" for UserModeParameter \\(at \"Unknown\"\\)")
                .empty());
        // The other instance's token does not open this one.
        EXPECT_EQ(
            Call(ports[i], tokens[1 - i].substr(0, 64), R"({"object":"Commander","method":"UndoLastCommand"})")->status,
            401);
    }
    // The second instance goes first, as it is a client of the room server inside the first.
    second.Terminate();
    EXPECT_EQ(second.Wait(), 0);
    first.Terminate();
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_FALSE(fs::exists(firstToken));
    EXPECT_FALSE(fs::exists(secondToken));
}

TEST_F(ApplicationStartTest, ARoomPortHeldBySomethingElseGetsAServerOfItsOwn) {
    // This socket stays bound but never reads or answers, so the application finds the port taken
    // and gets no reply in the room protocol.
    int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t size = sizeof addr;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &size);
    const std::string port = std::to_string(ntohs(addr.sin_port));
    AppRun run(folder, "held", {"--room-port", port, "--fps", "0", "--frames", "5"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 0);
    ::close(holder);
    const std::string log = run.log();
    EXPECT_THAT(log, ::testing::HasSubstr("Room server: 127.0.0.1:" + port +
                                          " is taken by something that does not answer the room protocol"));
    EXPECT_THAT(log, ::testing::ContainsRegex("Room server in-process on 127\\.0\\.0\\.1:[0-9]+"));
    // The line break ends the number: with 4000 held, a server on 40001 would otherwise match as a
    // prefix.
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("Room server in-process on 127.0.0.1:" + port + "\n")));
}

// The scripted pad on the avatar stage, as `make run` starts it.
TEST_F(ApplicationStartTest, TheScriptedPadDrivesTheAvatarStage) {
    // With --fps 0 each frame is a fixed 1/60 s, so 600 frames are ten seconds of stage time
    // however fast the machine is.
    AppRun run(folder, "pad",
               {"--avatar-stage", "--input-script", VQ_ASSETS_DIR "/dev/pad-walk.json", "--frames", "600", "--fps", "0",
                "--server", OwnRoomServer()});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(90000), 0);
    const std::string log = run.log();
    for (const char* line :
         {"Avatar stage: pad avatar", "Avatar stage: tool on the shelf", "Avatar stage: tool released",
          "Tool Shelf: Attach failed. Handle Plain Grip (Handle) does not have the right tag",
          "Avatar stage: lever at its end", "joystick disconnected"})
        EXPECT_THAT(log, ::testing::HasSubstr(line));
}

// The desk's keyboard and mouse on the same stage: T puts the tool box on the
// shelf, the right mouse button takes it off again.
TEST_F(ApplicationStartTest, TheKeyboardAndMouseDriveTheAvatarStagesShelf) {
    const std::filesystem::path script = folder / "desk.json";
    std::ofstream(script) << R"({"steps": [
 {"at": 2.0, "keys": {"t": true}}, {"at": 2.2, "keys": {"t": false}},
 {"at": 4.0, "mouse": {"position": [100, 100], "right": true}},
 {"at": 4.2, "mouse": {"position": [100, 100], "right": false}}]})";
    // 360 frames make six seconds, enough to reach the last scripted step at 4.2 s.
    AppRun run(folder, "desk",
               {"--avatar-stage", "--input-script", script.string(), "--frames", "360", "--fps", "0", "--server",
                OwnRoomServer()});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(90000), 0);
    const std::string log = run.log();
    const size_t onShelf = log.find("Avatar stage: tool on the shelf");
    ASSERT_NE(onShelf, std::string::npos) << log;
    // Searching from onShelf onwards checks the order too: a release logged before the tool was on
    // the shelf does not count.
    EXPECT_NE(log.find("Avatar stage: tool released", onShelf), std::string::npos) << log;
}

// The avatar stage as `make run` starts it: what the README says of its hands
// and feet, from the run's own per-second lines.
TEST_F(ApplicationStartTest, TheAvatarStagesHandsReachAndItsFeetStandOnTheFloor) {
    AppRun run(folder, "stage", {"--avatar-stage", "--frames", "600", "--fps", "0", "--server", OwnRoomServer()});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(90000), 0);
    const std::string log = run.log();
    std::vector<float> left, right, leftHandUp, padFeet;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        float a = 0, b = 0, c = 0;
        // Room for the 15 letters the scan below accepts, plus the terminating zero.
        char foot[16] = {};
        if (std::sscanf(line.c_str(), "Avatar stage: hands %f m (left) and %f m (right) from their targets", &a, &b) ==
            2) {
            left.push_back(a);
            right.push_back(b);
        } else if (std::sscanf(line.c_str(), "Avatar stage: Stage Avatar target LeftHand at (%f, %f, %f)", &a, &b,
                               &c) == 3) {
            // b is the second coordinate, the height.
            leftHandUp.push_back(b);
        } else if (std::sscanf(line.c_str(), "Avatar stage: Stage Pad Avatar target %15[A-Za-z] at (%f, %f, %f)", foot,
                               &a, &b, &c) == 4 &&
                   std::string(foot).find("Foot") != std::string::npos) {
            padFeet.push_back(b);
        }
    }
    // Ten seconds of per-second lines give about ten samples; eight leaves some slack at the ends.
    ASSERT_GE(left.size(), 8u) << log;
    EXPECT_LT(*std::max_element(left.begin(), left.end()), 0.01f) << "the left hand's wave is within reach";
    // The right hand is judged by its extremes: its target must come within 5 cm at some moment
    // and be more than 40 cm out of reach at another. The left hand has to stay within 1 cm
    // throughout.
    EXPECT_LT(*std::min_element(right.begin(), right.end()), 0.05f) << "the right hand within reach";
    EXPECT_GT(*std::max_element(right.begin(), right.end()), 0.4f) << "and beyond it";
    ASSERT_FALSE(leftHandUp.empty()) << log;
    EXPECT_GT(*std::min_element(leftHandUp.begin(), leftHandUp.end()), 1.45f) << "waving above the shoulder";
    // Two feet per second over at least eight seconds.
    ASSERT_GE(padFeet.size(), 16u) << log;
    EXPECT_LT(*std::max_element(padFeet.begin(), padFeet.end()), 0.12f) << "the pad avatar's feet on the floor";
    EXPECT_THAT(log, ::testing::HasSubstr("Avatar stage: humanoid feet grounded/grounded"));
}

// The headset wearer on the avatar stage's grab corner, as `make run` starts it.
TEST_F(ApplicationStartTest, TheHeadsetWearerGrabsLetsGoPressesAndTelegrabs) {
    AppRun run(folder, "grab",
               {"--avatar-stage", "--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/grab-box.json", "--frames",
                "1200", "--fps", "0", "--server", OwnRoomServer()});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(90000), 0);
    const std::string log = run.log();
    // In this order: grabbed on touch, lifted and let go, back on the table,
    // the button's click, then the far box pulled into the left hand.
    const std::vector<std::string> lines = {
        "Avatar stage: right hand grabbed Grab Box at [^\\n]*",
        "Avatar stage: right hand let go of Grab Box at [^\\n]*, lifted 0\\.[1-9][0-9] m",
        "Avatar stage: Grab Box came to rest at [^\\n]*, -?0\\.0[0-2] m above the table top",
        "Avatar stage: button clicked",
        "Avatar stage: left hand telegrabbed Far Box at [^\\n]*, pulled [2-9]\\.[0-9]+ m, its grip 0\\.0[0-5] m "
        "from the left palm"};
    // Holds the part of the log not yet matched. Each search starts after the previous match, so
    // the lines must appear in the listed order, with anything in between.
    std::string rest = log;
    for (const std::string& line : lines) {
        std::smatch found;
        ASSERT_TRUE(std::regex_search(rest, found, std::regex(line))) << line << " after the lines before it\n" << log;
        // found points into rest, so str() has to copy the remainder before rest is overwritten.
        rest = found.suffix().str();
    }
}

} // namespace
