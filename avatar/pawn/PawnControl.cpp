/*
 * Runs the pawn's frame. Update settles the feet on the ground, refreshes the trackers, then the
 * targets that follow them, and measures velocity last; FixedUpdate spends the requested movement
 * and LateUpdate closes the controllers' frame. The routines use the same path: WalkTo asks
 * MoveForward for speed in each frame and CalculateMovement applies it later. Ground,
 * gravitationalVelocity and velocity tie the steps together, since Jump needs the first, adds to
 * the second and starts from the third. Calibration shifts the trackers and leaves the pawn where
 * it stands.
 */
#include "avatar/pawn/PawnControl.h"

#include <cmath>

#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/pawn/PawnHand.h"
#include "avatar/pawn/PawnHead.h"
#include "avatar/tracking_data/Angle.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace Kardel::Pawn {

VQ_DEFINE_TYPE(PawnControl)

using engine::Quaternion;
using engine::Vector3;

void PawnControl::Register(engine::TypeInfo& type) {
    type.Field("showRealObjects", &PawnControl::showRealObjects);
    type.Field("physics", &PawnControl::physics);
    type.Field("useGravity", &PawnControl::useGravity);
    type.Field("stepOffset", &PawnControl::stepOffset);
    type.Field("calibrateAtStart", &PawnControl::calibrateAtStart);
    type.Field("dontDestroyOnLoad", &PawnControl::dontDestroyOnLoad);
    type.Field("forwardSpeed", &PawnControl::forwardSpeed);
    type.Field("backwardSpeed", &PawnControl::backwardSpeed);
    type.Field("sidewardSpeed", &PawnControl::sidewardSpeed);
    type.Field("rotationSpeed", &PawnControl::rotationSpeed);
    type.Method("MoveForward", &PawnControl::MoveForward);
    type.Method("MoveSideward", &PawnControl::MoveSideward);
    type.Method("Stop", &PawnControl::Stop);
    type.Method("Rotate", &PawnControl::Rotate);
    type.Method("Jump", &PawnControl::Jump);
    // Direct callers of Calibrate are not held to one run a frame; requests by this name are.
    type.Method("Calibrate", &PawnControl::CalibrateByName);
    type.Method("set_bodyPull", &PawnControl::set_bodyPull);
}

PawnControl::PawnControl() : engineTracker(TrackingFactories::NewEngineTracker()) {}

// Motion, ground contact, the tracker list and the cached tracking space are left out, so the copy
// starts at rest and builds its own list. Copying _trackers would make both pawns drive the same
// tracker.
PawnControl::PawnControl(const PawnControl& o)
    : Behaviour(o), showRealObjects(o.showRealObjects), physics(o.physics), useGravity(o.useGravity),
      stepOffset(o.stepOffset), bodyPull(o.bodyPull), proximitySpeed(o.proximitySpeed),
      proximitySpeedRate(o.proximitySpeedRate), startPosition(o.startPosition), avatarMatching(o.avatarMatching),
      calibrateAtStart(o.calibrateAtStart), dontDestroyOnLoad(o.dontDestroyOnLoad),
      characterController(o.characterController), engineTracker(TrackingFactories::NewEngineTracker()),
      forwardSpeed(o.forwardSpeed), backwardSpeed(o.backwardSpeed), sidewardSpeed(o.sidewardSpeed),
      maxAcceleration(o.maxAcceleration), rotationSpeed(o.rotationSpeed), isRemote(o.isRemote), nwId(o.nwId), id(o.id),
      _headTarget(o._headTarget), _leftHandTarget(o._leftHandTarget), _rightHandTarget(o._rightHandTarget),
      _networking(o._networking) {
    // The tracker is new, so its on/off setting has to be carried over by hand.
    engineTracker->enabled = o.engineTracker->enabled;
}

PawnControl::~PawnControl() = default;

// Covers the references the copy constructor takes over; until this has run they still point into
// the source's tree.
void PawnControl::RemapReferences(const engine::ObjectRemap& remap) {
    remap(characterController);
    remap(_headTarget);
    remap(_leftHandTarget);
    remap(_rightHandTarget);
    remap(_networking);
}

// Null both when no component is set and when the one set does not implement IPawnNetworking, so
// callers test the result.
IPawnNetworking* PawnControl::networking() const { return dynamic_cast<IPawnNetworking*>(_networking.get()); }
void PawnControl::SetNetworking(engine::Component* networkingComponent) { _networking = networkingComponent; }

// ---- targets, trackers and the tracking space ----

PawnHead* PawnControl::headTarget() const { return _headTarget.get(); }
PawnHand* PawnControl::leftHandTarget() const { return _leftHandTarget.get(); }
PawnHand* PawnControl::rightHandTarget() const { return _rightHandTarget.get(); }
void PawnControl::SetHeadTarget(PawnHead* head) { _headTarget = head; }
void PawnControl::SetLeftHandTarget(PawnHand* hand) { _leftHandTarget = hand; }
void PawnControl::SetRightHandTarget(PawnHand* hand) { _rightHandTarget = hand; }

// The child is matched by its exact name among direct children only; one that was renamed or
// nested deeper is not found, and a new one is made.
engine::Transform* PawnControl::realWorld() {
    if (_realWorld) return _realWorld.get();
    for (engine::Transform* child : transform()->children())
        if (child->gameObject()->name == "Real World") {
            _realWorld = child;
            return child;
        }
    engine::GameObject* go = engine::GameObject::Create("Real World");
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    _realWorld = go->transform();
    return _realWorld.get();
}

std::vector<std::shared_ptr<Tracker>>& PawnControl::trackers() {
    // InitTrackers is virtual, and an override must fill _trackers, because the optional is
    // dereferenced right after.
    if (!_trackers) InitTrackers();
    return *_trackers;
}

void PawnControl::DetermineNeckHeight() {
    // Without a head the neck is put at three quarters of the height: the 2.0 m default gives 1.5
    // m.
    _neckHeight = _headTarget ? _headTarget->transform()->localPosition().y : height() * 0.75f;
}

// A non-null result also proves that _headTarget is set, which SetTrackingHeightToAvatar relies
// on.
engine::Transform* PawnControl::CameraSensorTransform() const {
    if (!_headTarget || !_headTarget->engineCamera) return nullptr;
    return _headTarget->engineCamera->sensorTransform.get();
}

engine::Transform* PawnControl::TrackingCameraTransform() const {
    engine::Transform* camera = CameraSensorTransform();
    // Null here makes CalculateMovement leave the capsule's size alone and move it by the request
    // only.
    if (!camera || EngineTracker::xrDevice() == EngineTracker::XRDeviceType::None) return nullptr;
    return _headTarget->engineCamera->status() == Tracker::Status::Tracking ? camera : nullptr;
}

// ---- creation and frame steps ----

void PawnControl::Awake() {
    // Applied to the root, so the pawn's parents are kept along with it.
    if (dontDestroyOnLoad) engine::Object::DontDestroyOnLoad(transform()->root()->gameObject());
    characterController = GetCharacter();
    // The order matters: targets learn their pawn before their components are set up, the tracker
    // list exists before it is started, and the sensors start last.
    InitTargets();
    NewTargetComponents();
    DetermineNeckHeight();
    InitTrackers();
    StartTrackers();
    StartTargets();
    StartSensors();
}

void PawnControl::InitTargets() {
    if (_headTarget) _headTarget->SetPawn(this);
    if (_leftHandTarget) _leftHandTarget->SetPawn(this);
    if (_rightHandTarget) _rightHandTarget->SetPawn(this);
}

void PawnControl::NewTargetComponents() {
    if (_headTarget) _headTarget->InitComponent();
    if (_leftHandTarget) _leftHandTarget->InitComponent();
    if (_rightHandTarget) _rightHandTarget->InitComponent();
}

void PawnControl::StartTargets() {
    if (_headTarget) _headTarget->StartTarget();
    if (_leftHandTarget) _leftHandTarget->StartTarget();
    if (_rightHandTarget) _rightHandTarget->StartTarget();
}

void PawnControl::UpdateTargets() {
    if (_headTarget) _headTarget->UpdateTarget();
    if (_leftHandTarget) _leftHandTarget->UpdateTarget();
    if (_rightHandTarget) _rightHandTarget->UpdateTarget();
}

void PawnControl::StartSensors() {
    if (_headTarget) _headTarget->StartSensors();
    if (_leftHandTarget) _leftHandTarget->StartSensors();
    if (_rightHandTarget) _rightHandTarget->StartSensors();
}

// Replaces the whole list, so trackers added before Awake are dropped. The list shares ownership
// of engineTracker with the member.
void PawnControl::InitTrackers() { _trackers = std::vector<std::shared_ptr<Tracker>>{engineTracker}; }

void PawnControl::StartTrackers() {
    // Other kinds of tracker in the list are updated and calibrated but not started here.
    for (auto& tracker : trackers())
        if (auto* engineTracker = dynamic_cast<EngineTracker*>(tracker.get())) engineTracker->StartTracker(transform());
}

void PawnControl::UpdateTrackers() {
    for (auto& tracker : trackers()) tracker->UpdateTracker();
}

void PawnControl::Update() {
    // Uses the velocities left by the previous frame; CalculateVelocity at the end then sees
    // everything that moved the pawn since its last sample, ground and physics steps included.
    CheckGround();
    // Must come before the trackers and targets run, or input they write for this frame would be
    // wiped.
    Controllers::Clear();
    UpdateTrackers();
    UpdateTargets();
    UpdateCharacter();
    CalculateVelocity();
}

void PawnControl::FixedUpdate() { CalculateMovement(); }

void PawnControl::LateUpdate() { Controllers::EndFrame(); }

// ---- the body capsule ----

engine::CharacterController* PawnControl::GetCharacter() {
    // The stored capsule is kept only while it is enabled and active; otherwise the children are
    // searched, which may give null. Awake stores the result, while radius() just reads it.
    engine::CharacterController* cc = characterController.get();
    if (cc && cc->enabled() && cc->gameObject()->activeInHierarchy()) return cc;
    return gameObject()->GetComponentInChildren<engine::CharacterController>();
}

// Uses the capsule stored by Awake, then the head: a head at 1.5 m gives about 2.0 m.
float PawnControl::height() const {
    if (characterController) return characterController->height();
    // The decimal 1.333, not 4/3.
    if (_headTarget) return _headTarget->transform()->localPosition().y * 1.333f;
    return 2.0f;
}

float PawnControl::radius() {
    engine::CharacterController* cc = GetCharacter();
    return cc ? cc->radius() : 0.2f;
}

// Looks at most 1 m down from the pawn's position. Zero can mean contact or that nothing was hit.
float PawnControl::GetCharacterSoleThickness() {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform()->position(), Vector3::down, hit, 1.0f,
                                 engine::Physics::kDefaultRaycastLayers))
        return hit.distance;
    return 0.0f;
}

void PawnControl::UpdateCharacter() {
    // Repeated in each frame, so collision detection switched on elsewhere lasts only until the
    // next Update.
    if (characterController) characterController->SetDetectCollisions(false);
}

// ---- calibration ----

void PawnControl::CalibrateByName() {
    // The frame is noted before Calibrate runs, so a request by name made from within it is
    // dropped as well.
    if (calibratedByNameFrame_ == engine::Time::frameCount()) return;
    calibratedByNameFrame_ = engine::Time::frameCount();
    Calibrate();
}

void PawnControl::Calibrate() {
    engine::Debug::Log("Calibrate");
    // Trackers go first because the two adjustments below measure where the camera and head are
    // afterwards.
    for (auto& tracker : trackers()) tracker->Calibrate();
    if (startPosition == StartPosition::AvatarPosition) SetStartPosition();
    if (avatarMatching == MatchingType::SetHeightToCharacter) SetTrackingHeightToAvatar();
}

void PawnControl::SetStartPosition() {
    engine::Transform* camera = CameraSensorTransform();
    if (!camera) return;
    // Only the horizontal gap is closed. With the pawn at x 2.0 and the camera at x 2.5 the
    // trackers shift by -0.5; height is left to SetTrackingHeightToAvatar.
    Vector3 delta = transform()->position() - camera->position();
    AdjustTracking({delta.x, 0.0f, delta.z});
}

void PawnControl::SetTrackingHeightToAvatar() {
    if (!CameraSensorTransform()) return;
    // Without an XR device the head target's own position stands for the neck.
    Vector3 q = EngineTracker::xrDevice() == EngineTracker::XRDeviceType::None ? _headTarget->transform()->position()
                                                                               : _headTarget->neckPosition();
    // d is the measured neck height above the feet. A wanted 1.5 m and a measured 1.3 m raise the
    // tracking by 0.2 m.
    float d = q.y - transform()->position().y;
    AdjustTracking(Vector3::up * (neckHeight() - d));
}

void PawnControl::AdjustTracking(const Vector3& delta) {
    for (auto& tracker : trackers()) tracker->AdjustTracking(delta, Quaternion::identity);
}

// ---- movement requests ----

void PawnControl::MoveForward(float z) { inputMovement.z = z * (z > 0.0f ? forwardSpeed : backwardSpeed); }
void PawnControl::MoveSideward(float x) { inputMovement.x = x * sidewardSpeed; }
// Also drops the upward part a Jump has put into inputMovement, but not the part in
// gravitationalVelocity.
void PawnControl::Stop() { inputMovement = Vector3::zero; }

void PawnControl::Rotate(float angularSpeed) {
    // Turns at once instead of waiting for the physics step. The argument is a factor on
    // rotationSpeed: 1.0 at 60 degrees per second turns 1.2 degrees in 0.02 s.
    transform()->Rotate(Vector3::up, engine::Time::deltaTime() * rotationSpeed * angularSpeed, engine::Space::Self);
}

void PawnControl::Rotation(float yAngle) {
    // Sets an absolute heading and keeps the pitch and roll.
    Vector3 e = transform()->eulerAngles();
    transform()->SetRotation(Quaternion::Euler(e.x, yAngle, e.z));
}

void PawnControl::Jump(float takeoffVelocity) {
    if (!ground) return;
    // Starts from the measured vertical speed, so on a lift rising at 1 m/s a takeoff of 3 gives
    // 4.
    float v = velocity.y + takeoffVelocity;
    // An upward value here makes the next CheckGrounded let go of the ground, after which Fall
    // carries the jump on. The share in inputMovement lasts for a single physics step.
    gravitationalVelocity.y += v;
    inputMovement.y += v;
}

void PawnControl::CalculateMovement() {
    float dt = engine::Time::deltaTime();
    engine::CharacterController* cc = characterController.get();
    if (cc) {
        // The request is in the body's own axes, while Move is given a world direction.
        Vector3 v = cc->transform()->TransformDirection(inputMovement);
        if (engine::Transform* camera = _headTarget ? TrackingCameraTransform() : nullptr) {
            // Keep the capsule under a point one radius behind the eyes, as tall as the eyes allow.
            Vector3 p = camera->TransformPoint({0.0f, 0.0f, -cc->radius()}) + v * dt;
            Vector3 pawn = transform()->position();
            // Horizontal only, as both points share the pawn's height.
            Vector3 offset = Vector3{p.x, pawn.y, p.z} - pawn;
            // The eyes are taken to be at three quarters of the body: 1.5 m above the feet gives a
            // capsule of 2.0 m. Centring it at half that height keeps its bottom at the feet.
            float k = (p.y - pawn.y) / 0.75f;
            cc->SetHeight(k);
            cc->SetCenter({0.0f, k * 0.5f, 0.0f});
            cc->Move(offset + v * dt);
            // The tracking space goes back by offset alone. The capsule's catching up with the
            // head is thus taken out again, and the requested movement is not.
            if (engineTracker->trackerTransform)
                engineTracker->trackerTransform->Translate(-offset, engine::Space::World);
        } else {
            cc->Move(v * dt);
        }
    } else {
        // Without a capsule the transform is moved directly, so nothing stops it at walls.
        transform()->Translate(inputMovement * dt, engine::Space::Self);
    }
    inputMovement = Vector3::zero;
}

void PawnControl::CalculateMovement2() {
    engine::CharacterController* cc = characterController.get();
    engine::Transform* camera = CameraSensorTransform();
    if (cc && camera) {
        Vector3 p = camera->TransformPoint({0.0f, 0.0f, -radius()});
        Vector3 offset = p - cc->transform()->position();
        float h = (p.y - cc->transform()->position().y) * 4.0f / 3.0f;
        // A camera at or near the floor would shrink the capsule to nothing, so results up to 0.5
        // m keep the previous height.
        if (h > 0.5f) cc->SetHeight(h);
        cc->Move({offset.x, 0.0f, offset.z});
    } else {
        transform()->Translate(inputMovement * engine::Time::fixedDeltaTime(), engine::Space::Self);
    }
    inputMovement = Vector3::zero;
}

// ---- ground ----

void PawnControl::Fall() {
    float dt = engine::Time::deltaTime();
    // Speed is updated before position, so the pawn already drops in the first airborne frame:
    // with gravity at -9.81 and 0.02 s, by about 4 mm.
    gravitationalVelocity += engine::Physics::gravity() * dt;
    transform()->Translate(gravitationalVelocity * dt, engine::Space::Self);
}

void PawnControl::CheckGround() {
    // Must run first, since CheckGroundMovement compares the ground found here with the last one.
    CheckGrounded();
    CheckGroundMovement();
}

void PawnControl::CheckGrounded() {
    Vector3 normal;
    float d = GetDistanceToGroundAt(transform()->position(), stepOffset, ground, normal);
    // Ground 0.01 m or more above the feet counts as none; rising is never grounded.
    if (d < 0.01f && ground && gravitationalVelocity.y <= 0.0f) {
        // Clears the speed gathered while falling, or the next fall would start with it.
        gravitationalVelocity = Vector3::zero;
        // A d of -0.05 lowers the feet by 5 cm, so walking down a step within stepOffset does not
        // become a fall.
        transform()->Translate(Vector3::up * d, engine::Space::Self);
    } else {
        // Without ground Jump refuses and CheckGroundMovement forgets its last platform.
        ground = nullptr;
        if (useGravity) Fall();
    }
}

float PawnControl::GetDistanceToGroundAt(const Vector3& position, float maxDistance,
                                         engine::Ref<engine::Transform>& groundOut, Vector3& normal) {
    normal = Vector3::up;
    // The ray starts maxDistance above position and runs twice that length, so 0.3 covers 0.3 m up
    // and 0.3 m down. Triggers do not count as ground.
    auto hits =
        engine::Physics::RaycastAll(position + Vector3::up * maxDistance, Vector3::down, 2.0f * maxDistance,
                                    engine::Physics::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore);
    engine::Transform* own = characterController ? characterController->transform() : nullptr;
    const engine::RaycastHit* nearest = nullptr;
    for (const auto& hit : hits) {
        // The ray starts inside or near the pawn's own capsule, which would otherwise be taken for
        // the floor.
        if (own && hit.transform() == own) continue;
        // Of equally near hits the later one wins.
        if (!nearest || hit.distance <= nearest->distance) nearest = &hit;
    }
    if (!nearest) {
        groundOut = nullptr;
        return -maxDistance;
    }
    groundOut = nearest->transform();
    normal = nearest->normal;
    // Measured from the raised start: a hit at 0.35 with maxDistance 0.3 gives -0.05, ground 5 cm
    // below.
    return maxDistance - nearest->distance;
}

void PawnControl::CheckGroundMovement() {
    if (!ground) {
        lastGround = nullptr;
        lastGroundPosition = Vector3::zero;
        lastGroundAngle = 0.0f;
        return;
    }
    engine::Transform* g = ground.get();
    // On the first frame on a new ground there is no earlier pose to compare with, so it is only
    // recorded.
    if (g == lastGround.get()) {
        float dt = engine::Time::deltaTime();
        Vector3 h = g->position() - lastGroundPosition;
        // Vertical motion is left out because CheckGrounded has already put the feet on the
        // surface.
        h.y = 0.0f;
        float a = g->eulerAngles().y - lastGroundAngle;
        if (dt > 0.0f) {
            groundVelocity = h / dt;
            // 359 to 1 is a turn of +2, not -358; the turn applied below is the same either way.
            groundAngularVelocity = Humanoid::Tracking::Angle::Normalize(a) / dt;
        }
        // Ground within the pawn's own hierarchy shares its root and is not followed here.
        if (transform()->root() != g->root()) {
            // The shift comes before the turn because the turn is about the ground's new position.
            transform()->Translate(h, engine::Space::World);
            transform()->RotateAround(g->position(), Vector3::up, a);
        }
    }
    lastGround = g;
    lastGroundPosition = g->position();
    lastGroundAngle = g->eulerAngles().y;
}

void PawnControl::CalculateVelocity() {
    float now = engine::Time::time();
    // A sample without time passed is skipped.
    if (lastVelocityTime > 0.0f && now > lastVelocityTime)
        velocity = (transform()->position() - lastPosition) / (now - lastVelocityTime);
    // Stored even when no velocity was computed; the first call only sets the starting sample.
    lastVelocityTime = now;
    lastPosition = transform()->position();
}

// ---- routines ----

engine::Routine PawnControl::RotateTo(Quaternion targetRotation) {
    float angle = 0.0f;
    float maxAngle = 0.0f;
    do {
        maxAngle = rotationSpeed * engine::Time::deltaTime();
        transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), targetRotation, maxAngle));
        // Measured after the step, so the routine ends once no more than one step is left: at 60
        // degrees per second and 0.02 s, within 1.2 degrees.
        angle = Quaternion::Angle(transform()->rotation(), targetRotation);
        co_yield engine::WaitForEndOfFrame{};
    } while (angle > maxAngle);
}

engine::Routine PawnControl::LookAt(Vector3 targetPosition) {
    co_yield RotateTo(Quaternion::LookRotation(targetPosition - transform()->position()));
}

engine::Routine PawnControl::WalkTo(Vector3 targetPosition) {
    co_yield LookAt(targetPosition);
    // This first distance includes height; those in the loop are horizontal, so a target straight
    // above ends the walk after one pass.
    float d = Vector3::Distance(transform()->position(), targetPosition);
    do {
        // Very close to the target a small sideways error would swing the heading widely, so the
        // last 3 cm keep it.
        if (d > 0.03f) {
            transform()->LookAt(targetPosition);
            // Only the heading is kept, or a higher or lower target would tilt the pawn.
            transform()->SetRotation(Quaternion::Euler(0.0f, transform()->eulerAngles().y, 0.0f));
        }
        // Full speed beyond 0.5 m, then easing out: 0.25 m gives 1 - 0.5^3 = 0.875 and 0.05 m
        // gives about 0.27.
        MoveForward(d > 0.5f ? 1.0f : 1.0f - std::pow(1.0f - 2.0f * d, 3.0f));
        Vector3 h = targetPosition - transform()->position();
        h.y = 0.0f;
        // Measured before the physics step applies this request.
        d = h.magnitude();
        co_yield engine::WaitForEndOfFrame{};
    } while (d > 0.01f);
    Stop();
    // Closes the last centimetre and takes over the target's height, which the loop ignored.
    transform()->SetPosition(targetPosition);
}

engine::Routine PawnControl::WalkTo(Vector3 targetPosition, Quaternion targetRotation) {
    co_yield WalkTo(targetPosition);
    co_yield RotateTo(targetRotation);
}

} // namespace Kardel::Pawn
