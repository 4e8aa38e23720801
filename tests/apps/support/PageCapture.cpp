/*
 * Fetches a picture from the running application and measures pictures. Take() finds the
 * application's port and token file in its log, posts a capture request there, waits for the
 * picture to arrive at this object's own upload server, then undoes the form, base64 and PNG
 * encodings in turn. The count of posts already used carries over between calls, so each capture
 * is matched with the next new post. MeanOver() and ChangeBetween() work on the decoded pixels
 * alone.
 */
#include "apps/support/PageCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <unistd.h>

#include "engine/io/TextCodec.h"

namespace apptest {

PageCapture::PageCapture() { started_ = uploads_.Start(); }

std::string PageCapture::ListHosts() const { return "127.0.0.1:" + std::to_string(uploads_.port()); }

std::unique_ptr<engine::Texture2D> PageCapture::Take(AppProcess& app, std::string& error, int antiAlias) {
    const std::vector<std::string> link =
        app.WaitForLog(R"(Host link on http://127\.0\.0\.1:(\d+)/; its token is in (\S+))");
    // The whole match and its two groups, port and token path, make three; an empty result means
    // the line never came.
    if (link.size() != 3) {
        error = "no host link in the log";
        return nullptr;
    }
    std::string token = ReadFile(link[2]);
    token = token.substr(0, token.find('\n'));
    httplib::Client page("127.0.0.1", std::stoi(link[1]));
    page.set_read_timeout(60);
    // This JSON travels as a string inside the outer JSON, so its quotes carry backslashes that
    // the raw literals keep as written.
    const std::string request = R"({\"PostUrl\":\")" + uploads_.Url("/upload") +
                                R"(\",\"IsHighRes\":false,\"AntiAlias\":)" + std::to_string(antiAlias) + "}";
    auto called = page.Post("/call", {{"X-Host-Token", token}},
                            R"({"object":"CommLineIn","method":"RequestWindowCapture","arg":")" + request + R"("})",
                            "application/json");
    if (!called || called->status != 200) {
        error = "the page's call was refused";
        return nullptr;
    }
    // Up to 600 waits of 100 ms, about a minute, for one post more than those already used.
    for (int waited = 0; uploads_.posts().size() <= taken_ && waited < 600; ++waited) ::usleep(100 * 1000);
    std::vector<vqtest::RawPostServer::Post> posts = uploads_.posts();
    if (posts.size() <= taken_) {
        error = "no capture was posted";
        return nullptr;
    }
    // The count moves on before the body is checked, so a malformed post is not read again by the
    // next call.
    const std::string body = posts[taken_++].body;
    const std::string prefix = "imageCapture=";
    if (body.rfind(prefix, 0) != 0) {
        error = "the post is not an image capture";
        return nullptr;
    }
    // Form decoding comes first, because base64's own "+" and "/" may be percent-escaped in a form
    // field.
    std::optional<std::string> field = engine::TextCodec::FormDecode(body.substr(prefix.size()));
    std::optional<std::string> png = field ? engine::TextCodec::Base64Decode(*field) : std::nullopt;
    auto picture = std::make_unique<engine::Texture2D>(2, 2);
    if (!png || !picture->LoadImage(std::vector<std::uint8_t>(png->begin(), png->end()))) {
        error = "the capture is not a PNG";
        return nullptr;
    }
    // To look at what a test saw: VQ_KEEP_CAPTURES=<folder>.
    if (const char* keep = std::getenv("VQ_KEEP_CAPTURES")) {
        static int kept = 0;
        const std::string name = "capture-" + std::to_string(::getpid()) + "-" + std::to_string(++kept) + ".png";
        std::ofstream(std::filesystem::path(keep) / name, std::ios::binary) << *png;
    }
    return picture;
}

Rgb MeanOver(const engine::Texture2D& picture, double x0, double y0, double x1, double y1) {
    const int w = picture.width(), h = picture.height();
    // Fractions become a half-open pixel range: at width 100, 0.25 to 0.5 covers columns 25 to 49.
    // The clamps keep both ends inside the picture, so 1.0 as a start still gives the last column.
    const int px0 = std::clamp(static_cast<int>(x0 * w), 0, w - 1), px1 = std::clamp(static_cast<int>(x1 * w), 1, w);
    const int py0 = std::clamp(static_cast<int>(y0 * h), 0, h - 1), py1 = std::clamp(static_cast<int>(y1 * h), 1, h);
    Rgb sum;
    int n = 0;
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x) {
            const engine::Color32 c = picture.GetPixel32(x, y);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            ++n;
        }
    // A reversed range visits no pixel, and the test avoids dividing by zero.
    if (n > 0) sum.r /= n, sum.g /= n, sum.b /= n;
    return sum;
}

Change ChangeBetween(const engine::Texture2D& before, const engine::Texture2D& after, int levels) {
    Change change;
    // Pictures of different sizes are not compared; the result goes back as constructed.
    if (before.width() != after.width() || before.height() != after.height()) return change;
    std::vector<int> channels[6];
    // The lower corner starts at the far edges, so the first changed pixel pulls it in.
    change.x0 = before.width(), change.y0 = before.height();
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const engine::Color32 a = before.GetPixel32(x, y), b = after.GetPixel32(x, y);
            // A pixel counts as unchanged only if all three channels stay within the tolerance:
            // with levels 8, a difference of 8 passes and 9 does not.
            if (std::abs(a.r - b.r) <= levels && std::abs(a.g - b.g) <= levels && std::abs(a.b - b.b) <= levels)
                continue;
            ++change.count;
            change.x0 = std::min(change.x0, x), change.y0 = std::min(change.y0, y);
            // The upper corner is exclusive: a single changed pixel at (3, 4) gives x from 3 to 4
            // and y from 4 to 5.
            change.x1 = std::max(change.x1, x + 1), change.y1 = std::max(change.y1, y + 1);
            const int values[6] = {a.r, a.g, a.b, b.r, b.g, b.b};
            for (int c = 0; c < 6; ++c) channels[c].push_back(values[c]);
        }
    // Without changed pixels the channel lists are empty and have no middle element to read.
    if (change.count == 0) return change;
    double medians[6];
    for (int c = 0; c < 6; ++c) {
        // For an even count this is the upper of the two middle values: of 4, the third smallest.
        // Each channel is ranked by itself, so the resulting colour need not occur in any pixel.
        auto middle = channels[c].begin() + static_cast<std::ptrdiff_t>(channels[c].size() / 2);
        std::nth_element(channels[c].begin(), middle, channels[c].end());
        medians[c] = *middle;
    }
    change.before = {medians[0], medians[1], medians[2]};
    change.after = {medians[3], medians[4], medians[5]};
    return change;
}

} // namespace apptest
