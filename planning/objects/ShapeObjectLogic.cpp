/*
 * Measures a primitive, resizes cylinders by hand and runs the exchange of one image with
 * AssetLoader. ApplyImage gives back the held image and requests the new one; the callback ends in
 * OnImageArrived, which keeps the image only if its request number and URL are still current.
 * mLastImage is the URL wanted and mHeldImage the one whose use must be given back, so the two
 * differ while a request is under way. Removal gives the image back and restoring requests it
 * again.
 */
#include "planning/objects/ShapeObjectLogic.h"

#include "core/AssetLoader.h"
#include "core/ExtensionMethods.h"
#include "core/UnitConversion.h"
#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "planning/objects/MeshWorldSize.h"

VQ_DEFINE_TYPE(ShapeObjectLogic)

namespace {
constexpr float kObjectAlpha = 0.6f;
constexpr size_t kSideEntries = 40; // the cylinder primitive's two side rings of 20

std::shared_ptr<engine::Material> MaterialOf(engine::Component* c) {
    auto* renderer = c->GetComponent<engine::Renderer>();
    return renderer ? renderer->material() : nullptr;
}
} // namespace

// Leaves the local scale at one, so the caller has to set the real scale afterwards. Without a
// renderer the stored size stays as it was.
void ShapeObjectLogic::FetchOriginalSize() {
    transform()->SetLocalScale(engine::Vector3::one);
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) return;
    const engine::Vector3 size = MeshWorldSize(*renderer);
    mOriginalSize = {UnitConversion::MetersToFeet(size.x), UnitConversion::MetersToFeet(size.y),
                     UnitConversion::MetersToFeet(size.z)};
}

void ShapeObjectLogic::ApplyImage(const std::string& url, bool transparent, const char* shaderName, ImageDone done) {
    std::shared_ptr<engine::Material> material = MaterialOf(this);
    if (!material) return;
    if (url.empty()) {
        ReleaseImage();
        // Clearing has no request of its own, so the number is raised here; otherwise an image
        // still on its way would match it.
        ++mImageRequest; // a pending arrival is stale now
        material->SetMainTexture(nullptr);
        mLastImage.clear();
        return;
    }
    // Stops a repeated apply from giving back and requesting the same image again; alpha and
    // shader are left alone too.
    if (url == mLastImage) return;
    ReleaseImage();
    // The stand-by fills in only where the material has no texture; it is made once per shape and
    // reused.
    if (!material->mainTexture()) {
        if (!mStandby) mStandby = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGB24, false);
        material->SetMainTexture(mStandby);
    }
    engine::Color c = material->color();
    c.a = transparent ? kObjectAlpha : 1.0f;
    material->SetColor(c);
    if (shaderName) material->SetShader(engine::Shader::Find(shaderName));
    mHasImageAttached = true;
    // Set before the request, because OnImageArrived compares the arriving URL with it.
    mLastImage = url;
    RequestImage(url, done);
}

void ShapeObjectLogic::RequestImage(const std::string& url, ImageDone done) {
    AssetLoader* loader = AssetLoader::Instance();
    if (!loader) {
        engine::Debug::LogWarning("Object " + gameObject()->name + ": no download cache; image " + url +
                                  " not fetched.");
        return;
    }
    const int request = ++mImageRequest;
    // The callback holds a Ref and tests it on arrival, since the shape may be gone by then.
    engine::Ref<ShapeObjectLogic> self(this);
    loader->ApplyImageToTexture(url, PlanningObjectTarget{gameObject()}, [self, request, url, done] {
        if (ShapeObjectLogic* shape = self.get()) shape->OnImageArrived(request, url, done);
    });
}

void ShapeObjectLogic::OnImageArrived(int request, const std::string& url, ImageDone done) {
    AssetLoader* loader = AssetLoader::Instance();
    std::shared_ptr<engine::Material> material = MaterialOf(this);
    std::shared_ptr<engine::Texture2D> cached = loader ? loader->CachedImage(url) : nullptr;
    // True only if the loader, the cached image and the material all exist, so the code below uses
    // loader and material without testing them again.
    const bool taken = cached && material && material->mainTexture() == cached;
    if (!taken) return; // failed (the cache logged why): the stand-by stays
    // Example: A is requested as 1, then B as 2. When A arrives, 1 differs from 2, so its use is
    // given back and the material returns to the held image, or to the stand-by if none is held.
    // After a clear the texture becomes null.
    if (request != mImageRequest || url != mLastImage) {
        loader->RemoveImage(url);
        std::shared_ptr<engine::Texture2D> current = mHeldImage.empty() ? nullptr : loader->CachedImage(mHeldImage);
        material->SetMainTexture(mLastImage.empty() ? nullptr : current ? current : mStandby);
        return;
    }
    mHeldImage = url;
    if (done == ImageDone::RemapUVS)
        RemapUVS();
    else
        UpdateImageShader();
}

void ShapeObjectLogic::RemapUVS() {
    UpdateImageShader();
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    std::vector<engine::Vector2> uvs = filter->sharedMesh()->uv();
    if (uvs.size() < kSideEntries) {
        engine::Debug::LogWarning("Object " + gameObject()->name + ": the mesh has " + std::to_string(uvs.size()) +
                                  " texture coordinates, fewer than 40; the image is not wrapped.");
        return;
    }
    // Entries 40 and up (the seam and the cap centres) keep the primitive's own u.
    for (int i = 0; i < 10; ++i) {
        // For i = 0 the two halves start at 0.05 and 0.55; for i = 9 they end at 0.5 and 1.0.
        // Entries 20 to 39 repeat 0 to 19, so both rings share the same u.
        uvs[i].x = uvs[20 + i].x = 0.05f * static_cast<float>(i + 1);
        uvs[10 + i].x = uvs[30 + i].x = 0.05f * static_cast<float>(i + 2) + 0.45f;
    }
    filter->mesh()->SetUVs(std::move(uvs));
}

// A diameter or height of 0 means "not changed". With radius 2 and size 10, a diameter of 6 gives
// radius 3 and keeps size 10; a height of 8 alone keeps the diameter at 4 and sets size 8. The
// references are written in place.
void ShapeObjectLogic::ResizeCylinder(BaseObjectSettingsParameter& record, float& radius, float& size, float diameter,
                                      float height, const engine::Vector3& position, bool keepHeight) {
    if (mOriginalSize.sqrMagnitude() == 0) return;
    lockSides = true;
    engine::Vector3 scale;
    // Only the diameter changes here, so the object stays where it is and the position argument is
    // ignored.
    if (diameter != 0 && height == 0 && keepHeight) {
        scale = {diameter / mOriginalSize.x, size / mOriginalSize.y, diameter / mOriginalSize.z};
        radius = diameter / 2;
    } else {
        if (diameter == 0) diameter = 2 * radius;
        if (height == 0) height = size;
        scale = {diameter / mOriginalSize.x, height / mOriginalSize.y, diameter / mOriginalSize.z};
        radius = diameter / 2;
        size = height;
        const engine::Vector3 own = record.PositionInMeters();
        transform()->SetLocalPosition({position.x == 0 ? own.x : position.x, position.y == 0 ? own.y : position.y,
                                       position.z == 0 ? own.z : position.z});
    }
    transform()->SetLocalScale(scale);
    // Read back from the transform, so the record matches whichever branch ran; z changes sign
    // between scene and record.
    const engine::Vector3 p = transform()->localPosition();
    record.X = UnitConversion::MetersToFeet(p.x);
    record.Y = UnitConversion::MetersToFeet(p.y);
    record.Z = -UnitConversion::MetersToFeet(p.z);
    // Measured as it stands, not turned.
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
}

// Clearing the held URL makes a second call do nothing, so removal followed by destruction gives
// the use back once.
void ShapeObjectLogic::ReleaseImage() {
    if (mHeldImage.empty()) return;
    if (AssetLoader* loader = AssetLoader::Instance()) loader->RemoveImage(mHeldImage);
    mHeldImage.clear();
}

void ShapeObjectLogic::ObjectDestroyed() {
    BasicObjectLogic::ObjectDestroyed();
    if (mHeldImage.empty()) return;
    // Copied first, because ReleaseImage clears mHeldImage.
    mReleasedOnRemoval = mHeldImage;
    ReleaseImage();
}

void ShapeObjectLogic::ObjectRestored() {
    BasicObjectLogic::ObjectRestored();
    if (mReleasedOnRemoval.empty()) return;
    const std::string url = std::move(mReleasedOnRemoval);
    // A moved-from string has no guaranteed content, so it is cleared explicitly.
    mReleasedOnRemoval.clear();
    // Skipped if the wanted URL has changed since the removal.
    if (url == mLastImage) RequestImage(url, ImageDone::UpdateShader);
}

void ShapeObjectLogic::OnDestroy() { ReleaseImage(); }
