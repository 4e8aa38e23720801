#pragma once
// Textures. Pixel rows run bottom to top: (0, 0) is the bottom-left pixel,
// as screen coordinates are.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TextureFormat { Alpha8, RGB24, RGBA32, ARGB32 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Object {
    VQ_TYPE(Texture, Object)

public:
    std::string name;
    std::string GetName() const override { return name; }
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Bilinear (or nearest with Point) sample at uv, wrapped per wrapMode.
    virtual Color Sample(const Vector2& uv) const = 0;

protected:
    int width_ = 0;
    int height_ = 0;
};

// Pixels decoded from PNG or JPEG bytes, rows bottom to top. Safe on any thread.
struct DecodedImage {
    int width = 0;
    int height = 0;
    bool alpha = false;
    std::vector<Color32> pixels;
    std::string error; // empty on success
};
// Images larger than 8192 x 8192 pixels are refused unread; one with a side
// over maxSide (when above 0) is shrunk, each pixel the mean of those it
// covers, to fit it with its proportions kept.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, int maxSide = 0);
// The size DecodeImage would give, read from the header alone; false when
// the bytes do not start like an image.
bool DecodedImageSize(std::span<const std::uint8_t> bytes, int maxSide, int& width, int& height);

class Texture2D : public Texture {
    VQ_TYPE(Texture2D, Texture)

public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    Texture2D(const Texture2D& other) = default;

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    bool isReadable() const { return readable_; }
    // True when some pixel has alpha below 255.
    bool HasTransparentPixels() const;

    // Reads and writes log an error and do nothing on an unreadable texture.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, const Color& color);
    std::vector<Color32> GetPixels32() const;
    std::vector<Color> GetPixels() const;
    bool SetPixels32(const std::vector<Color32>& pixels);
    bool SetPixels(const std::vector<Color>& pixels);
    // Uploads the pixels; makeNoLongerReadable drops the CPU copy's access.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size, pixels cleared.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format);

    // PNG or JPEG bytes; the texture takes the image's size (RGBA32 with
    // alpha, RGB24 without). False, logged, with the texture unchanged on bad data.
    bool LoadImage(const std::vector<std::uint8_t>& bytes, bool markNonReadable = false);
    // Takes the pixels of an image decoded elsewhere (without an error).
    void TakeImage(DecodedImage&& image, bool markNonReadable = false);
    std::optional<std::vector<std::uint8_t>> EncodeToPNG() const;
    // Copies a rectangle of the active render texture (bottom-left origin)
    // to (destX, destY); false when no render texture is active.
    bool ReadPixels(const Rect& source, int destX, int destY);

    Color Sample(const Vector2& uv) const override;
    const std::vector<Color32>& data() const { return pixels_; }

private:
    bool CheckReadable(const char* what) const;
    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
    std::vector<Color32> pixels_;
};

// A colour buffer with depth, drawn into by the offscreen renderer.
class RenderTexture : public Texture {
    VQ_TYPE(RenderTexture, Texture)

public:
    RenderTexture(int width, int height, int depth = 24, int antiAliasing = 1);
    RenderTexture(const RenderTexture& other) = default;
    ~RenderTexture() override;

    int depth() const { return depth_; }
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int samples) { antiAliasing_ = samples < 1 ? 1 : samples; }
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // The render target that ReadPixels reads; null for the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    Color32 GetPixel32(int x, int y) const;
    std::vector<Color32>& colors() { return color_; }
    const std::vector<Color32>& colors() const { return color_; }
    std::vector<float>& depths() { return depthBuffer_; }
    void Clear(bool clearDepth, bool clearColor, const Color& color);
    Color Sample(const Vector2& uv) const override;

private:
    int depth_;
    int antiAliasing_;
    bool created_ = false;
    std::vector<Color32> color_;
    std::vector<float> depthBuffer_;
};

// A rectangle of a texture, in pixels, with a pivot in 0..1.
class Sprite : public Object {
    VQ_TYPE(Sprite, Object)

public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    std::string name;
    std::string GetName() const override { return name; }
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};

} // namespace engine
