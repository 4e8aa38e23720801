#pragma once
// The hosting page asking a running application for a capture of its view:
// the page's call through the host link (its address and token as the run
// logs them), the picture posted to a loopback server of the test's own.
#include <memory>
#include <string>

#include "apps/support/AppProcess.h"
#include "engine/render/Texture.h"
#include "planning/support/RawPostServer.h"

namespace apptest {

class PageCapture {
public:
    // The run must have been started with ListHosts() among its options.
    PageCapture();
    std::string ListHosts() const;
    // Asks for a capture (drawn `antiAlias` times finer and averaged down
    // when above 1) and returns the posted picture, or null with `error` set.
    // With VQ_KEEP_CAPTURES=<folder> in the environment the PNG is kept there.
    std::unique_ptr<engine::Texture2D> Take(AppProcess& app, std::string& error, int antiAlias = 1);
    bool started() const { return started_; }

private:
    vqtest::RawPostServer uploads_;
    bool started_ = false;
    size_t taken_ = 0;
};

// The mean of a picture's red, green and blue (0..255) over a rectangle of
// fractions of its width and height, y up from the bottom row.
struct Rgb {
    double r = 0, g = 0, b = 0;
    double level() const { return (r + g + b) / 3.0; }
};
Rgb MeanOver(const engine::Texture2D& picture, double x0, double y0, double x1, double y1);

// The pixels that differ by more than `levels` in a channel between two
// pictures of one size: how many, the box around them (pixels) and their
// median colour in each.
struct Change {
    int count = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rgb before, after;
};
Change ChangeBetween(const engine::Texture2D& before, const engine::Texture2D& after, int levels);

} // namespace apptest
