// The application binary on its embedded defaults, with a room server of its
// own on a free port and frames back to back (--fps 0).
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <sys/wait.h>

#include "engine/net/RoomServer.h"

namespace {

// Holds the outcome of one finished run. An exitCode of -1 means the program did not end by
// itself: the pipe could not be opened or a signal ended it. log holds standard output and
// standard error in the order they reached the pipe, so positions in it can be compared to check
// the order of events.
struct AppRun {
    int exitCode = -1;
    std::string log;
    bool Has(const std::string& text) const { return log.find(text) != std::string::npos; }
    size_t At(const std::string& text, size_t from = 0) const { return log.find(text, from); }
    // Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    int Count(const std::string& text) const {
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }
};

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        // A fatal assertion in SetUp keeps the test body from running, so Start can use
        // server->port() without a null check.
        ASSERT_TRUE(server && server->Start());
    }
    // Runs the application to its end and blocks until then. The arguments go through the shell
    // unquoted, so a value with blanks or shell characters needs quotes of its own.
    AppRun Start(const std::string& args) {
        AppRun run;
        const std::string command = std::string(VQ_APP_BINARY) +
                                    " --fps 0 --server 127.0.0.1:" + std::to_string(server->port()) + " " + args +
                                    " 2>&1";
        // popen's "r" mode passes on standard output alone; the 2>&1 in the command adds the error
        // stream to it.
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer;
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.log.append(buffer.data(), n);
        // The pipe is read to its end before pclose waits for the child. A child with more output
        // than the pipe can hold would otherwise block on writing while this side waits for it to
        // exit.
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    std::unique_ptr<engine::RoomServer> server;
};

TEST_F(AppRunTest, TheLobbyIsBuiltFromTheSampleSiteAndJoined) {
    AppRun run = Start("--frames 600");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("serves the web API on http://127.0.0.1:"));
    EXPECT_TRUE(run.Has("Loading room LOBBY"));
    EXPECT_TRUE(run.Has("Command (room LOBBY): AddLobby"));
    EXPECT_TRUE(run.Has("Doors assigned in Lobby"));
    EXPECT_TRUE(run.Has("Booth layouts: 4 (1:4, 9:4, 14:4, 25:4)"));
    EXPECT_TRUE(run.Has("Room Joined LOBBY")) << run.log;
}

TEST_F(AppRunTest, WalkingIntoTheExpoHallBuildsItsBooths) {
    AppRun run = Start("--frames 1200 --room EXPO_HALL");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("Unloading room LOBBY and the 1 objects its commands built"));
    EXPECT_TRUE(run.Has("Command (room EXPO_HALL): AddConferenceHall"));
    // The newline in the pattern ties the match to the end of the line, so the AddBoothImage
    // commands are not counted as booths.
    EXPECT_EQ(run.Count("Command (room EXPO_HALL): AddBooth\n"), 60);
    EXPECT_TRUE(run.Has("AddBooth: Booth1 set up from"));
    EXPECT_TRUE(run.Has("AddBoothImage: Booth1 has no picture for Booth_Stand; removed Booth_Stand and Booth_Monitor"));
    EXPECT_TRUE(run.Has("Room Joined EXPO_HALL")) << run.log;
}

TEST_F(AppRunTest, WithoutAWebApiTheFetchGivesUpAndTheBoothsAreGeneric) {
    // Nothing is expected to listen on port 1 of the loopback address, so each fetch fails. The
    // 3000 frames have to cover all 8 attempts as well as building the hall afterwards.
    AppRun run = Start("--frames 3000 --room EXPO_HALL --web-api http://127.0.0.1:1/");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("no layouts after 8 attempts; giving up"));
    EXPECT_TRUE(run.Has("Booth layouts: 0"));
    EXPECT_EQ(run.Count("Command (room EXPO_HALL): AddBooth\n"), 60);
    // The hall still gets its 60 booths, but with no layouts none of them is set up from a bundle.
    EXPECT_FALSE(run.Has("set up from"));
    EXPECT_TRUE(run.Has("Room Joined EXPO_HALL")) << run.log;
}

TEST_F(AppRunTest, TheRoomOptionIsAStandInAndTakesOnlyRoomsBehindLobbyDoors) {
    AppRun help = Start("--help");
    EXPECT_EQ(help.exitCode, 0);
    const size_t heading = help.log.find("Stand-ins for a person or a device this machine lacks:");
    ASSERT_NE(heading, std::string::npos) << help.log;
    EXPECT_GT(help.log.find("--room NAME"), heading);
    AppRun bad = Start("--room LOBBY_DOORS --frames 1");
    // A refused option value ends the program with code 2, whereas a completed run or --help gives
    // 0.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.Has("--room: LOBBY_DOORS is not a room reached from the lobby"));
}

TEST_F(AppRunTest, ThePhoneHudIsHiddenWhileTheHallLoadsAndItsMapButtonShowsOnlyThere) {
    AppRun run = Start("--frames 2400 --room EXPO_HALL");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const size_t hall = run.At("Loading room EXPO_HALL");
    ASSERT_NE(hall, std::string::npos) << run.log;
    // Each search starts at the previous hit, so the HUD must be hidden after the hall starts
    // loading and shown again after that. Messages from the lobby's own loading cannot satisfy
    // either check.
    const size_t hidden = run.At("Phone HUD hidden, sticks re-centred", hall);
    ASSERT_NE(hidden, std::string::npos) << run.log;
    EXPECT_NE(run.At("Phone HUD shown, sticks re-centred", hidden), std::string::npos) << run.log;
    // A missing line gives npos, the largest size_t, so this comparison fails for it as well as
    // for a line that comes too late.
    EXPECT_LT(run.At("Phone HUD: map button hidden in LOBBY"), hall);
    EXPECT_GT(run.At("Phone HUD: map button shown in EXPO_HALL"), hall);
    EXPECT_EQ(run.Count("Phone HUD: map button shown"), 1);
}

// Neither the e-mail nor the code (as a number of its own) appears in the log.
void ExpectNoCredentials(const AppRun& run, const std::string& code = "421") {
    EXPECT_FALSE(run.Has("jane@") || run.Has("example.org")) << run.log;
    EXPECT_FALSE(std::regex_search(run.log, std::regex("(^|[^0-9])0*" + code + "([^0-9]|$)"))) << run.log;
}

TEST_F(AppRunTest, ASignedInAttendeeEntersTheRestartedVenueAndOnlyThenTheLobby) {
    AppRun run = Start("--frames 900 --sign-in jane@example.org:421");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const size_t menu = run.At("Login menu shown");
    const size_t verifying = run.At("Verifying User Credentials");
    const size_t saving = run.At("Saving User Credentials");
    const size_t filled = run.At("Sign-in stand-in: accepted; name filled, company filled");
    const size_t restarted = run.At("Venue restarted as VRTiralo with the signed-in attendee");
    const size_t lobby = run.At("Loading room LOBBY");
    const size_t joined = run.At("Room Joined LOBBY");
    // Checking this one position for npos is enough. In the chain below each position is less than
    // the next and the last is a real one, so a missing earlier line, being npos, would break the
    // chain.
    ASSERT_NE(joined, std::string::npos) << run.log;
    EXPECT_TRUE(menu < verifying && verifying < saving && saving < filled && filled < restarted && restarted < lobby &&
                lobby < joined)
        << run.log;
    EXPECT_TRUE(run.Has("Attendee 57 signed in"));
    // A single load shows that the lobby was not also built before the sign-in.
    EXPECT_EQ(run.Count("Loading room LOBBY"), 1);
    ExpectNoCredentials(run);
}

TEST_F(AppRunTest, AWrongCodeStaysAtTheMenu) {
    // Differs from the accepted sign-in by the code alone. A refusal is no program failure, so the
    // run still uses up its frames and ends with 0.
    AppRun run = Start("--frames 600 --sign-in jane@example.org:422");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("Sign-in stand-in: the credentials were refused; staying at the menu")) << run.log;
    EXPECT_FALSE(run.Has("Venue restarted") || run.Has("Loading room LOBBY"));
    ExpectNoCredentials(run, "422");
}

TEST_F(AppRunTest, AnUnreachableWebApiIsRetriedWithBackOffThenReportedUnavailable) {
    AppRun run = Start("--frames 900 --sign-in jane@example.org:421 --web-api http://127.0.0.1:1/");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    // Five failed requests are logged before the service is reported as unavailable; the attendee
    // then stays at the menu and no room is loaded.
    EXPECT_EQ(run.Count("api/attendeeinfo: Error: "), 5) << run.log;
    EXPECT_TRUE(run.Has("api/attendeeinfo: the web API is unavailable"));
    EXPECT_TRUE(run.Has("Sign-in stand-in: the web API is unavailable; staying at the menu"));
    EXPECT_FALSE(run.Has("Loading room LOBBY"));
    ExpectNoCredentials(run);
}

TEST_F(AppRunTest, TheSignInOptionIsAStandInAndNeedsBothParts) {
    AppRun help = Start("--help");
    const size_t heading = help.log.find("Stand-ins for a person or a device this machine lacks:");
    ASSERT_NE(heading, std::string::npos) << help.log;
    EXPECT_GT(help.log.find("--sign-in EMAIL:CODE"), heading);
    AppRun bad = Start("--sign-in jane@example.org --frames 1");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.Has("--sign-in needs EMAIL:CODE"));
    // The message about the malformed value must not repeat it, as it can hold an e-mail address.
    EXPECT_FALSE(bad.Has("jane@"));
}

} // namespace
