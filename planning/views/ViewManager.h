#pragma once
// Moves the planning camera between the views of the plan: named views given
// by marker objects, eight yaw and three pitch presets, the ground view, the
// spinning overview, the stored cab viewpoint and the origin. Each move is a
// short tween of the camera, during which the camera takes no input. The
// manager's object is the view rig; its child "Target" is what views look at.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GlobalSettings.h"
#include "core/IxoSingleton.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

class PerspectiveSwitcher;
class VoskCamera;

// A view marker: the view named associatedViewName looks along the marker's world rotation.
class ViewPosition : public engine::Behaviour {
    VQ_TYPE(ViewPosition, engine::Behaviour)

public:
    ViewPosition() : engine::Behaviour(false) {}
    ViewPosition(const ViewPosition& other) = default;

    std::string associatedViewName; // set in the scene
    static void Register(engine::TypeInfo& type);
};

class ViewManager : public IxoSingleton<ViewManager>, public IViewManager {
    VQ_TYPE(ViewManager, IxoSingleton<ViewManager>)

public:
    static constexpr std::array<float, 8> ANGLES{315.0f, 270.0f, 225.0f, 180.0f, 135.0f, 90.0f, 45.0f, 0.0f};
    static constexpr int HEIGHT_COUNT = 3;
    static constexpr const char* MOVE_TWEEN_NAME = "moveTweenCamera";
    static constexpr const char* ROTATE_TWEEN_NAME = "rotateTweenCamera";
    static constexpr const char* kTargetChild = "Target";
    static constexpr float kTweenSeconds = 0.5f;
    static constexpr float kGroundHeight = 2.0f;   // metres
    static constexpr float kGroundPitch = -14.41f; // degrees: the ground view looks slightly up
    static constexpr float kDefaultDistance = 73.0f;

    ViewManager() = default;
    ViewManager(const ViewManager& other) = default;

    void SetStartCamera(engine::Camera* camera) override;
    void Init() override;
    void Reset();
    void SetCameraAtViewPosition(const std::string& viewName);
    void SetCameraAtViewPosition(const std::string& viewName, std::function<void()> callback);
    void SetCabViewpoint();
    void NextAngle();
    void PreviousAngle();
    void NextHeight();
    void PreviousHeight();
    void SelectionChanged(engine::GameObject* newTarget, bool overwrite);
    void MoveToSelected(engine::GameObject* selection);
    void ChangeDimensionCamera(EDimensionModes mode);
    void OnCameraTweenComplete();

    bool CamMoving() const { return mCamMoving; }
    engine::Camera* currentCamera() const { return startCamera.get(); }
    void SetCurrentCamera(engine::Camera* camera);
    float GetRequiredDistance() const;
    static float GetHeightRotation(int index) { return 45.0f * static_cast<float>(index); }
    int GetClosestAngleInDirection(int direction, bool angles) const;
    int CurrentCamIndex() const { return mCurrentCamIndex; }
    int CurrentHeightIndex() const { return mCurrentHeightIndex; }
    engine::Transform* ViewTarget() const { return mViewTarget.get(); }
    engine::GameObject* Selection() const { return mSelection.get(); }
    engine::GameObject* CurrentTargetObject() const { return mCurrentTargetObject.get(); }

    engine::Ref<engine::Camera> startCamera;
    engine::Ref<engine::Camera> overlayCamera; // set in the scene
    engine::Ref<engine::GameObject> rotateCam;
    bool IsGround = false;
    bool IsUp = false;
    bool IsDown = false;
    bool IsCabView = false;

    static void Register(engine::TypeInfo& type);

private:
    struct Placement {
        engine::Vector3 position;
        engine::Vector3 eulerAngles;
    };
    // None (logged) when no marker carries that name.
    std::optional<Placement> MarkerPlacement(std::string_view markerName, float requiredDistance) const;
    void SwitchWhenNeeded(bool wantOrtho);
    void DoCameraTween(const engine::Vector3& position, const engine::Vector3& eulerAngles, bool zoomChange);
    void ChangeView(int index, bool angles);
    void EnableCameraLogic();
    void StopSpin();
    void StartSpin();
    engine::GameObject* CameraObject() const;
    std::vector<PerspectiveSwitcher*> Switchers() const;

    engine::Ref<engine::GameObject> mSelection;
    std::vector<engine::Ref<PerspectiveSwitcher>> mSwitchers;
    std::vector<engine::Ref<ViewPosition>> mPositions;
    engine::Ref<VoskCamera> mQuandorCamera, mCamLogic;
    int mCurrentCamIndex = -1;
    int mCurrentHeightIndex = -1;
    engine::Ref<engine::Transform> mViewTarget;
    std::function<void()> mCameraTweenEndCallback;
    engine::Ref<engine::GameObject> mCurrentTargetObject;
    bool mChangingView = false;
    bool mCamMoving = false;
    engine::Ref<engine::GameObject> mCabView, mGroundTarget, mMainCamera; // looked up, not used further
};
