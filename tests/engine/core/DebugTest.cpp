/*
 * Checks how the log cuts long messages, holds back repeated ones and serves captures across
 * threads. Tests log through static calls and read the result back from a capture. The limits are
 * static too, so the fixture puts the defaults back after a test changes them.
 */
#include "engine/core/Debug.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

class DebugLimitsTest : public ::testing::Test {
protected:
    // Otherwise the 0.2 s window set below would carry over into later tests.
    void TearDown() override { engine::Debug::SetLimits({}); }
};

TEST_F(DebugLimitsTest, LongMessagesAreCutAtTheLimitWithTheirFullLength) {
    engine::LogCapture log;
    const std::string booths = "Booth layouts: " + std::string(5000, '7');
    engine::Debug::Log(booths);
    // A cut never splits a character: "é" is two bytes and would straddle byte 1024.
    engine::Debug::LogWarning(std::string(1023, 'a') + "\xC3\xA9" + "tail");
    engine::Debug::LogError("short");
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries()[0].text, booths.substr(0, 1024) + "... (5015 bytes in all)");
    // The cut falls back to byte 1023, but the total counts the whole input: 1023 + 2 + 4 = 1029.
    EXPECT_EQ(log.entries()[1].text, std::string(1023, 'a') + "... (1029 bytes in all)");
    EXPECT_EQ(log.entries()[2].text, "short");
}

TEST_F(DebugLimitsTest, RepeatedWarningsFromOneSourceAreHeldBackAndCounted) {
    engine::LogCapture log;
    engine::Debug::SetLimits({1024, 0.2});
    for (int i = 0; i < 50; ++i) engine::Debug::LogWarningFrom("Room: calls", "call " + std::to_string(i));
    // Another source is not held back by the first.
    engine::Debug::LogErrorFrom("Host link: tokens", "no token");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // 250 ms is past the 0.2 s window, so this message goes through and reports the 49 held back:
    // 50 calls less the first.
    engine::Debug::LogWarningFrom("Room: calls", std::string(2000, 'x'));
    EXPECT_THAT(log.Texts(),
                ::testing::ElementsAre("call 0", "no token",
                                       std::string(1024, 'x') + "... (2000 bytes in all) (49 more like it held back)"));
    EXPECT_EQ(log.entries()[1].type, engine::LogType::Error);
}

// Servers log from their own threads while a test reads and then drops its capture.
TEST(LogCaptureTest, ACaptureReadAndDroppedWhileAnotherThreadLogsIsSafe) {
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) engine::Debug::LogWarning("Host link: closed the connection");
    });
    for (int round = 0; round < 200; ++round) {
        engine::LogCapture log;
        while (!log.Contains(engine::LogType::Warning, "closed the connection")) std::this_thread::yield();
        // EXPECT and not ASSERT, since returning early would destroy a joinable thread and
        // terminate the process.
        EXPECT_FALSE(log.Texts().empty());
    }
    // Outlives the join, so the writer's last messages still meet a capture.
    engine::LogCapture quiet;
    stop = true;
    writer.join();
}

} // namespace
