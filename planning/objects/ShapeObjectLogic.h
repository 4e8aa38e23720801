#pragma once
// What the cylinders and the sphere share: the unscaled primitive size and one
// image from the download cache. The shape holds one use of its image and gives
// it back when the URL changes or is cleared, on removal and on destruction; an
// image that arrives after the shape moved on is given back unseen.
#include <functional>
#include <memory>
#include <string>

#include "planning/objects/BasicObjectLogic.h"

namespace engine {
class Texture2D;
}

class ShapeObjectLogic : public BasicObjectLogic {
    VQ_TYPE(ShapeObjectLogic, BasicObjectLogic)

public:
    void ObjectDestroyed() override;
    void ObjectRestored() override;
    void OnDestroy() override;

    const engine::Vector3& GetOriginalSize() const { return mOriginalSize; }
    const std::string& LastImage() const { return mLastImage; }
    const std::string& HeldImage() const { return mHeldImage; }

    bool lockSides = false; // set by a hand resize; nothing reads it

protected:
    enum class ImageDone { RemapUVS, UpdateShader };
    // At unit scale, the renderer's world size in feet.
    void FetchOriginalSize();
    // The image step shared by the kinds; a non-empty shader name is set when a new image is requested.
    void ApplyImage(const std::string& url, bool transparent, const char* shaderName, ImageDone done);
    // The cylinders' completion: u of the side entries 0 to 39 spread over the image.
    void RemapUVS();
    // The cylinders' hand resize (diameter and height in feet, position in metres) on the record's
    // radius and size; `keepHeight` is the top (or left-or-right) flag.
    void ResizeCylinder(BaseObjectSettingsParameter& record, float& radius, float& size, float diameter, float height,
                        const engine::Vector3& position, bool keepHeight);

    engine::Vector3 mOriginalSize = engine::Vector3::zero;
    std::string mLastImage;

private:
    void RequestImage(const std::string& url, ImageDone done);
    void OnImageArrived(int request, const std::string& url, ImageDone done);
    void ReleaseImage();

    std::string mHeldImage;
    std::string mReleasedOnRemoval;
    int mImageRequest = 0;
    std::shared_ptr<engine::Texture2D> mStandby;
};
