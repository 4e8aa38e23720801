/*
 * Fetches asset bundles and images by URL and shares one running download among all who ask for
 * the same one. GetObject and LoadAssetBatch answer from the bundle cache or start the LoadAsset
 * coroutine, which fills the cache, raises the loaded or failed event and then completes waiting
 * batches. ApplyImageToTexture queues a waiter for LoadImage, which checks the memory budget, has
 * the bytes decoded and serves the waiters of that URL together. Cached images are counted by use
 * and go with the last RemoveImage, while bundles stay until ClearBundles.
 */
#include "core/AssetLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/HttpRequest.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

VQ_DEFINE_TYPE(AssetLoader)

namespace {

// Held in a function so that it is constructed at first use, whatever the order of static
// initialisation. Each Awake overwrites it, so Instance() is the loader that awoke last.
engine::Ref<AssetLoader>& InstanceRef() {
    static engine::Ref<AssetLoader> instance;
    return instance;
}

// Erases the first match only and does nothing when there is none. The loading lists hold a URL
// once, because callers check Contains before adding.
void RemoveOne(std::vector<std::string>& list, std::string_view url) {
    auto it = std::find(list.begin(), list.end(), url);
    if (it != list.end()) list.erase(it);
}

bool Contains(const std::vector<std::string>& list, std::string_view url) {
    return std::find(list.begin(), list.end(), url) != list.end();
}

// Main texture of the target's renderer material; null clears it.
void SetMainTexture(engine::GameObject* target, std::shared_ptr<engine::Texture2D> texture) {
    auto* renderer = target ? target->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    if (std::shared_ptr<engine::Material> material = renderer->material()) material->SetMainTexture(std::move(texture));
}

} // namespace

void AssetLoader::Register(engine::TypeInfo& type) {
    type.Method("SaveOrClearImages", &AssetLoader::SaveOrClearImages);
    type.Field("saveImages", &AssetLoader::saveImages);
}

AssetLoader::AssetLoader() = default;
AssetLoader::~AssetLoader() = default;

AssetLoader* AssetLoader::Instance() { return InstanceRef().get(); }

void AssetLoader::Awake() { InstanceRef() = this; }

void AssetLoader::Start() { mBundleCache.clear(); }

void AssetLoader::OnDestroy() { ClearBundles(); }

// Turns a bundle URL into the address to download: "Hall/Booth.Engine3D" becomes
// "hall/booth_android.engine3D". The whole URL is lowered first, so the suffix matches in whatever
// case it was written. The cache, the loading list and the events keep the URL as the caller wrote
// it, so two spellings count as two bundles.
std::string AssetLoader::BundleRequestUrl(std::string_view aBundleURL) {
    std::string url(aBundleURL);
    std::transform(url.begin(), url.end(), url.begin(), [](unsigned char c) { return std::tolower(c); });
    constexpr std::string_view from = ".engine3d";
    constexpr std::string_view to = "_android.engine3D";
    // The search goes on behind the inserted text, so a replacement is not scanned again.
    for (size_t at = url.find(from); at != std::string::npos; at = url.find(from, at + to.size()))
        url.replace(at, from.size(), to);
    return url;
}

// Picks the size that LoadImage passes to the decoder and uses to choose the template texture.
// Matching is case-sensitive: "Backdrop_Large.png" gives 512, but "backdrop_large.png" falls
// through to 1024.
int AssetLoader::TemplateSizeFor(std::string_view url) {
    for (std::string_view word : {"Booth_Pamphlet_Rack", "Booth_Table", "TV_Stand", "Booth_Stand", "Backdrop_Small"})
        if (url.find(word) != std::string_view::npos) return 256;
    if (url.find("Backdrop_Large") != std::string_view::npos) return 512;
    return 1024;
}

// ---- bundles ----

engine::GameObject* AssetLoader::GetObject(const std::string& aBundleURL, int /*aVersion*/) {
    // Does not wait: the first call for a URL starts the download and returns null, and a call
    // after it has loaded returns a new instance. The version argument is ignored.
    auto cached = mBundleCache.find(aBundleURL);
    if (cached != mBundleCache.end()) {
        const auto& bundle = cached->second;
        // An entry whose bundle is unloaded or has no main asset gives null without a new
        // download, since the URL still counts as cached.
        if (bundle && bundle->isLoaded() && bundle->mainAsset()) return bundle->InstantiateMain();
        return nullptr;
    }
    if (!Contains(mLoadingUrls, aBundleURL)) StartBundleDownload(aBundleURL);
    return nullptr;
}

// Tells only that the URL has a cache entry, not that GetObject can make an instance from it.
bool AssetLoader::AlreadyLoaded(std::string_view aURL) const { return mBundleCache.find(aURL) != mBundleCache.end(); }

// Expects a URL that is neither cached nor loading. It is listed before the coroutine starts, so a
// request made from then on finds it and does not start a second download.
void AssetLoader::StartBundleDownload(const std::string& url) {
    mLoadingUrls.push_back(url);
    ++mNbrDownloading;
    StartCoroutine(LoadAsset(url));
}

// The URL is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first co_yield.
engine::Routine AssetLoader::LoadAsset(std::string aBundleURL) {
    std::shared_ptr<engine::BundleRequest> request = engine::BundleDownloader::Load(BundleRequestUrl(aBundleURL));
    co_yield request;

    // The URL leaves the loading list before the events are raised, so a failure handler that
    // calls GetObject can start the download again.
    RemoveOne(mLoadingUrls, aBundleURL);
    --mNbrDownloading;
    if (!request->bundle) {
        // Not cached: a later GetObject asks again.
        engine::Debug::LogWarning("AssetLoader: " + aBundleURL + ": " +
                                  (request->error.empty() ? std::string("no bundle") : request->error));
        OnAssetBundleFailed.Invoke(aBundleURL, request->error);
        // A failed URL also counts as finished, so a batch callback means that all its downloads
        // have ended, not that all succeeded.
        FinishBatches(aBundleURL);
        co_return;
    }
    std::shared_ptr<engine::AssetBundle> bundle = request->bundle;
    // Cached before the event, so a handler can already call GetObject. Batches finish after it,
    // so their callbacks run once the handlers are done.
    mBundleCache.try_emplace(aBundleURL, bundle);
    loadedUrls.push_back(aBundleURL);
    // The URL as asked for, not the request address.
    OnAssetBundleLoaded.Invoke(aBundleURL, bundle);
    FinishBatches(aBundleURL);
}

// With A cached, B already loading and C new, the batch waits for B and C and starts only C. If
// nothing is left to wait for, as with an empty batch, the callback runs before this method
// returns.
void AssetLoader::LoadAssetBatch(const std::vector<CustomAssetInfos>& aAssetBatch, std::function<void()> aCallback) {
    auto batch = std::make_shared<Batch>();
    batch->callback = std::move(aCallback);
    for (const CustomAssetInfos& info : aAssetBatch) {
        if (mBundleCache.count(info.URL)) continue;
        batch->pending.insert(info.URL);
        // One download per URL, shared with whoever else waits for it.
        if (!Contains(mLoadingUrls, info.URL)) StartBundleDownload(info.URL);
    }
    if (batch->pending.empty()) {
        if (batch->callback) batch->callback();
        return;
    }
    mBatches.push_back(std::move(batch));
}

void AssetLoader::FinishBatches(const std::string& url) {
    // Finished batches are taken out of mBatches first and their callbacks run afterwards. A
    // callback may request another batch, and adding to mBatches during the loop would invalidate
    // the iterator.
    std::vector<std::shared_ptr<Batch>> done;
    for (auto it = mBatches.begin(); it != mBatches.end();) {
        (*it)->pending.erase(url);
        if ((*it)->pending.empty()) {
            done.push_back(*it);
            it = mBatches.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& batch : done)
        if (batch->callback) batch->callback();
}

// Drops the bundles this loader recorded, then those known to the engine and the downloader's
// cache. The loading list and the waiting batches are not touched here, nor are the images.
void AssetLoader::ClearBundles() {
    for (const std::string& url : loadedUrls) {
        auto it = mBundleCache.find(url);
        if (it != mBundleCache.end() && it->second && it->second->isLoaded()) it->second->Unload(true);
    }
    mBundleCache.clear();
    loadedUrls.clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::BundleDownloader::ClearCache();
}

void AssetLoader::SaveOrClearImages() {
    const bool wasSet = saveImages;
    saveImages = !saveImages;
    // Turning saving off also drops the bundles; cached images stay.
    if (wasSet) ClearBundles();
}

// ---- images ----

void AssetLoader::ApplyImageToTexture(const std::string& aTextureURL, engine::GameObject* aObjectToApplyTo,
                                      std::function<void()> aTextureAppliedCallback) {
    RequestImage(aTextureURL, {aObjectToApplyTo, false, std::move(aTextureAppliedCallback)});
}

void AssetLoader::ApplyImageToTexture(const std::string& aTextureURL, PlanningObjectTarget aObjectToApplyTo,
                                      std::function<void()> aTextureAppliedCallback) {
    // The true marks a planning waiter. It makes LoadImage cache the picture even with saveImages
    // off, and leaves the target's texture as it is when the download fails.
    RequestImage(aTextureURL, {aObjectToApplyTo.object, true, std::move(aTextureAppliedCallback)});
}

// The URL must be in mLoadedImages, because the [] lookup would otherwise add an empty entry. The
// use is counted before the callback, so a callback that calls RemoveImage finds its own use
// there.
void AssetLoader::UseCachedImage(const std::string& url, const ImageWaiter& waiter) {
    SetMainTexture(waiter.target.get(), mLoadedImages[url]);
    ++mLoadedImageCount[url];
    if (waiter.callback) waiter.callback();
}

void AssetLoader::RequestImage(const std::string& url, ImageWaiter waiter) {
    // On a cache hit the texture is set and the callback runs before the call returns; otherwise
    // both happen in a later frame.
    if (mLoadedImages.count(url)) {
        UseCachedImage(url, waiter);
        return;
    }
    // A download of it is running: served when it ends.
    mImageWaiters[url].push_back(std::move(waiter));
    if (Contains(mLoadingImages, url)) return;
    mLoadingImages.push_back(url);
    ++mNbrDownloading;
    StartCoroutine(LoadImage(url));
}

engine::Routine AssetLoader::LoadImage(std::string aTextureURL) {
    std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(aTextureURL);
    request->replyKind = engine::HttpReplyKind::Image;
    request->Send();
    co_yield request;

    std::shared_ptr<engine::Texture2D> image;
    std::string error;
    if (request->result() != engine::HttpResult::Success) {
        error = request->error();
    } else {
        const int size = TemplateSizeFor(aTextureURL);
        std::vector<uint8_t> bytes = request->bytes();
        // Gives up this coroutine's hold on the request, so that the reply need not stay in memory
        // beside the copied bytes during the decode.
        request.reset();
        int width = 0, height = 0;
        size_t cost = 0;
        // The cost is that of the decoded pixels, not of the file: 1024 x 1024 at four bytes each
        // is 4 MB. If the size cannot be read, cost stays 0, the budget test lets it pass and the
        // decoder reports the error.
        if (engine::DecodedImageSize(bytes, size, width, height))
            cost = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(engine::Color32);
        const size_t held = ImageBytesHeld();
        if (cost > 0 && held + cost > imageBudgetBytes) {
            // Rounds up to whole megabytes, so a single byte shows as 1 MB.
            auto mb = [](size_t n) { return std::to_string((n + (1u << 20) - 1) >> 20) + " MB"; };
            error = "refused: its " + std::to_string(width) + " x " + std::to_string(height) + " pixels (" + mb(cost) +
                    ") would take the downloaded images past their budget of " + mb(imageBudgetBytes) + " (" +
                    mb(held) + " held)";
        } else {
            if (!mDecoder) mDecoder = std::make_unique<engine::ImageDecoder>();
            // Reserves the memory while the decode runs, so other images that start meanwhile see
            // it in ImageBytesHeld. Without it, several downloads ending together could each pass
            // the budget test. No co_yield lies between giving it back and recording the finished
            // texture, so no other coroutine runs in the gap.
            mDecodingBytes += cost;
            std::shared_ptr<engine::ImageDecoder::Job> job = mDecoder->Decode(std::move(bytes), size);
            // The job lives in this frame until the wait ends; the waiting
            // predicate holds no share of it, which the frame's own copy keeps.
            const engine::ImageDecoder::Job* decoding = job.get();
            co_yield engine::WaitUntil([decoding] { return decoding->done.load(); });
            mDecodingBytes -= cost;
            if (!job->image.error.empty()) {
                engine::Debug::LogError("Texture '" + aTextureURL + "': " + job->image.error);
                error = "the reply is not an image";
            } else {
                const auto& source = size == 256   ? loadedTexture256
                                     : size == 512 ? loadedTexture512
                                                   : loadedTexture1024;
                // Decoded into a copy of the template, so its settings carry over.
                image = source ? std::make_shared<engine::Texture2D>(*source)
                               : std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::RGBA32);
                image->TakeImage(std::move(job->image));
                image->name = aTextureURL;
                // The entry does not own the texture; it only lets ImageBytesHeld count it for as
                // long as something else keeps it alive, cached or not.
                mImageBytes.emplace_back(image, image->data().size() * sizeof(engine::Color32));
            }
        }
    }

    RemoveOne(mLoadingImages, aTextureURL);
    --mNbrDownloading;
    // Moved to a local list because callbacks run below, and one of them may request the same URL
    // and add a new waiter. The entry is erased before that, so new waiters are not mixed with
    // these.
    std::vector<ImageWaiter> waiters = std::move(mImageWaiters[aTextureURL]);
    mImageWaiters.erase(aTextureURL);

    if (!image) {
        engine::Debug::LogWarning("AssetLoader: image " + aTextureURL + ": " + error);
        for (const ImageWaiter& waiter : waiters) {
            if (!waiter.target) continue; // gone meanwhile: nothing to tell
            // On failure a plain target loses its texture. The callback runs for both kinds of
            // waiter, so it does not prove that an image was applied.
            if (!waiter.planning) SetMainTexture(waiter.target.get(), nullptr);
            if (waiter.callback) waiter.callback();
        }
        co_return;
    }

    // One planning waiter is enough to cache the image for all of them. With saveImages off, two
    // plain waiters and one planning waiter with live targets give a use count of 3.
    const bool cache =
        saveImages || std::any_of(waiters.begin(), waiters.end(), [](const ImageWaiter& w) { return w.planning; });
    if (cache && !mLoadedImages.count(aTextureURL)) {
        mLoadedImages[aTextureURL] = image;
        // Starts at 0 because UseCachedImage adds one for each waiter served below.
        mLoadedImageCount[aTextureURL] = 0;
    }
    for (const ImageWaiter& waiter : waiters) {
        // A target destroyed while its image downloaded takes no use.
        if (!waiter.target) continue;
        if (cache) {
            UseCachedImage(aTextureURL, waiter);
        } else {
            SetMainTexture(waiter.target.get(), image);
            if (waiter.callback) waiter.callback();
        }
    }
    // If no target survived, nobody is left to call RemoveImage, so the unused image leaves the
    // cache at once.
    if (cache && mLoadedImageCount[aTextureURL] == 0) {
        mLoadedImages.erase(aTextureURL);
        mLoadedImageCount.erase(aTextureURL);
    }
}

// Gives back one use: a count of 3 becomes 2, and the last use drops the cache entry. A URL that
// is not cached is ignored. Materials that still hold the texture keep it alive.
void AssetLoader::RemoveImage(const std::string& aTextureURL) {
    auto count = mLoadedImageCount.find(aTextureURL);
    if (count == mLoadedImageCount.end()) return;
    if (count->second <= 1) {
        mLoadedImageCount.erase(count);
        mLoadedImages.erase(aTextureURL);
    } else {
        --count->second;
    }
}

// Sums the live textures loaded here and the decodes in progress, after pruning entries whose
// texture is gone. An image removed from the cache but still shown on a material therefore still
// counts against the budget.
size_t AssetLoader::ImageBytesHeld() {
    std::erase_if(mImageBytes, [](const auto& entry) { return entry.first.expired(); });
    size_t held = mDecodingBytes;
    for (const auto& [texture, bytes] : mImageBytes) held += bytes;
    return held;
}

int AssetLoader::ImageUseCount(std::string_view aTextureURL) const {
    auto it = mLoadedImageCount.find(aTextureURL);
    return it == mLoadedImageCount.end() ? 0 : it->second;
}

// Does not count as a use, so RemoveImage may drop the cache entry while the caller holds the
// texture; the returned pointer keeps the texture itself alive.
std::shared_ptr<engine::Texture2D> AssetLoader::CachedImage(std::string_view aTextureURL) const {
    auto it = mLoadedImages.find(aTextureURL);
    return it == mLoadedImages.end() ? nullptr : it->second;
}
