#pragma once
// The one cache of downloaded content: bundles (booth types, custom models,
// cranes) and images, each kept under the URL it was asked for. Bundles hand
// out copies of their main object; images go on renderers and count their
// users. Downloads are GET requests of the HTTP client, run as routines.
//
// Every download ends for all who wait on it: a failure (transport error,
// HTTP error, a reply that is not a bundle or not an image) leaves nothing
// cached, so a later request tries again, and tells every waiter.
//
// Images are decoded off the frame thread, shrunk on the way to the size of
// the template their URL names (no part shows them larger), and held to one
// budget for every downloaded image alive: one that would go past it is
// refused as a failed download is.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/io/Record.h"

namespace engine {
class AssetBundle;
class GameObject;
class ImageDecoder;
class Texture2D;
} // namespace engine

// One bundle of a batch; only URL is used here.
struct CustomAssetInfos : engine::Record {
    std::string URL;
    int Version = 0;

    VQ_RECORD(CustomAssetInfos, engine::Record)
    static void Fields(engine::RecordFields<CustomAssetInfos>& f) {
        f.Field("URL", &CustomAssetInfos::URL).Field("Version", &CustomAssetInfos::Version);
    }
};

// The planning-object variant of ApplyImageToTexture: the texture goes on the
// renderer of the object the planning logic belongs to, and is always cached.
struct PlanningObjectTarget {
    engine::GameObject* object = nullptr;
};

class AssetLoader : public engine::Behaviour {
    VQ_TYPE(AssetLoader, engine::Behaviour)

public:
    using AssetLoaderEvent = engine::Event<const std::string& /*aUrl*/, std::shared_ptr<engine::AssetBundle>>;
    using AssetLoaderFailedEvent = engine::Event<const std::string& /*aUrl*/, const std::string& /*error*/>;

    // The loader created last; never made on demand.
    static AssetLoader* Instance();

    AssetLoader();
    ~AssetLoader() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A copy of the cached bundle's main object, or null (the download starts
    // unless it is running; wait for OnAssetBundleLoaded). The version is not used.
    engine::GameObject* GetObject(const std::string& aBundleURL, int aVersion);
    bool AlreadyLoaded(std::string_view aURL) const;
    // The callback runs once every URL of this batch has ended (at once when none is pending).
    void LoadAssetBatch(const std::vector<CustomAssetInfos>& aAssetBatch, std::function<void()> aCallback);

    bool IsLoading() const { return mNbrDownloading > 0; }
    int GetLoadingUrlCount() const { return static_cast<int>(mLoadingUrls.size()); }
    // Images being downloaded.
    int GetLoadedImgCount() const { return static_cast<int>(mLoadingImages.size()); }

    // Scene-object variant: a failed download leaves the target without a texture.
    void ApplyImageToTexture(const std::string& aTextureURL, engine::GameObject* aObjectToApplyTo,
                             std::function<void()> aTextureAppliedCallback = nullptr);
    // Planning-object variant: a failed download keeps the placeholder.
    void ApplyImageToTexture(const std::string& aTextureURL, PlanningObjectTarget aObjectToApplyTo,
                             std::function<void()> aTextureAppliedCallback = nullptr);
    // One user of the image is gone; the last one frees it.
    void RemoveImage(const std::string& aTextureURL);
    void SaveOrClearImages();

    // The address a bundle is requested from: lower case, ".engine3d" → "_android.engine3D".
    static std::string BundleRequestUrl(std::string_view aBundleURL);
    // The template an image of this URL is decoded into: 256, 512 or 1024.
    static int TemplateSizeFor(std::string_view aTextureURL);

    int ImageUseCount(std::string_view aTextureURL) const;
    std::shared_ptr<engine::Texture2D> CachedImage(std::string_view aTextureURL) const;

    AssetLoaderEvent OnAssetBundleLoaded;
    AssetLoaderFailedEvent OnAssetBundleFailed;

    std::vector<std::string> loadedUrls; // bundle URLs that arrived, in order
    std::shared_ptr<engine::Texture2D> loadedTexture256;
    std::shared_ptr<engine::Texture2D> loadedTexture512;
    std::shared_ptr<engine::Texture2D> loadedTexture1024;
    bool saveImages = false; // scene-object images are cached too while set
    // Bytes of pixels all downloaded images alive may hold together.
    size_t imageBudgetBytes = size_t{512} << 20;
    // What they hold now (those being decoded included).
    size_t ImageBytesHeld();

    static void Register(engine::TypeInfo& type);

private:
    struct ImageWaiter {
        engine::Ref<engine::GameObject> target;
        bool planning = false;
        std::function<void()> callback;
    };
    struct Batch {
        std::set<std::string> pending;
        std::function<void()> callback;
    };

    void RequestImage(const std::string& url, ImageWaiter waiter);
    void StartBundleDownload(const std::string& url);
    engine::Routine LoadAsset(std::string aBundleURL);
    engine::Routine LoadImage(std::string aTextureURL);
    void FinishBatches(const std::string& url);
    void UseCachedImage(const std::string& url, const ImageWaiter& waiter);
    void ClearBundles();

    int mNbrDownloading = 0;
    std::map<std::string, std::shared_ptr<engine::AssetBundle>, std::less<>> mBundleCache;
    std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> mLoadedImages;
    std::map<std::string, int, std::less<>> mLoadedImageCount;
    std::vector<std::string> mLoadingUrls;
    std::vector<std::string> mLoadingImages;
    std::map<std::string, std::vector<ImageWaiter>, std::less<>> mImageWaiters;
    std::vector<std::shared_ptr<Batch>> mBatches;
    std::unique_ptr<engine::ImageDecoder> mDecoder; // made on the first image
    std::vector<std::pair<std::weak_ptr<engine::Texture2D>, size_t>> mImageBytes;
    size_t mDecodingBytes = 0;
};
