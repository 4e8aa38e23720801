#pragma once
// The planning camera: orbits, pans and zooms around its target under mouse,
// wheel and arrow keys, frames an object when asked, and keeps still for the
// ground and cab views of the view manager. The projection itself belongs to
// the switchers; the camera eases their orthographic size.
#include <optional>
#include <vector>

#include "core/IUserModeAffected.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class PerspectiveSwitcher;

class VoskCamera : public engine::Behaviour, public IUserModeAffected {
    VQ_TYPE(VoskCamera, engine::Behaviour)

public:
    static constexpr const char* kTargetObject = "Cam Target";

    void OnEnable() override;
    void Start() override { Init(); }
    void LateUpdate() override;

    // Re-reads distance and angles from where the camera now is.
    void Init();
    void ResetTargetToOrigin();
    void BlockCameraMovement(bool block) { isInputLocked = block; }
    void FocusOnObject(engine::GameObject* object);
    // A zoom-button press: metres in perspective, a fifth of it on the orthographic size.
    void Zoom(float value);
    void AdjustOrthoSize();
    void OnTweenComplete() { mCanMove = true; }
    void OnUpdateDistance(float value) { desiredDistance = value; }
    static bool IsNotText(engine::GameObject* object);
    // Enabled exactly for modes below 6.
    void ChangeUserMode(EUserModes aMode) override;

    static float ClampAngle(float angle, float min, float max);

    float Distance() const { return currentDistance; }
    float CurrentDistance() const { return currentDistance; }
    float DesiredDistance() const { return desiredDistance; }
    float DesiredOrthoDistance() const { return desiredOrthoSize; }
    // Every switcher rebuilds its orthographic matrix with the size.
    void SetDesiredOrthoDistance(float size);
    float CurrentOrthoDistance();
    float MaxOrthoDistance() const { return maxOrthoSize; }
    bool CanMove() const { return mCanMove; }
    void SetCanMove(bool value) { mCanMove = value; }
    const engine::Vector3& Position() const { return position; }
    void SetPosition(const engine::Vector3& value) { position = value; }
    bool UpdateOrthoSize() const { return mUpdateOrthoSize; }
    PerspectiveSwitcher* Switcher() const;

    engine::Ref<engine::Transform> target;
    engine::Vector3 targetOffset;
    float distance = 5.0f;
    float maxDistance = 500.0f;
    float minDistance = 0.1f;
    float minOrthoSize = 1.0f;
    float maxOrthoSize = 75.0f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -90;
    int yMaxLimit = 90;
    int zoomRate = 100;
    float zoomDampening = 10.0f;
    float panSpeed = 5.0f;
    float zoomFactor = 20.0f;
    bool locked = false;
    bool isInputLocked = false;
    float desiredOrthoSize = 0.0f;
    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    engine::Quaternion currentRotation, desiredRotation, rotation;
    engine::Vector3 position;
    float zoomAtValue = 0.0f;

    static void Register(engine::TypeInfo& type);

private:
    void DoZooming(float scroll);
    void Place();
    std::vector<PerspectiveSwitcher*> AllSwitchers() const;

    engine::Ref<PerspectiveSwitcher> mSwitcher;
    std::vector<engine::Ref<PerspectiveSwitcher>> mAllSwitcher;
    bool mCanMove = false;
    bool mLastFrameOrbit = false;
    bool mUpdateOrthoSize = true;
    std::optional<int> mModeBeingApplied;
};
