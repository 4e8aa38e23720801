#include "planning/views/ScreenShot.h"

#include <algorithm>
#include <cmath>

#include "core/commands/CommandLists.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/TextCodec.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

VQ_DEFINE_TYPE(ScreenShotCamera)
VQ_DEFINE_TYPE(ScreenShot)
VQ_DEFINE_TYPE(CaptureScreenShot)

namespace {
ScreenShot*& ShotInstance() {
    static ScreenShot* instance = nullptr;
    return instance;
}

float RoundHalfEven(float v) { return std::nearbyint(v); }
} // namespace

// ---- event ----

int ScreenShot::Event::Subscribe(std::function<void()> handler) {
    mHandlers.emplace_back(mNext, std::move(handler));
    return mNext++;
}

void ScreenShot::Event::Unsubscribe(int id) {
    std::erase_if(mHandlers, [id](const auto& h) { return h.first == id; });
}

void ScreenShot::Event::Raise() {
    auto handlers = mHandlers; // handlers may unsubscribe themselves
    for (auto& [id, handler] : handlers) handler();
}

// ---- capturer ----

ScreenShot* ScreenShot::Instance() { return ShotInstance(); }

void ScreenShot::Awake() { ShotInstance() = this; }

void ScreenShot::OnDestroy() {
    if (ShotInstance() == this) ShotInstance() = nullptr;
}

void ScreenShot::SaveSelectedArea(const engine::Vector2& position, const engine::Vector2& size,
                                  const std::string& postUrl, bool highRes, int antiAliasing) {
    mSSPostURL = postUrl;
    mHighRes = highRes;
    const int targetHeight = mHighRes ? height : height / 2;
    const float k = static_cast<float>(targetHeight) / static_cast<float>(engine::Screen::height());
    mSnapshotPosition = {RoundHalfEven(position.x * k), RoundHalfEven(position.y * k)};
    mSnapshotSize = {RoundHalfEven(size.x * k), RoundHalfEven(size.y * k)};
    mAntiAliase = engine::Application::platform() == engine::RuntimePlatform::OSXPlayer ? 0 : antiAliasing;
    const float renderHeight = targetHeight / static_cast<float>(engine::Screen::height()) * engine::Screen::height();
    mSnapshotPosition.y = renderHeight - mSnapshotPosition.y - mSnapshotSize.y;
    mWholeArea = false;
    StartCoroutine(DoSnapshot());
}

engine::Routine ScreenShot::DoSnapshot() {
    co_yield engine::WaitForSeconds(0.1f);
    mGrabShot = true;
}

void ScreenShot::TakeSnapshot() {
    mGrabShot = true;
    mWholeArea = true;
    mSnapshotPosition = {0.0f, 0.0f};
    mSnapshotSize = {static_cast<float>(width), static_cast<float>(height)};
}

void ScreenShot::LateUpdate() {
    if (!mGrabShot) return;
    CreatePNG();
    mGrabShot = false;
}

void ScreenShot::CreatePNG() {
    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });

    // A whole-area capture renders at its own size; an area is read from the scaled screen.
    int renderWidth = width;
    int renderHeight = height;
    if (!mWholeArea) {
        const int targetHeight = mHighRes ? height : height / 2;
        const float k = static_cast<float>(targetHeight) / static_cast<float>(engine::Screen::height());
        renderWidth = static_cast<int>(RoundHalfEven(k * engine::Screen::width()));
        renderHeight = static_cast<int>(RoundHalfEven(k * engine::Screen::height()));
    }
    auto target = std::make_shared<engine::RenderTexture>(renderWidth, renderHeight, 24, std::max(1, mAntiAliase));
    target->Create();
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target.get());
    for (engine::Camera* camera : cameras) {
        auto* marker = camera->gameObject()->GetComponent<ScreenShotCamera>();
        if (!marker || !marker->useForScreenshot) continue;
        std::shared_ptr<engine::RenderTexture> kept = camera->targetTexture;
        camera->targetTexture = target;
        camera->Render(); // with its after-render drawing (the support lines)
        camera->targetTexture = kept;
    }

    // The area read stays inside the render texture.
    int x = static_cast<int>(mSnapshotPosition.x);
    int y = static_cast<int>(mSnapshotPosition.y);
    int w = static_cast<int>(mSnapshotSize.x);
    int h = static_cast<int>(mSnapshotSize.y);
    const int x0 = std::clamp(x, 0, renderWidth), y0 = std::clamp(y, 0, renderHeight);
    const int x1 = std::clamp(x + w, 0, renderWidth), y1 = std::clamp(y + h, 0, renderHeight);
    if (x0 != x || y0 != y || x1 != x + w || y1 != y + h) {
        engine::Debug::LogWarning("ScreenShot: the area " + std::to_string(w) + " x " + std::to_string(h) + " at (" +
                                  std::to_string(x) + ", " + std::to_string(y) + ") is clamped to the " +
                                  std::to_string(renderWidth) + " x " + std::to_string(renderHeight) +
                                  " render texture.");
    }
    x = x0;
    y = y0;
    w = std::max(1, x1 - x0);
    h = std::max(1, y1 - y0);

    auto image = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    image->ReadPixels(
        engine::Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    image->Apply();
    engine::RenderTexture::SetActive(previous);
    target->Release();
    mScreenShot = image;

    if (mTester) {
        if (auto* renderer = mTester->GetComponent<engine::Renderer>())
            if (auto material = renderer->sharedMaterial()) material->SetMainTexture(image);
    }
    StartCoroutine(ShowPngWindow(image));
}

engine::Routine ScreenShot::ShowPngWindow(std::shared_ptr<engine::Texture2D> image) {
    std::optional<std::vector<std::uint8_t>> png = image->EncodeToPNG();
    if (!png) {
        engine::Debug::LogError("ScreenShot: the capture could not be encoded as PNG.");
        co_return;
    }
    const std::string url = mSSPostURL;
    if (url.empty()) {
        engine::Debug::Log("ScreenShot: no upload address; the capture was not posted.");
        co_return;
    }
    if (!CommandLists::IsAllowedListUrl(url)) {
        engine::Debug::LogWarning("ScreenShot: refused the upload address " + engine::Debug::Printable(url) +
                                  ": not an allowed list host (the list hosts setting); nothing posted.");
        OnSnapshotFailed.Raise();
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request =
        engine::HttpRequest::PostForm(url, {{"imageCapture", engine::TextCodec::Base64Encode(*png)}});
    request->redirectHosts = CommandLists::AllowedListHosts();
    if (RedirectToPrintPreview) WebCallsUtil::ExternalCall("engineBeginImageUpload");
    request->Send();
    co_yield request;
    if (request->result() != engine::HttpResult::Success) {
        engine::Debug::LogError("ScreenShot: " + request->error());
        OnSnapshotFailed.Raise();
        co_return;
    }
    engine::Debug::Log("Web Post: Print Sent");
    OnSnapshotTaken.Raise();
    if (RedirectToPrintPreview) WebCallsUtil::ExternalCall("engineImageUploaded");
}

// ---- window capture ----

void CaptureScreenShot::Awake() { IWindowCapturer::SetInstance(this); }

void CaptureScreenShot::OnDestroy() {
    if (IWindowCapturer::Instance() == this) IWindowCapturer::SetInstance(nullptr);
}

void CaptureScreenShot::TreatWindowCaptureCommand(RequestWindowCaptureCommand& aCommand) {
    if (const RequestImageParameter* params = aCommand.ImageParams()) mTreatedCommand = *params;
    DoSnapshot();
}

void CaptureScreenShot::Unsubscribe() {
    ScreenShot* shot = ScreenShot::Instance();
    if (!shot) return;
    shot->OnSnapshotTaken.Unsubscribe(mTakenId);
    shot->OnSnapshotFailed.Unsubscribe(mFailedId);
    mTakenId = mFailedId = 0;
}

void CaptureScreenShot::DoSnapshot() {
    ScreenShot* shot = ScreenShot::Instance();
    if (!shot) {
        engine::Debug::LogWarning("RequestWindowCapture: there is no ScreenShot in the scene.");
        return;
    }
    Unsubscribe();
    mTakenId = shot->OnSnapshotTaken.Subscribe([this] { Unsubscribe(); });
    mFailedId = shot->OnSnapshotFailed.Subscribe([this] { Unsubscribe(); });
    shot->RedirectToPrintPreview = false;
    shot->SaveSelectedArea({0.0f, 0.0f},
                           {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
                           mTreatedCommand.PostUrl, mTreatedCommand.IsHighRes, mTreatedCommand.AntiAlias);
}
