#pragma once
// Renders the cameras marked for captures off screen into a PNG and posts it
// as base64 text in the form field "imageCapture". "TakeSnapshot" captures
// width × height pixels; a selected area is read from the screen scaled to the
// render height, clamped to the render texture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/CoreCommands.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

namespace engine {
class Texture2D;
}

class ScreenShotCamera : public engine::Behaviour {
    VQ_TYPE(ScreenShotCamera, engine::Behaviour)

public:
    bool useForScreenshot = true; // set in the scene
};

class ScreenShot : public engine::Behaviour {
    VQ_TYPE(ScreenShot, engine::Behaviour)

public:
    static ScreenShot* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Start() override { mGrabShot = false; }
    void LateUpdate() override;

    void TakeSnapshot();
    // Position and size in screen pixels, origin at the top left.
    void SaveSelectedArea(const engine::Vector2& position, const engine::Vector2& size, const std::string& postUrl,
                          bool highRes, int antiAliasing);

    // A handler list: Subscribe returns the id that Unsubscribe takes.
    class Event {
    public:
        int Subscribe(std::function<void()> handler);
        void Unsubscribe(int id);
        void Raise();
        size_t count() const { return mHandlers.size(); }

    private:
        std::vector<std::pair<int, std::function<void()>>> mHandlers;
        int mNext = 1;
    };
    Event OnSnapshotTaken;
    // Raised when a post fails, so a waiting window capture lets go.
    Event OnSnapshotFailed;

    int width = 3840;
    int height = 2160;
    std::shared_ptr<engine::Texture2D> mScreenShot;
    engine::Ref<engine::GameObject> mTester; // set in the scene
    bool RedirectToPrintPreview = false;     // set in the scene
    engine::Vector2 mSnapshotPosition;
    engine::Vector2 mSnapshotSize;
    int mAntiAliase = 0;
    bool mGrabShot = false;
    std::string mSSPostURL; // empty until a window capture sets it
    bool mHighRes = false;

private:
    void CreatePNG();
    engine::Routine DoSnapshot();
    engine::Routine ShowPngWindow(std::shared_ptr<engine::Texture2D> image);

    bool mWholeArea = false;
};

// Serves the window-capture command: the whole screen, posted to the
// command's address.
class CaptureScreenShot : public engine::Behaviour, public IWindowCapturer {
    VQ_TYPE(CaptureScreenShot, engine::Behaviour)

public:
    void Awake() override;
    void OnDestroy() override;
    void TreatWindowCaptureCommand(RequestWindowCaptureCommand& aCommand) override;
    void DoSnapshot();

    // What is kept of the command being served.
    RequestImageParameter mTreatedCommand;

private:
    int mTakenId = 0;
    int mFailedId = 0;
    void Unsubscribe();
};
