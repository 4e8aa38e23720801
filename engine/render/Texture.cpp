/*
 * Holds pixel images on the CPU: textures that can be read, written, decoded and encoded, render
 * textures with colour and depth, and sprites that refer to a texture. Pixels are stored row by
 * row from the bottom, so decoding and PNG encoding both mirror the rows. Image bytes go through
 * DecodeImage into a DecodedImage, which TakeImage then moves into a texture. ReadPixels copies
 * out of whichever render texture was last made active. Both kinds of texture sample through the
 * same SampleGrid, each passing its own pixel fetch.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"

namespace engine {

VQ_DEFINE_TYPE(Texture)
VQ_DEFINE_TYPE(Texture2D)
VQ_DEFINE_TYPE(RenderTexture)
VQ_DEFINE_TYPE(Sprite)

namespace {
// Does not own the texture. Release and the destructor reset it, so it does not dangle.
RenderTexture* gActive = nullptr;

float Wrap(float t, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(t, 0.0f, 1.0f);
    // Keeps the fraction, also for negatives: 1.25 gives 0.25 and -0.25 gives 0.75.
    return t - std::floor(t);
}

template <class Fetch>
Color SampleGrid(int w, int h, FilterMode filter, TextureWrapMode wrap, const Vector2& uv, Fetch fetch) {
    // GetPixelBilinear has no empty check of its own and relies on this one to avoid fetching from
    // an empty array.
    if (w <= 0 || h <= 0) return Color::white;
    float u = Wrap(uv.x, wrap) * static_cast<float>(w);
    float v = Wrap(uv.y, wrap) * static_cast<float>(h);
    // The remainder of a negative int is negative in C++, hence the second step: with w = 4, x =
    // -1 becomes 3. Clamping also catches a coordinate of exactly 1, which scales to w, one past
    // the last column.
    auto clampX = [&](int x) { return wrap == TextureWrapMode::Repeat ? ((x % w) + w) % w : std::clamp(x, 0, w - 1); };
    auto clampY = [&](int y) { return wrap == TextureWrapMode::Repeat ? ((y % h) + h) % h : std::clamp(y, 0, h - 1); };
    if (filter == FilterMode::Point)
        return static_cast<Color>(fetch(clampX(static_cast<int>(u)), clampY(static_cast<int>(v))));
    // Texel centres lie at half positions. With w = 4 and a coordinate of 0.5, u is 2 and fx 1.5,
    // so columns 1 and 2 are mixed half and half. Near the left edge x0 is -1, which clampX brings
    // back into range.
    float fx = u - 0.5f, fy = v - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Color c00 = static_cast<Color>(fetch(clampX(x0), clampY(y0)));
    Color c10 = static_cast<Color>(fetch(clampX(x0 + 1), clampY(y0)));
    Color c01 = static_cast<Color>(fetch(clampX(x0), clampY(y0 + 1)));
    Color c11 = static_cast<Color>(fetch(clampX(x0 + 1), clampY(y0 + 1)));
    return Color::LerpUnclamped(Color::LerpUnclamped(c00, c10, tx), Color::LerpUnclamped(c01, c11, tx), ty);
}
} // namespace

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // A new texture is a blank stand-in: opaque white.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(255, 255, 255, 255));
}

bool Texture2D::CheckReadable(const char* what) const {
    if (readable_) return true;
    Debug::LogError("Texture '" + name + "' is not readable (" + what + ")");
    return false;
}

bool Texture2D::HasTransparentPixels() const {
    // Pixels carry an alpha byte even in this format, but the write methods hold it at 255, so a
    // scan would find nothing.
    if (format_ == TextureFormat::RGB24) return false;
    return std::any_of(pixels_.begin(), pixels_.end(), [](const Color32& c) { return c.a < 255; });
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // The empty check must come before the clamps, whose upper limit would otherwise be -1, below
    // the lower one.
    if (!CheckReadable("GetPixel") || pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

Color Texture2D::GetPixel(int x, int y) const { return static_cast<Color>(GetPixel32(x, y)); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear")) return {};
    return SampleGrid(width_, height_, FilterMode::Bilinear, wrapMode, {u, v},
                      [&](int x, int y) { return pixels_[static_cast<size_t>(y * width_ + x)]; });
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!CheckReadable("SetPixel")) return;
    // Writes outside the texture are dropped silently, whereas GetPixel32 clamps to the nearest
    // edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 c(color);
    if (format_ == TextureFormat::RGB24) c.a = 255;
    pixels_[static_cast<size_t>(y * width_ + x)] = c;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return pixels_;
}

std::vector<Color> Texture2D::GetPixels() const {
    if (!CheckReadable("GetPixels")) return {};
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const Color32& c : pixels_) out.push_back(static_cast<Color>(c));
    return out;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (!CheckReadable("SetPixels32")) return false;
    // The count must match exactly; on a mismatch the old pixels stay as they were.
    if (pixels.size() != pixels_.size()) {
        Debug::LogError("Texture '" + name + "': " + std::to_string(pixels.size()) + " pixels for a " +
                        std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return false;
    }
    pixels_ = pixels;
    if (format_ == TextureFormat::RGB24)
        for (Color32& c : pixels_) c.a = 255;
    return true;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
    std::vector<Color32> p;
    p.reserve(pixels.size());
    for (const Color& c : pixels) p.emplace_back(c);
    return SetPixels32(p);
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    // Passing false does not make a texture readable again; TakeImage sets the flag afresh.
    if (makeNoLongerReadable) readable_ = false;
}

bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, format_); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    if (width < 0 || height < 0) {
        Debug::LogError("Texture '" + name + "': bad size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    // Old contents are discarded, not scaled, and the new pixels are opaque black, unlike the
    // constructor's white.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 255));
    return true;
}

namespace {

// Limits the product, not each side: 16384 x 4096 has exactly this many pixels and is accepted.
constexpr long long kMaxImagePixels = 8192LL * 8192LL;

// The size an image of w x h takes once its longer side fits maxSide.
void FitSize(int w, int h, int maxSide, int& outW, int& outH) {
    outW = w;
    outH = h;
    // A maxSide of zero or less means no limit, and smaller images are not enlarged.
    if (maxSide <= 0 || std::max(w, h) <= maxSide) return;
    double scale = static_cast<double>(maxSide) / std::max(w, h);
    // 4000 x 1000 with maxSide 1000 becomes 1000 x 250. The lower bound keeps thin images alive:
    // 3000 x 1 with maxSide 100 would round to a height of 0.
    outW = std::clamp(static_cast<int>(std::lround(w * scale)), 1, maxSide);
    outH = std::clamp(static_cast<int>(std::lround(h * scale)), 1, maxSide);
}

} // namespace

// Reads only the image header, and gives the size DecodeImage would produce for the same maxSide.
// The outputs are left untouched on false. DecodeImage's pixel limit is not applied here, so true
// does not promise that decoding succeeds.
bool DecodedImageSize(std::span<const std::uint8_t> bytes, int maxSide, int& width, int& height) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0)
        return false;
    FitSize(w, h, maxSide, width, height);
    return true;
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, int maxSide) {
    DecodedImage out;
    if (bytes.empty()) {
        out.error = "no image data";
        return out;
    }
    // stb_image takes the length as an int, so a longer buffer could not be described to it.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        out.error = "image data too large";
        return out;
    }
    int w = 0, h = 0, channels = 0;
    // Images come from downloads: refuse what would not fit in memory before decoding it.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) &&
        (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxImagePixels)) {
        out.error = "image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than 8192 x 8192";
        return out;
    }
    // Decoded top row first (the flip setting is shared by every thread); flipped below.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
    // Data whose header could not be read also ends up here, since the size test above refuses
    // only headers it could read.
    if (!data) {
        const char* reason = stbi_failure_reason();
        out.error = "not a PNG or JPEG image (" + std::string(reason ? reason : "unknown") + ")";
        return out;
    }
    int tw = w, th = h;
    FitSize(w, h, maxSide, tw, th);
    out.width = tw;
    out.height = th;
    // `channels` is the count in the file, not the four requested: 2 is grey with alpha and 4 is
    // colour with alpha.
    out.alpha = channels == 2 || channels == 4;
    out.pixels.resize(static_cast<size_t>(tw) * static_cast<size_t>(th));
    // Four bytes per pixel, as requested from the decoder. The long long parameters keep the
    // offset from overflowing an int.
    auto at = [&](long long x, long long y) { return data + (y * w + x) * 4; };
    if (tw == w && th == h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = at(x, y);
                // Mirrors the rows: in an image 3 high, decoded row 0 goes to row 2.
                out.pixels[static_cast<size_t>(h - 1 - y) * w + x] = Color32(p[0], p[1], p[2], p[3]);
            }
    } else {
        for (int ty = 0; ty < th; ++ty) {
            // Averages a block of source pixels for each target pixel. With h = 5 and th = 2 the
            // blocks are rows 0-1 and 2-4, so no row is skipped or counted twice. FitSize never
            // enlarges, so each block has at least one pixel and n is not zero.
            long long y0 = static_cast<long long>(ty) * h / th, y1 = static_cast<long long>(ty + 1) * h / th;
            for (int tx = 0; tx < tw; ++tx) {
                long long x0 = static_cast<long long>(tx) * w / tw, x1 = static_cast<long long>(tx + 1) * w / tw;
                uint64_t sum[4] = {0, 0, 0, 0};
                for (long long y = y0; y < y1; ++y)
                    for (long long x = x0; x < x1; ++x) {
                        const unsigned char* p = at(x, y);
                        for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    }
                uint64_t n = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
                // Adding half of n rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
                auto mean = [&](int c) { return static_cast<uint8_t>((sum[c] + n / 2) / n); };
                out.pixels[static_cast<size_t>(th - 1 - ty) * tw + tx] = Color32(mean(0), mean(1), mean(2), mean(3));
            }
        }
    }
    // The buffer belongs to stb_image and must be released with its own function, after the last
    // use of `at`.
    stbi_image_free(data);
    return out;
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes, bool markNonReadable) {
    DecodedImage image = DecodeImage(bytes);
    // A failed decode returns before anything is changed, so the texture keeps its old image.
    // Readability is not required, because the old pixels are not needed.
    if (!image.error.empty()) {
        Debug::LogError("Texture '" + name + "': " + image.error);
        return false;
    }
    TakeImage(std::move(image), markNonReadable);
    return true;
}

// Expects pixels to hold width x height entries, bottom row first, as DecodeImage leaves them;
// nothing here checks it, and the index arithmetic elsewhere depends on it.
void Texture2D::TakeImage(DecodedImage&& image, bool markNonReadable) {
    width_ = image.width;
    height_ = image.height;
    format_ = image.alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    pixels_ = std::move(image.pixels);
    readable_ = !markNonReadable;
}

std::optional<std::vector<std::uint8_t>> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG")) return std::nullopt;
    if (width_ == 0 || height_ == 0) {
        Debug::LogError("Texture '" + name + "': cannot encode an empty texture");
        return std::nullopt;
    }
    std::vector<std::uint8_t> raw(pixels_.size() * 4);
    // PNG rows run top to bottom.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Color32& c = pixels_[static_cast<size_t>(y * width_ + x)];
            size_t o =
                (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
            raw[o] = c.r;
            raw[o + 1] = c.g;
            raw[o + 2] = c.b;
            raw[o + 3] = c.a;
        }
    std::vector<std::uint8_t> out;
    int comp = format_ == TextureFormat::RGB24 ? 3 : 4;
    if (comp == 3) {
        // Packs four bytes into three in place. This works front to back because j never passes i:
        // pixel 1 moves from offset 4 to 3. The leftover tail is not read, as the row stride below
        // is width_ * comp.
        for (size_t i = 0, j = 0; i < raw.size(); i += 4, j += 3) {
            raw[j] = raw[i];
            raw[j + 1] = raw[i + 1];
            raw[j + 2] = raw[i + 2];
        }
    }
    // This setting is global to stb_image_write, so it is switched off explicitly; the rows are
    // already top first and would otherwise be turned over again.
    stbi_flip_vertically_on_write(0);
    // The callback appends to `out`, so the result is right however many pieces the encoder
    // delivers.
    int ok = stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            auto* p = static_cast<std::uint8_t*>(data);
            v->insert(v->end(), p, p + size);
        },
        &out, width_, height_, comp, raw.data(), width_ * comp);
    if (!ok) {
        Debug::LogError("Texture '" + name + "': PNG encoding failed");
        return std::nullopt;
    }
    return out;
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    if (!CheckReadable("ReadPixels")) return false;
    RenderTexture* rt = RenderTexture::active();
    if (!rt) {
        Debug::LogError("ReadPixels: no active render texture");
        return false;
    }
    // The casts drop fractions. A width or height below 1 copies nothing and still returns true.
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = destX + x, ty = destY + y, rx = sx + x, ry = sy + y;
            // Clips pixel by pixel and leaves skipped target pixels unchanged: with destX = -2 the
            // first two source columns are dropped and the third lands in column 0.
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            if (rx < 0 || ry < 0 || rx >= rt->width() || ry >= rt->height()) continue;
            Color32 c = rt->GetPixel32(rx, ry);
            if (format_ == TextureFormat::RGB24) c.a = 255;
            pixels_[static_cast<size_t>(ty * width_ + tx)] = c;
        }
    return true;
}

// Works on textures that are no longer readable too, since it does not call CheckReadable.
Color Texture2D::Sample(const Vector2& uv) const {
    if (pixels_.empty()) return Color::white;
    return SampleGrid(width_, height_, filterMode, wrapMode, uv,
                      [&](int x, int y) { return pixels_[static_cast<size_t>(y * width_ + x)]; });
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depth, int antiAliasing)
    : depth_(depth), antiAliasing_(antiAliasing < 1 ? 1 : antiAliasing) {
    // At least 1 x 1, so a created render texture always has a pixel to sample.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

RenderTexture::~RenderTexture() {
    if (gActive == this) gActive = nullptr;
}

bool RenderTexture::Create() {
    // Returning early preserves what has been drawn, which matters because SetActive and Clear
    // call this each time.
    if (created_) return true;
    size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    color_.assign(n, Color32(0, 0, 0, 255));
    depthBuffer_.assign(n, 1.0f);
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    if (gActive == this) gActive = nullptr;
    color_.clear();
    // clear() alone keeps the capacity; this asks for the memory back. The size is kept, so a
    // later Create allocates the same dimensions again.
    color_.shrink_to_fit();
    depthBuffer_.clear();
    depthBuffer_.shrink_to_fit();
    created_ = false;
}

RenderTexture* RenderTexture::active() { return gActive; }

void RenderTexture::SetActive(RenderTexture* texture) {
    // Allocates before activation so ReadPixels finds real pixels; null just deactivates.
    if (texture) texture->Create();
    gActive = texture;
}

Color32 RenderTexture::GetPixel32(int x, int y) const {
    // Outside coordinates give a default colour, not the nearest edge as in Texture2D.
    if (!created_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return color_[static_cast<size_t>(y * width_ + x)];
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, const Color& color) {
    // Allocates on demand, so clearing also revives a released texture.
    Create();
    if (clearColor) std::fill(color_.begin(), color_.end(), Color32(color));
    if (clearDepth) std::fill(depthBuffer_.begin(), depthBuffer_.end(), 1.0f);
}

Color RenderTexture::Sample(const Vector2& uv) const {
    if (!created_) return Color::black;
    return SampleGrid(width_, height_, filterMode, wrapMode, uv,
                      [&](int x, int y) { return color_[static_cast<size_t>(y * width_ + x)]; });
}

// ---- Sprite ----

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The name must be read before the move on the next line, which leaves `texture` null. A null
    // texture is accepted and gives a sprite without a copied name.
    if (texture) s->name = texture->name;
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

} // namespace engine
