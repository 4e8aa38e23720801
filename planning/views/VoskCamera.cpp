/*
 * Orbits the camera about a target with the mouse. LateUpdate turns the camera, lets DoZooming
 * ease the distance, works out a position behind the target along the view direction and hands it
 * to Place, where ViewManager's ground and cab flags can overrule it. Zoom input changes desired
 * values, which the current ones follow. Init reads the orbit state from the camera itself, so it
 * has to run after something else has moved the camera.
 */
#include "planning/views/VoskCamera.h"

#include <cmath>

#include "core/ExtensionMethods.h"
#include "core/GlobalSettings.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "planning/objects/CranePartLogic.h"
#include "planning/objects/TextObjectLogic.h"
#include "planning/views/PerspectiveSwitcher.h"
#include "planning/views/ViewManager.h"

VQ_DEFINE_TYPE(VoskCamera)

void VoskCamera::Register(engine::TypeInfo& type) {
    type.Method("Init", &VoskCamera::Init);
    type.Method("ResetTargetToOrigin", &VoskCamera::ResetTargetToOrigin);
    type.Method("BlockCameraMovement", &VoskCamera::BlockCameraMovement);
    type.Method("Zoom", &VoskCamera::Zoom);
    type.Method("AdjustOrthoSize", &VoskCamera::AdjustOrthoSize);
    // FocusOnObject names this method and the next as strings, so the names have to match.
    type.Method("OnTweenComplete", &VoskCamera::OnTweenComplete);
    type.Method("OnUpdateDistance", &VoskCamera::OnUpdateDistance);
    type.Field("maxDistance", &VoskCamera::maxDistance);
    type.Field("minDistance", &VoskCamera::minDistance);
    type.Field("minOrthoSize", &VoskCamera::minOrthoSize);
    type.Field("maxOrthoSize", &VoskCamera::maxOrthoSize);
    type.Field("xSpeed", &VoskCamera::xSpeed);
    type.Field("ySpeed", &VoskCamera::ySpeed);
    type.Field("yMinLimit", &VoskCamera::yMinLimit);
    type.Field("yMaxLimit", &VoskCamera::yMaxLimit);
    type.Field("zoomRate", &VoskCamera::zoomRate);
    type.Field("zoomDampening", &VoskCamera::zoomDampening);
    type.Field("panSpeed", &VoskCamera::panSpeed);
    type.Field("locked", &VoskCamera::locked);
}

void VoskCamera::OnEnable() {
    // A mode being applied counts before the handler stores it.
    const int mode = mModeBeingApplied.value_or(static_cast<int>(GlobalSettings::currentUserMode));
    if (mode < 0 || mode > 5) {
        SetEnabled(false);
        return;
    }
    mCanMove = true;
    Init();
}

// Switching the component on can run OnEnable while GlobalSettings still holds the former mode, so
// the new one is lent to it through mModeBeingApplied and withdrawn afterwards. Modes below 6
// enable the camera, in step with the range that OnEnable accepts.
void VoskCamera::ChangeUserMode(EUserModes aMode) {
    mModeBeingApplied = static_cast<int>(aMode);
    SetEnabled(static_cast<int>(aMode) < 6);
    mModeBeingApplied.reset();
}

void VoskCamera::Init() {
    if (!target) target = engine::GameObject::Create(kTargetObject)->transform();
    mSwitcher = gameObject()->GetComponent<PerspectiveSwitcher>();
    mAllSwitcher.clear();
    for (PerspectiveSwitcher* s : engine::FindObjectsOfType<PerspectiveSwitcher>()) mAllSwitcher.emplace_back(s);

    engine::Transform* cam = transform();
    distance = engine::Vector3::Distance(cam->position(), target->position());
    // Current and desired distance start out equal, so the camera does not drift towards an old
    // zoom after a view change.
    currentDistance = distance;
    desiredDistance = distance;
    if (mSwitcher) desiredOrthoSize = mSwitcher->orthographicSize;
    position = cam->position();
    rotation = currentRotation = desiredRotation = cam->rotation();
    // Starting values only; the first frame of a drag replaces both with Euler angles.
    xDeg = engine::Vector3::Angle(engine::Vector3::right, cam->right());
    yDeg = engine::Vector3::Angle(engine::Vector3::up, cam->up());
}

PerspectiveSwitcher* VoskCamera::Switcher() const { return mSwitcher.get(); }

void VoskCamera::ResetTargetToOrigin() {
    if (target) {
        target->SetPosition(engine::Vector3::zero);
        target->SetLocalEulerAngles(engine::Vector3::zero);
    }
    isInputLocked = false;
}

float VoskCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, min, max);
}

std::vector<PerspectiveSwitcher*> VoskCamera::AllSwitchers() const {
    std::vector<PerspectiveSwitcher*> out;
    for (const auto& s : mAllSwitcher)
        if (s) out.push_back(s.get());
    return out;
}

void VoskCamera::LateUpdate() {
    ViewManager* views = ViewManager::Instance();
    // A running view tween owns the camera; placing it here would overwrite the tween's position.
    if (isInputLocked || (views && views->CamMoving())) return;

    engine::Transform* cam = transform();
    const float dt = engine::Time::deltaTime();
    const float scroll = engine::Input::GetAxisRaw("Mouse ScrollWheel");
    const bool left = engine::Input::GetMouseButton(0);
    const bool right = engine::Input::GetMouseButton(1);

    // Scrolling with only the right button held is left to whatever else reads the wheel.
    if (left || scroll == 0.0f || !right) {
        // At the start of a drag the angles are read again from the camera, so it turns on from
        // where it is. A pitch read as 350 becomes -10 when yMaxLimit is lower; left at 350 it
        // would be clamped to yMaxLimit and the view would jump.
        if (left && !mLastFrameOrbit) {
            rotation = currentRotation = desiredRotation = cam->rotation();
            const engine::Vector3 angles = cam->eulerAngles();
            xDeg = angles.y;
            yDeg = angles.x > static_cast<float>(yMaxLimit) ? angles.x - 360.0f : angles.x;
        }
        if (mCanMove && target) {
            const float mouseX = engine::Input::GetAxis("Mouse X");
            const float mouseY = engine::Input::GetAxis("Mouse Y");
            if ((left && engine::Input::GetKey(engine::KeyCode::LeftControl)) || right) {
                // The target takes the camera's rotation so that its own right is the camera's
                // right. The minus signs make the scene follow the mouse.
                target->SetRotation(cam->rotation());
                target->Translate(engine::Vector3::right * (-mouseX * panSpeed));
                target->Translate(cam->up() * (-mouseY * panSpeed), engine::Space::World);
            } else if (left && engine::Input::GetKey(engine::KeyCode::LeftShift)) {
                // The step grows with the distance: from 40, with mouseY 1, dt 0.02 and zoomRate
                // 50, it is -5. DoZooming applies the limits in the same frame.
                desiredDistance += std::fabs(desiredDistance) * (mouseY * dt * static_cast<float>(zoomRate) * -0.125f);
            } else if (left) {
                xDeg += mouseX * xSpeed * 0.02f;
                yDeg -= mouseY * ySpeed * 0.02f;
                yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
                desiredRotation = engine::Quaternion::Euler(yDeg, xDeg, 0.0f);
                currentRotation = cam->rotation();
                // With dt 0.02 and zoomDampening 5, a tenth of the remaining turn is made in a
                // frame. Releasing the button ends the turn, since only this branch applies it.
                rotation = engine::Quaternion::Lerp(currentRotation, desiredRotation, dt * zoomDampening);
                cam->SetRotation(rotation);
            }
        }
        DoZooming(scroll);
    }

    if (target) position = target->position() - cam->forward() * currentDistance + targetOffset;
    Place();
    mLastFrameOrbit = left;
}

void VoskCamera::DoZooming(float scroll) {
    const float dt = engine::Time::deltaTime();
    const float ease = dt * zoomDampening;
    if (mCanMove) {
        float step = 0.0f;
        if (engine::Input::GetKey(engine::KeyCode::UpArrow) || scroll > 0.0f)
            step = 0.1f;
        else if (scroll < 0.0f || engine::Input::GetKey(engine::KeyCode::DownArrow))
            step = -0.1f;
        // The change is a share of the present value: dt 0.02 and zoomRate 50 give a rate of 0.1,
        // which takes 40 to 36. A value of 0 could never grow again, so the lower limits need to
        // be above 0.
        const float rate = step * dt * static_cast<float>(zoomRate);
        desiredOrthoSize -= rate * std::fabs(desiredOrthoSize);
        desiredOrthoSize = engine::Mathf::Clamp(desiredOrthoSize, minOrthoSize, maxOrthoSize);
        desiredDistance -= rate * std::fabs(desiredDistance);
        desiredDistance = engine::Mathf::Clamp(desiredDistance, minDistance, maxDistance);
        currentDistance = engine::Mathf::Lerp(currentDistance, desiredDistance, ease);
    } else if (!mSwitcher || !mSwitcher->IsOrtho() || desiredOrthoSize < maxOrthoSize) {
        currentDistance = engine::Mathf::Lerp(currentDistance, desiredDistance, ease);
    }
    if (!mSwitcher) return;
    const float size = engine::Mathf::Lerp(mSwitcher->orthographicSize, desiredOrthoSize, ease);
    for (PerspectiveSwitcher* s : AllSwitchers()) s->UpdateOrthographicMatrix(size);
}

void VoskCamera::Place() {
    ViewManager* views = ViewManager::Instance();
    engine::Transform* cam = transform();
    if (views && views->IsGround) {
        if (zoomAtValue == -25.0f) cam->SetPosition(cam->position() + engine::Vector3(2.0f, 2.0f, 2.0f));
        if (zoomAtValue == 25.0f) cam->SetPosition(cam->position() + engine::Vector3(-2.0f, 2.0f, -2.0f));
        if (zoomAtValue == -25.0f || zoomAtValue == 25.0f) zoomAtValue = 0.0f;
        // The height has to match ViewManager::kGroundHeight, or the camera would jump when the
        // ground view's tween ends.
        if (!views->IsUp && !views->IsDown) cam->SetPosition({position.x, 2.0f, position.z});
    } else if (views && views->IsCabView) {
        // The cab view keeps the cab position and only turns.
        if (zoomAtValue == -25.0f) cam->SetPosition(cam->position() + engine::Vector3(5.0f, 0.0f, 5.0f));
        if (zoomAtValue == 25.0f) cam->SetPosition(cam->position() + engine::Vector3(-5.0f, 0.0f, -5.0f));
        if (zoomAtValue == -25.0f || zoomAtValue == 25.0f) zoomAtValue = 0.0f;
    } else {
        cam->SetPosition(position);
    }
}

// Positive values move away: 25 adds 25 to the distance in perspective, or 5 to the size in
// orthographic mode. The raw value is kept for Place, which reacts only to exactly 25 or -25.
void VoskCamera::Zoom(float value) {
    zoomAtValue = value;
    if (mSwitcher && mSwitcher->IsOrtho())
        desiredOrthoSize = engine::Mathf::Clamp(desiredOrthoSize + value / 5.0f, minOrthoSize, maxOrthoSize);
    else
        desiredDistance = engine::Mathf::Clamp(desiredDistance + value, minDistance, maxDistance);
}

void VoskCamera::SetDesiredOrthoDistance(float size) {
    desiredOrthoSize = size;
    for (PerspectiveSwitcher* s : AllSwitchers()) s->UpdateOrthographicMatrix(size);
}

float VoskCamera::CurrentOrthoDistance() {
    if (!mSwitcher) mSwitcher = gameObject()->GetComponent<PerspectiveSwitcher>();
    return mSwitcher ? mSwitcher->orthographicSize : 0.0f;
}

// A size of 20 at a quarter of maxDistance becomes 5. The result replaces desiredOrthoSize, so
// each further call scales it again.
void VoskCamera::AdjustOrthoSize() { SetDesiredOrthoDistance(desiredOrthoSize * (currentDistance / maxDistance)); }

bool VoskCamera::IsNotText(engine::GameObject* object) { return !object || !object->GetComponent<TextObjectLogic>(); }

void VoskCamera::FocusOnObject(engine::GameObject* object) {
    if (!object) return;
    // The support lines would stretch the box; they are measured without.
    engine::Transform* lines = object->transform()->Find("LinesHolder");
    engine::Transform* linesParent = lines ? lines->parent() : nullptr;
    // Detached only for the measurement and put back below; a return between the two would leave
    // the lines without their parent.
    if (lines) lines->SetParent(nullptr, true);
    std::vector<ExtensionMethods::ComputeConditionDelegate> conditions;
    if (object->GetComponent<CranePartLogic>())
        conditions.emplace_back([](engine::GameObject* part) { return !part->GetComponent<CranePartLogic>(); });
    const engine::Bounds bounds =
        ExtensionMethods::ComputeBounds(object, ExtensionMethods::GetBoundsOffsetForObject(object), conditions);
    if (lines) lines->SetParent(linesParent, true);

    mCanMove = false;
    auto* text = object->GetComponent<TextObjectLogic>();
    // Text is sized by its character count: 10 characters give a distance of 31. The Crane tag
    // halves the result, so a size of 40 gives 62 instead of 124.
    const float size = text ? static_cast<float>(text->CharLength()) : ExtensionMethods::HighestValue(bounds.size());
    float wanted = 3.1f * std::fabs(size);
    if (object->tag == "Crane") wanted *= 0.5f;

    // The tween moves the target, not the camera, which follows it in LateUpdate.
    if (target) {
        engine::TweenArgs move;
        move.time = 1.0f;
        move.ease = engine::EaseType::EaseOutExpo;
        move.onComplete = "OnTweenComplete";
        move.onCompleteTarget = gameObject();
        engine::Tween::MoveTo(target->gameObject(), text ? object->transform()->position() : bounds.center,
                              std::move(move));
    }
    engine::TweenArgs zoom;
    zoom.time = 1.0f;
    zoom.ease = engine::EaseType::EaseOutExpo;
    zoom.onUpdate = "OnUpdateDistance";
    zoom.onUpdateTarget = gameObject();
    // The wanted distance is not limited here; DoZooming limits desiredDistance only while
    // mCanMove is true.
    engine::Tween::ValueTo(gameObject(), desiredDistance, wanted, std::move(zoom));
}
