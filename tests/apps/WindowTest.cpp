// The application on a display of the test's own: the window shows the
// attendee's eyes, keys held in it walk the attendee for another attendee to
// see, and closing it ends the run cleanly.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <thread>

#include "apps/support/Journey.h"
#include "apps/support/PageCapture.h"
#include "apps/support/XDisplay.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class WindowTest : public apptest::Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        if (HasFatalFailure()) return;
        display = std::make_unique<apptest::XDisplay>(1920, 1080);
        ASSERT_TRUE(display->started()) << "Xvfb did not start";
    }
    void TearDown() override {
        Journey::TearDown();
        display.reset();
    }

    // The application in a window on the display, at its own frame rate.
    void StartApp(std::vector<std::string> args) {
        args.insert(args.end(), {"--fps", "60"});
        app = &Start("app", std::move(args), {display->env()});
        ASSERT_TRUE(app->started());
    }

    std::unique_ptr<apptest::XDisplay> display;
    apptest::Instance* app = nullptr;
};

// Mean colour of each cell of a grid over a picture, rows top first.
std::vector<double> Cells(const std::vector<uint8_t>& rgb, int width, int height, int columns, int rows) {
    std::vector<double> cells(static_cast<size_t>(columns * rows * 3), 0.0);
    std::vector<int> counts(static_cast<size_t>(columns * rows), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t cell = static_cast<size_t>((y * rows / height) * columns + x * columns / width);
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            for (size_t c = 0; c < 3; ++c) cells[cell * 3 + c] += rgb[at + c];
            ++counts[cell];
        }
    for (size_t i = 0; i < cells.size(); ++i) cells[i] /= counts[i / 3];
    return cells;
}

// Cells of two pictures of the same size whose colours lie within 8 levels of each other.
int CloseCells(const std::vector<double>& a, const std::vector<double>& b) {
    int close = 0;
    for (size_t cell = 0; cell < a.size() / 3; ++cell) {
        double difference = 0;
        for (size_t c = 0; c < 3; ++c) difference = std::max(difference, std::fabs(a[cell * 3 + c] - b[cell * 3 + c]));
        close += difference <= 8.0;
    }
    return close;
}

// A capture's rows, top first, as the window's screenshot has them.
std::vector<uint8_t> TopFirst(const engine::Texture2D& capture) {
    std::vector<uint8_t> rgb;
    for (int y = capture.height() - 1; y >= 0; --y)
        for (int x = 0; x < capture.width(); ++x) {
            const engine::Color c = capture.GetPixel(x, y);
            for (float v : {c.r, c.g, c.b}) rgb.push_back(static_cast<uint8_t>(std::lround(v * 255)));
        }
    return rgb;
}

// The window shows the attendee's own eyes: not the planning camera's overview
// that the page's capture shows, and moving on as the attendee walks while the
// overview stands still.
TEST_F(WindowTest, TheWindowShowsTheAttendeesEyesAndClosingItEndsTheRun) {
    apptest::PageCapture page;
    ASSERT_TRUE(page.started());
    StartApp({"--list-hosts", page.ListHosts()});
    const unsigned long window = display->WaitForWindow("VirtualQuandor");
    ASSERT_NE(window, 0u) << app->log();
    EXPECT_FALSE(app->WaitForLog("Window: " + std::to_string(kWidth) + "x" + std::to_string(kHeight)).empty())
        << app->log();
    // The lobby built and still: the window's picture, then the page asks for a capture.
    ASSERT_FALSE(app->WaitForLog("Room Joined LOBBY", 60000).empty()) << app->log();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const apptest::XDisplay::Picture shot = display->Screenshot(window);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    std::string error;
    const std::unique_ptr<engine::Texture2D> before = page.Take(*app, error);
    ASSERT_TRUE(before) << error << "\n" << app->log();
    // The capture is drawn taller (1080 rows for a 720-row window), so pictures are compared cell by cell.
    ASSERT_EQ(before->width() * kHeight, before->height() * kWidth);
    constexpr int kColumns = 16, kRows = 9, kCells = kColumns * kRows;
    const std::vector<double> seen = Cells(shot.rgb, shot.width, shot.height, kColumns, kRows);
    const std::vector<double> overview = Cells(TopFirst(*before), before->width(), before->height(), kColumns, kRows);
    EXPECT_LT(CloseCells(seen, overview), kCells / 2) << "the window is not the planning camera's overview";
    double brightest = 0, darkest = 255;
    for (size_t cell = 0; cell < seen.size() / 3; ++cell) {
        const double level = seen[cell * 3] + seen[cell * 3 + 1] + seen[cell * 3 + 2];
        brightest = std::max(brightest, level);
        darkest = std::min(darkest, level);
    }
    EXPECT_GT(brightest - darkest, 60.0) << "the window shows a scene, not a flat colour";

    // W held in the window walks the attendee: what the window shows moves on, the overview does not.
    const std::string id = std::to_string(window);
    display->Xdotool({"windowfocus", id});
    display->Xdotool({"mousemove", "--window", id, "640", "360"});
    ASSERT_TRUE(display->Xdotool({"keydown", "w"}));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(display->Xdotool({"keyup", "w"}));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const apptest::XDisplay::Picture walked = display->Screenshot(window);
    const std::unique_ptr<engine::Texture2D> after = page.Take(*app, error);
    ASSERT_TRUE(after) << error << "\n" << app->log();
    const std::vector<double> moved = Cells(walked.rgb, walked.width, walked.height, kColumns, kRows);
    EXPECT_LT(CloseCells(moved, seen), kCells * 9 / 10) << "the attendee's view moved on as they walked";
    EXPECT_GE(CloseCells(Cells(TopFirst(*after), after->width(), after->height(), kColumns, kRows), overview),
              kCells * 98 / 100)
        << "the overview stood still";

    // A smaller window: the scene draws at the new size, the same view scaled.
    ASSERT_TRUE(display->Xdotool({"windowsize", std::to_string(window), "960", "540"}));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const apptest::XDisplay::Picture small = display->Screenshot(window);
    ASSERT_EQ(small.width, 960);
    ASSERT_EQ(small.height, 540);
    const std::vector<double> scaled = Cells(small.rgb, small.width, small.height, kColumns, kRows);
    EXPECT_GE(CloseCells(scaled, moved), kCells * 95 / 100) << "cells of the resized window within 8 levels";

    ASSERT_TRUE(display->Close(window));
    EXPECT_EQ(app->Wait(20000), 0) << app->log();
    EXPECT_NE(app->log().find("Window closed"), std::string::npos) << app->log();
}

TEST_F(WindowTest, WHeldInTheWindowWalksTheAttendeeForAnotherToSee) {
    StartApp({});
    const unsigned long window = display->WaitForWindow("VirtualQuandor");
    ASSERT_NE(window, 0u) << app->log();
    ASSERT_NO_FATAL_FAILURE(PeerJoins("LOBBY"));
    ASSERT_TRUE(ServeUntil([&] { return peer->Presences().size() == 1; }, 60)) << app->log();
    // Settled where it spawned, then the key goes down in the window.
    ServeUntil([] { return false; }, 2);
    const engine::Vector3 start = peer->Presences().begin()->second->transform()->position();
    const std::string id = std::to_string(window);
    display->Xdotool({"windowfocus", id});
    display->Xdotool({"mousemove", "--window", id, "640", "360"});
    ASSERT_TRUE(display->Xdotool({"keydown", "w"}));
    ServeUntil([] { return false; }, 2);
    ASSERT_TRUE(display->Xdotool({"keyup", "w"}));
    ServeUntil([] { return false; }, 1);
    ASSERT_EQ(peer->Presences().size(), 1u) << app->log();
    const engine::Vector3 end = peer->Presences().begin()->second->transform()->position();
    const float walked = std::hypot(end.x - start.x, end.z - start.z);
    EXPECT_GE(walked, 1.0f) << "from (" << start.x << ", " << start.z << ") to (" << end.x << ", " << end.z << ")\n"
                            << app->log();
    app->Terminate();
    EXPECT_EQ(app->Wait(20000), 0) << app->log();
}

} // namespace
