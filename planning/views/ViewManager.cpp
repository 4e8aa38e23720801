/*
 * Turns a requested view into a camera position and rotation and tweens the start camera there.
 * Named views take their direction from a marker through MarkerPlacement, while angle and height
 * steps go from GetClosestAngleInDirection to ChangeView; both end in DoCameraTween.
 * OnCameraTweenComplete then clears mCamMoving and lets VoskCamera read its orbit state anew. The
 * cab view bypasses this path and sets the camera at once. SetStartCamera has to come before Init,
 * which collects the camera's components and the markers.
 */
#include "planning/views/ViewManager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/ExtensionMethods.h"
#include "core/UnitConversion.h"
#include "engine/anim/Tween.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/views/PerspectiveSwitcher.h"
#include "planning/views/RotateCamAround.h"
#include "planning/views/VoskCamera.h"

VQ_DEFINE_TYPE(ViewPosition)
VQ_DEFINE_TYPE(ViewManager)

namespace {
constexpr const char* kCabCoordinates = "CabCoordinates";

bool Contains2D(std::string_view name) { return name.find("2D") != std::string_view::npos; }

// Non-negative floating modulo.
float Wrap360(float value) {
    float m = std::fmod(value, 360.0f);
    return m < 0.0f ? m + 360.0f : m;
}

// Six numbers joined by commas, no blanks: the cab-viewpoint command's form.
std::optional<std::array<float, 6>> ReadCabCoordinates(std::string_view text) {
    std::array<float, 6> values{};
    size_t start = 0;
    // Five pieces end at a comma and the last runs to the end of the text, so a seventh number
    // stays inside the last piece and fails the test below.
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t end = i + 1 < values.size() ? text.find(',', start) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view piece = text.substr(start, end - start);
        const char* first = piece.data();
        const char* last = piece.data() + piece.size();
        auto [ptr, ec] = std::from_chars(first, last, values[i]);
        // from_chars takes neither leading blanks nor a plus sign, and ptr != last turns away
        // trailing characters such as "12ft". It does accept "inf" and "nan", hence the isfinite
        // test.
        if (piece.empty() || ec != std::errc() || ptr != last || !std::isfinite(values[i])) return std::nullopt;
        start = end + 1;
    }
    return values;
}
} // namespace

void ViewPosition::Register(engine::TypeInfo& type) {
    type.Field("associatedViewName", &ViewPosition::associatedViewName);
}

void ViewManager::Register(engine::TypeInfo& type) {
    type.Method("Init", &ViewManager::Init);
    type.Method("Reset", &ViewManager::Reset);
    type.Method("SetCabViewpoint", &ViewManager::SetCabViewpoint);
    type.Method("NextAngle", &ViewManager::NextAngle);
    type.Method("PreviousAngle", &ViewManager::PreviousAngle);
    type.Method("NextHeight", &ViewManager::NextHeight);
    type.Method("PreviousHeight", &ViewManager::PreviousHeight);
    // DoCameraTween names this method as a string in turn.onComplete, so the two have to match, or
    // mCamMoving would stay set and block the step methods.
    type.Method("OnCameraTweenComplete", &ViewManager::OnCameraTweenComplete);
    type.Method("SetCameraAtViewPosition",
                static_cast<void (ViewManager::*)(const std::string&)>(&ViewManager::SetCameraAtViewPosition));
}

// Only the reference changes; mSwitchers and mCamLogic still belong to the former camera until
// Init runs again.
void ViewManager::SetStartCamera(engine::Camera* camera) { startCamera = camera; }
void ViewManager::SetCurrentCamera(engine::Camera* camera) { startCamera = camera; }

engine::GameObject* ViewManager::CameraObject() const { return startCamera ? startCamera->gameObject() : nullptr; }

std::vector<PerspectiveSwitcher*> ViewManager::Switchers() const {
    std::vector<PerspectiveSwitcher*> out;
    for (const auto& s : mSwitchers)
        if (s) out.push_back(s.get());
    return out;
}

// Can be run again, since both lists are cleared before they are filled. Markers are gathered only
// here, so one added later is unknown to MarkerPlacement until the next Init.
void ViewManager::Init() {
    mSwitchers.clear();
    mCamLogic = nullptr;
    if (engine::GameObject* cam = CameraObject()) {
        for (PerspectiveSwitcher* s : cam->GetComponentsInChildren<PerspectiveSwitcher>(true))
            mSwitchers.emplace_back(s);
        mCamLogic = cam->GetComponent<VoskCamera>();
    } else {
        engine::Debug::LogWarning("ViewManager: no start camera; the views have no camera to move.");
    }
    engine::GameObject* target = ExtensionMethods::GetChildByName(gameObject(), kTargetChild);
    mViewTarget = target ? target->transform() : nullptr;
    if (!target) engine::Debug::LogWarning("ViewManager: the view rig has no child \"Target\"; views look at the rig.");
    mCabView = engine::GameObject::FindWithTag("CabView");
    mGroundTarget = engine::GameObject::FindWithTag("GroundTarget");
    mMainCamera = engine::GameObject::FindWithTag("MainCamera");

    mCurrentCamIndex = 6;
    if (engine::GameObject* cam = CameraObject()) {
        cam->SetActive(true);
        mQuandorCamera = cam->GetComponent<VoskCamera>();
    }
    mPositions.clear();
    for (ViewPosition* p : engine::FindObjectsOfType<ViewPosition>()) mPositions.emplace_back(p);
    Reset();
}

// Undoes what MoveToSelected did to the rig. The Target child moves with its parent, so this also
// shifts the point that views look at.
void ViewManager::Reset() {
    transform()->SetPosition({0.0f, 4.0f, 0.0f});
    transform()->SetLocalScale({10.0f, 10.0f, 10.0f});
}

float ViewManager::GetRequiredDistance() const {
    Jobsite* jobsite = Jobsite::Instance();
    if (!jobsite) return kDefaultDistance;
    const engine::Bounds bounds = ExtensionMethods::ComputeBounds(jobsite->gameObject());
    const float required = 2.5f * ExtensionMethods::HighestValue(bounds.size());
    // A HighestValue of 40 gives a distance of 100. A size of 0 would put the camera on its
    // target, so the default steps in.
    return required > 0.0f ? required : kDefaultDistance;
}

std::optional<ViewManager::Placement> ViewManager::MarkerPlacement(std::string_view markerName,
                                                                   float requiredDistance) const {
    // The first marker with the name wins. Only its rotation counts, not its position: the camera
    // is set back from the view target, against the marker's forward direction.
    for (const auto& marker : mPositions) {
        if (!marker || marker->associatedViewName != markerName) continue;
        const engine::Quaternion rotation = marker->transform()->rotation();
        const engine::Vector3 target = mViewTarget ? mViewTarget->position() : transform()->position();
        return Placement{target - (rotation * engine::Vector3::forward) * requiredDistance,
                         marker->transform()->eulerAngles()};
    }
    engine::Debug::LogWarning("ViewManager: no view marker named \"" + std::string(markerName) +
                              "\"; the camera stays where it was.");
    return std::nullopt;
}

void ViewManager::SwitchWhenNeeded(bool wantOrtho) {
    const std::vector<PerspectiveSwitcher*> switchers = Switchers();
    // The first switcher speaks for all of them, so they are expected to share one mode.
    if (switchers.empty() || switchers.front()->IsOrtho() == wantOrtho) return;
    for (PerspectiveSwitcher* s : switchers) s->StartSwitch();
}

void ViewManager::EnableCameraLogic() {
    if (mCamLogic) mCamLogic->SetEnabled(true);
}

// Has to run before StartSpin, which uses the rotateCam found here without looking it up. A spin
// that is already off keeps its rotation.
void ViewManager::StopSpin() {
    rotateCam = engine::GameObject::FindWithTag("RotateCam");
    if (!rotateCam) return;
    auto* spin = rotateCam->GetComponent<RotateCamAround>();
    if (spin && spin->enabled()) {
        spin->SetEnabled(false);
        rotateCam->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 0.0f));
    }
}

void ViewManager::StartSpin() {
    if (!rotateCam) return;
    if (auto* spin = rotateCam->GetComponent<RotateCamAround>()) spin->SetEnabled(true);
}

void ViewManager::SetCameraAtViewPosition(const std::string& viewName) {
    EnableCameraLogic();
    const bool wantOrtho = Contains2D(viewName);
    // "2D", one more character, then the marker's name.
    const std::string name = wantOrtho ? (viewName.size() > 3 ? viewName.substr(3) : std::string()) : viewName;
    // Comes before any placement, because MarkerPlacement measures from the Target child, which
    // moves with the rig.
    Reset();
    EnableCameraLogic();
    StopSpin();

    // Ends without a tween or a change of projection; only the orbit target is reset.
    if (name == "Origin") {
        if (mCamLogic) mCamLogic->ResetTargetToOrigin();
        return;
    }
    if (name == "Cab") {
        IsGround = false;
        // Has to be set before the call, because SetCabViewpoint returns at once when it is false.
        IsCabView = true;
        SetCabViewpoint();
        SwitchWhenNeeded(wantOrtho);
    } else if (name == "Spin") {
        IsGround = false;
        IsCabView = false;
        if (auto placement = MarkerPlacement(name, GetRequiredDistance())) {
            SwitchWhenNeeded(wantOrtho);
            DoCameraTween(placement->position, placement->eulerAngles, true);
            StartSpin();
        }
    } else if (name == "Ground") {
        IsGround = true;
        // While IsUp and IsDown are both false, VoskCamera::Place holds the camera at height 2;
        // NextHeight or PreviousHeight sets one of them and so frees it.
        IsUp = IsDown = IsCabView = false;
        if (auto placement = MarkerPlacement(name, GetRequiredDistance())) {
            placement->position.y = kGroundHeight;
            SwitchWhenNeeded(wantOrtho);
            DoCameraTween(placement->position, placement->eulerAngles, true);
        }
    } else {
        IsGround = false;
        IsCabView = false;
        if (auto placement = MarkerPlacement(name, GetRequiredDistance())) {
            SwitchWhenNeeded(wantOrtho);
            DoCameraTween(placement->position, placement->eulerAngles, true);
        }
    }
    EnableCameraLogic();
}

// Unlike the form without a callback, this one neither resets the rig nor stops a spin, so the
// view is taken around the rig's present place. The callback is stored only once a marker is found
// and runs when the turn tween ends; "Cab" does not use it.
void ViewManager::SetCameraAtViewPosition(const std::string& viewName, std::function<void()> callback) {
    const bool wantOrtho = Contains2D(viewName);
    const std::string name = wantOrtho ? (viewName.size() > 3 ? viewName.substr(3) : std::string()) : viewName;
    if (wantOrtho) IsCabView = false;
    const float required = GetRequiredDistance();
    std::optional<Placement> placement;
    if (name != "Cab") placement = MarkerPlacement(name, required);

    if (name == "Cab") {
        IsGround = false;
        IsCabView = true;
        SetCabViewpoint();
        return;
    }
    if (name == "Ground") {
        IsGround = true;
        if (placement) placement->position.y = kGroundHeight;
    } else {
        IsGround = false;
    }
    if (!placement) return;
    SwitchWhenNeeded(wantOrtho);
    mCameraTweenEndCallback = std::move(callback);
    DoCameraTween(placement->position, placement->eulerAngles, true);
    EnableCameraLogic();
}

// The position counts only for a direct move: when nothing is selected, when zoomChange is false,
// as from ChangeView, or in EditJobsite mode. Otherwise MoveToSelected frames the selection and
// only the rotation is taken from the arguments.
void ViewManager::DoCameraTween(const engine::Vector3& position, const engine::Vector3& eulerAngles, bool zoomChange) {
    engine::GameObject* cam = CameraObject();
    if (!cam) {
        engine::Debug::LogWarning("ViewManager: no start camera; the view is not shown.");
        return;
    }
    // Both tweens are stopped by name first, or an earlier view would go on pulling the camera
    // while the new one starts.
    engine::Tween::Stop(cam, MOVE_TWEEN_NAME);
    engine::Tween::Stop(cam, ROTATE_TWEEN_NAME);
    // A locked camera keeps framing what it framed when it was locked.
    if (!mCamLogic || !mCamLogic->locked) mSelection = mCurrentTargetObject.get();

    if (!mSelection || !zoomChange || GlobalSettings::currentUserMode == EUserModes::EditJobsite) {
        engine::TweenArgs move;
        move.name = MOVE_TWEEN_NAME;
        move.time = kTweenSeconds;
        engine::Tween::MoveTo(cam, position, std::move(move));
        mCamMoving = true;
    } else {
        // mCamMoving is not set here: FocusOnObject moves the orbit target, and the camera follows
        // it only through VoskCamera::LateUpdate, which returns early while the flag is set.
        MoveToSelected(mSelection.get());
    }
    engine::TweenArgs turn;
    turn.name = ROTATE_TWEEN_NAME;
    turn.time = kTweenSeconds;
    // Only the turn reports completion, since it runs in both cases. The move takes the same
    // kTweenSeconds; a longer one would still be under way when VoskCamera::Init measures the
    // distance.
    turn.onComplete = "OnCameraTweenComplete";
    turn.onCompleteTarget = gameObject();
    engine::Tween::RotateTo(cam, eulerAngles, std::move(turn));
}

void ViewManager::OnCameraTweenComplete() {
    mCamMoving = false;
    if (mCamLogic) {
        // A preset step was computed around the view target, so the orbit target goes there even
        // with an object selected. This has to precede Init, which measures the distance to the
        // orbit target; in the other order the camera would jump at the next LateUpdate.
        if ((!mCurrentTargetObject || mChangingView) && mCamLogic->target && mViewTarget)
            mCamLogic->target->SetPosition(mViewTarget->position());
        mCamLogic->Init();
    }
    mChangingView = false;
    if (mCameraTweenEndCallback) {
        // Moved out and cleared before the call, so that a callback which opens another view can
        // store its own without losing it.
        std::function<void()> callback = std::move(mCameraTweenEndCallback);
        mCameraTweenEndCallback = nullptr;
        callback();
    }
}

void ViewManager::NextAngle() {
    // Halfway through a move the rotation lies between presets, so a step would start from a
    // passing angle.
    if (mCamMoving) return;
    ChangeView(GetClosestAngleInDirection(1, true), true);
}

void ViewManager::PreviousAngle() {
    if (mCamMoving) return;
    ChangeView(GetClosestAngleInDirection(-1, true), true);
}

void ViewManager::NextHeight() {
    if (mCamMoving) return;
    if (IsGround) {
        IsUp = true;
        IsDown = false;
    }
    ChangeView(GetClosestAngleInDirection(1, false), false);
}

void ViewManager::PreviousHeight() {
    if (mCamMoving) return;
    if (IsGround) {
        IsUp = false;
        IsDown = true;
    }
    ChangeView(GetClosestAngleInDirection(-1, false), false);
}

// Finds the preset nearest to the camera's rotation, then steps past it if the camera is already
// there or beyond. ANGLES runs downwards, so direction 1 lowers the yaw: at 90 the nearest index
// is 5 with difference 0 and the result is 6, or 45 degrees; at 100 the difference is -10, so 5
// itself is returned. The result can be -1 or one past the end; ChangeView brings it into range.
int ViewManager::GetClosestAngleInDirection(int direction, bool angles) const {
    engine::GameObject* cam = CameraObject();
    const engine::Vector3 euler = cam ? cam->transform()->localEulerAngles() : engine::Vector3::zero;
    const float current = angles ? euler.y : euler.x;
    const int count = angles ? static_cast<int>(ANGLES.size()) : HEIGHT_COUNT;
    int kept = 0;
    float keptDifference = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const float m = Wrap360(angles ? ANGLES[i] : GetHeightRotation(i));
        if (!angles && ((direction > 0 && m < current) || (direction < 0 && m > current))) continue;
        // Not wrapped around 360: 350 is closest to 315, not to 0.
        const float difference = m - current;
        if (std::fabs(difference) < std::fabs(keptDifference)) {
            kept = i;
            keptDifference = difference;
        }
    }
    if (direction < 0) return keptDifference <= 1.0f ? kept - 1 : kept;
    return keptDifference >= -1.0f ? kept + 1 : kept;
}

void ViewManager::ChangeView(int index, bool angles) {
    engine::GameObject* cam = CameraObject();
    if (!cam) return;
    mChangingView = true;
    const engine::Vector3 euler = cam->transform()->localEulerAngles();
    float pitch = euler.x;
    float yaw = euler.y;
    if (angles) {
        const int count = static_cast<int>(ANGLES.size());
        // Yaw wraps round, and count is added because % keeps a negative sign: -1 becomes 7, a yaw
        // of 0, and 8 becomes 0, a yaw of 315. Heights are clamped instead, so 3 becomes 2, or 90
        // degrees.
        mCurrentCamIndex = ((index % count) + count) % count;
        yaw = ANGLES[mCurrentCamIndex];
    } else {
        mCurrentHeightIndex = std::clamp(index, 0, HEIGHT_COUNT - 1);
        pitch = GetHeightRotation(mCurrentHeightIndex);
    }
    engine::Vector3 rotation(pitch, yaw, 0.0f);
    const engine::Vector3 target = mViewTarget ? mViewTarget->position() : transform()->position();
    const float distance = mCamLogic ? mCamLogic->Distance() : GetRequiredDistance();
    engine::Vector3 position = target - (engine::Quaternion::Euler(rotation) * engine::Vector3::forward) * distance;
    if (IsGround && angles) position.y = kGroundHeight;
    // In the ground view a step down to index 0 returns to the ground pose: height 2 and a pitch
    // of -14.41 in place of 0, with the yaw kept.
    if (IsGround && !angles && !IsUp && mCurrentHeightIndex == 0 && IsDown) {
        rotation = engine::Vector3(kGroundPitch, euler.y, 0.0f);
        position.y = kGroundHeight;
    }
    DoCameraTween(position, rotation, false);
}

// Sets the camera without a tween. The first three numbers are the position and the last three the
// Euler angles; missing or malformed text leaves the camera and its projection as they are.
void ViewManager::SetCabViewpoint() {
    if (!IsCabView) return;
    IsGround = false;
    if (!engine::PlayerPrefs::HasKey(kCabCoordinates)) {
        engine::Debug::LogWarning("ViewManager: no cab viewpoint is stored (\"CabCoordinates\"); the camera stays "
                                  "where it was.");
        return;
    }
    const std::string text = engine::PlayerPrefs::GetString(kCabCoordinates);
    const std::optional<std::array<float, 6>> cab = ReadCabCoordinates(text);
    if (!cab) {
        engine::Debug::LogWarning("ViewManager: \"CabCoordinates\" \"" + text +
                                  "\" is not six numbers; the camera stays where it was.");
        return;
    }
    if (engine::GameObject* cam = CameraObject()) {
        // Feet to metres; the stored z is used as it is.
        const engine::Vector3 position((*cab)[0] / UnitConversion::FeetPerMeter,
                                       (*cab)[1] / UnitConversion::FeetPerMeter,
                                       (*cab)[2] / UnitConversion::FeetPerMeter);
        cam->transform()->SetPositionAndRotation(position, engine::Quaternion::Euler((*cab)[3], (*cab)[4], (*cab)[5]));
    }
    const std::vector<PerspectiveSwitcher*> switchers = Switchers();
    if (!switchers.empty() && switchers.front()->IsOrtho())
        for (PerspectiveSwitcher* s : switchers) s->StartSwitch();
    EnableCameraLogic();
}

// A repeated target is ignored unless overwrite asks for a new framing. Null is stored too, but
// FocusOnObject returns at once for it, so no framing follows.
void ViewManager::SelectionChanged(engine::GameObject* newTarget, bool overwrite) {
    if (mCamLogic && mCamLogic->locked) return;
    if (newTarget == mCurrentTargetObject.get() && !overwrite) return;
    mCurrentTargetObject = newTarget;
    engine::GameObject* main = engine::GameObject::Find("MainCamera");
    if (VoskCamera* camera = main ? main->GetComponent<VoskCamera>() : nullptr) {
        camera->BlockCameraMovement(false);
        camera->FocusOnObject(newTarget);
    }
}

// The rig takes the box's centre and size, which carries the Target child along, so later preset
// steps go round the selection until Reset puts the rig back.
void ViewManager::MoveToSelected(engine::GameObject* selection) {
    engine::Bounds bounds;
    if (selection)
        bounds = ExtensionMethods::ComputeBounds(selection, ExtensionMethods::GetBoundsOffsetForObject(selection));
    transform()->SetPosition(bounds.center);
    transform()->SetLocalScale(bounds.size());
    engine::GameObject* cam = CameraObject();
    if (VoskCamera* camera = cam ? cam->GetComponent<VoskCamera>() : nullptr) camera->FocusOnObject(selection);
}

void ViewManager::ChangeDimensionCamera(EDimensionModes mode) {
    if (!overlayCamera) return;
    // Clearing nothing keeps the depth already drawn, so dimensions behind objects are hidden;
    // clearing the depth lets them show over what was drawn before.
    overlayCamera->clearFlags =
        mode == EDimensionModes::Obscurable ? engine::CameraClearFlags::Nothing : engine::CameraClearFlags::Depth;
}
