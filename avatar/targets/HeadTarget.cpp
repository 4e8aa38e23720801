/*
 * Sets up and runs the head and neck target: it ties the target to its humanoid, measures where
 * the eyes sit, feeds the target from sensors and works out bone frames for neck and head.
 * DetermineTarget makes the link to the humanoid that much of the rest reads. InitSensors, called
 * by StartTarget, must fill the sensor list before StartSensors and the update methods loop over
 * it. In each update, UpdateTarget lets the sensors write the target and then reports to the event
 * handlers, while UpdateMovements passes the result on to the body pose.
 */
#include "avatar/targets/HeadTarget.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/EngineVRDevice.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HeadTarget)

namespace {
// The body's forward as the hips carry it, else the root's.
engine::Vector3 BodyForward(HeadTarget* t) {
    HumanoidControl* h = t->humanoid.get();
    HipsTarget* hips = h ? h->hipsTarget.get() : nullptr;
    if (hips && hips->hips.bone->transform) return hips->hips.bone->targetRotation() * engine::Vector3::forward;
    return h ? h->transform()->forward() : engine::Vector3::forward;
}
// LookRotation first puts z on dir and y on -forward; the quarter turn about x then brings y onto
// dir and z onto forward. Giving dir as the first argument keeps it exact, and forward is the one
// bent to be perpendicular. With dir straight up and forward along world z the result is the
// identity.
engine::Quaternion Frame(const engine::Vector3& dir, const engine::Vector3& forward) {
    return engine::Quaternion::LookRotation(dir, -forward) *
           engine::Quaternion::AngleAxis(90.0f, engine::Vector3::right);
}
} // namespace

// Aims from the neck bone to the head bone, or along world up when either is missing. Without a
// humanoid it returns the identity and leaves baseRotation alone.
engine::Quaternion HeadTarget::TargetedNeckBone::DetermineRotation() {
    if (!headTarget || !headTarget->humanoid) return engine::Quaternion::identity;
    engine::Vector3 dir = engine::Vector3::up;
    if (headTarget->head.bone->transform && bone->transform)
        dir = headTarget->head.bone->transform->position() - bone->transform->position();
    engine::Quaternion frame = Frame(dir, BodyForward(headTarget));
    // Stored relative to the root, so it does not depend on where the avatar faces: a root and a
    // frame that are both yawed by 90 degrees give the identity.
    bone->baseRotation = engine::Quaternion::Inverse(headTarget->humanoid->transform()->rotation()) * frame;
    return frame;
}

engine::Quaternion HeadTarget::TargetedHeadBone::DetermineRotation() {
    if (!headTarget || !headTarget->humanoid) return engine::Quaternion::identity;
    return Frame(engine::Vector3::up, BodyForward(headTarget));
}

HeadTarget::HeadTarget()
    : engine(TrackingFactories::NewEngineVRHead()), headAnimator(TrackingFactories::NewHeadAnimator()),
      oculus(TrackingFactories::NewOculusHead()), headPredictor(TrackingFactories::NewHeadPredictor()) {
    trackingEvent.id = 1;
    trackingEvent.label = "Tracking Event";
    trackingEvent.tooltip = "Call functions using the HMD tracking status\nParameter: HMD tracking";
    trackingEvent.eventTypeLabels = {"Never",          "On Tracking Start",  "On Tracking Stop",
                                     "While Tracking", "While not Tracking", "On Tracking Changes",
                                     "Always"};
    trackingEvent.fromEventLabel = "tracking";
    audioEvent.id = 2;
    audioEvent.label = "Audio Event";
    audioEvent.tooltip = "Call functions based on the microphone audio level\nParameter: the audio level";
    audioEvent.eventTypeLabels = {
        "Never", "On Loud Start", "On Silence Start", "While Noisy", "While Silent", "On Level Changes", "Always"};
    audioEvent.fromEventLabel = "audioEnergy";
    insideColliderEvent.id = 5;
    insideColliderEvent.label = "In Collider Event";
    insideColliderEvent.tooltip =
        "Call functions using the head being inside Colliders\nParameter: isInsideCollider state";
    insideColliderEvent.eventTypeLabels = {"Never",
                                           "When Head Enters Collider",
                                           "When Head Exits Collider",
                                           "While Head is inside Collider",
                                           "While Head outside Collider",
                                           "When Enters/Exists Collider",
                                           "Always"};
    insideColliderEvent.fromEventLabel = "Inside Collider";
    // DetermineRotation reaches the humanoid and the other bone through these back pointers and
    // gives the identity while they are null.
    neck.headTarget = this;
    head.headTarget = this;
    // The head is the end of this chain and gets no next bone, so its length is a fixed value.
    head.bone->length = 0.1f;
    neck.name = "Neck";
    neck.boneId = Bone::Neck;
    neck.nextBone = &head;
    head.name = "Head";
    head.boneId = Bone::Head;
    head.parent = &neck;
}

void HeadTarget::DetermineTarget(HumanoidControl* humanoid) {
    if (!humanoid || humanoid->headTarget) return;
    engine::Transform* bone =
        humanoid->targetsRig ? humanoid->targetsRig->GetBoneTransform(engine::HumanBodyBones::Head) : nullptr;
    if (!bone) {
        engine::Debug::LogError("Could not find head bone in targets rig");
        return;
    }
    // Looking for an existing component first keeps a second HeadTarget off the same bone.
    auto* target = bone->gameObject()->GetComponent<HeadTarget>();
    if (!target) target = bone->gameObject()->AddComponent<HeadTarget>();
    // A target left in place by another avatar's rig would drive that avatar.
    if (target->humanoid.get() != humanoid) target->humanoid = humanoid;
    humanoid->headTarget = target;
}

engine::Transform* HeadTarget::GetDefaultTarget(HumanoidControl* h) {
    engine::TransformLink t;
    if (h && h->targetsRig) GetDefaultBone(h->targetsRig.get(), t, Bone::Head);
    return t.get();
}

void HeadTarget::RetrieveBones() { RetrieveChain({&neck, &head}); }

void HeadTarget::InitAvatar() {
    InitChain({&neck, &head});
    // The eye offsets read the neck bone and the head target, so they are measured after the chain
    // is set up.
    neck2eyes = GetNeckEyeDelta();
    head2eyes = GetHeadEyeDelta();
}

HeadTarget::~HeadTarget() = default;

void HeadTarget::InitSensors() {
    // A tracker the sensor already has is kept. Otherwise this object owns the new one and the
    // sensor holds a plain pointer to it.
    if (engine && !engine->tracker) {
        engineTracker_ = std::make_unique<HumanoidTracker>();
        engine->tracker = engineTracker_.get();
    }
    // The empty test keeps a repeated call from listing a sensor twice. The list holds plain
    // pointers; the unique_ptr members own the sensors.
    if (sensors.empty()) sensors = {headPredictor.get(), oculus.get(), engine.get(), headAnimator.get()};
}

void HeadTarget::StartSensors() {
    headAnimator->Start(humanoid.get(), transform());
    for (HeadSensor* s : sensors) s->Start(humanoid.get(), transform());
    // Only when the interaction layer registered its handler.
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(kCollisionHandlerType);
    if (!type) return;
    // The handler is created from its registered type and reached through the interface alone, so
    // this code needs no header of the interaction layer.
    auto* handler = dynamic_cast<ICollisionHandler*>(gameObject()->AddComponent(*type));
    if (!handler) return;
    handler->AddHeadCollider(gameObject());
    handler->Initialize(humanoid.get());
}

void HeadTarget::UpdateSensors() {
    for (HeadSensor* s : sensors) s->Update();
}

void HeadTarget::UpdateSensorsFromTarget() {
    for (HeadSensor* s : sensors) s->UpdateSensorTransformFromTarget(transform());
}

void HeadTarget::ShowControllers(bool shown) {
    for (HeadSensor* s : sensors) s->ShowSensor(shown);
}

void HeadTarget::UpdateEvents() {
    trackingEvent.SetValue(tracking);
    audioEvent.SetValue(audioEnergy);
}

void HeadTarget::StartTarget() {
    InitSensors();
    // InitSensors must have run, since it supplies the tracker when the sensor has none. The
    // tracker is on only while an XR device is present.
    if (engine->tracker) engine->tracker->enabled = EngineVRDevice::xrDevice() != EngineVRDevice::XRDeviceType::None;
    neck2eyes = GetNeckEyeDelta();
    head2eyes = GetHeadEyeDelta();
    headMovements.Start(humanoid.get(), this);
}

namespace {
// Prefers the avatar's neck bone, then the neck target, then this object's own position, so there
// is a point to measure from even before an avatar is set.
engine::Vector3 NeckPoint(HeadTarget* t) {
    if (t->neck.bone->transform) return t->neck.bone->transform->position();
    return t->neck.target->transform ? t->neck.target->transform->position() : t->transform()->position();
}
float NeckYaw(HeadTarget* t) { return t->neck.target->transform ? t->neck.target->transform->eulerAngles().y : 0.0f; }
} // namespace

engine::Vector3 HeadTarget::GetEyePosition() {
    // The argument true includes cameras on inactive objects.
    if (auto* camera = gameObject()->GetComponentInChildren<engine::Camera>(true))
        return camera->transform()->position();
    engine::Animator* rig = humanoid ? humanoid->avatarRig.get() : nullptr;
    engine::Transform* l = rig ? rig->GetBoneTransform(engine::HumanBodyBones::LeftEye) : nullptr;
    engine::Transform* r = rig ? rig->GetBoneTransform(engine::HumanBodyBones::RightEye) : nullptr;
    // Both eye bones are needed for a midpoint; a rig with just one falls through to the fixed
    // offset.
    if (l && r) return (l->position() + r->position()) * 0.5f;
    // The offset turns with the neck's yaw: at 90 degrees the forward 0.13 points along world x,
    // and the eyes lie at the neck plus (0.13, 0.13, 0).
    return NeckPoint(this) +
           engine::Quaternion::AngleAxis(NeckYaw(this), engine::Vector3::up) * engine::Vector3(0.0f, 0.13f, 0.13f);
}

engine::Vector3 HeadTarget::GetNeckEyeDelta() {
    // Turning back by the yaw makes the offset independent of heading. With the fixed offset of
    // GetEyePosition the result is (0, 0.13, 0.13) at every yaw.
    return engine::Quaternion::AngleAxis(-NeckYaw(this), engine::Vector3::up) * (GetEyePosition() - NeckPoint(this));
}

engine::Vector3 HeadTarget::GetHeadEyeDelta() {
    engine::Transform* t = head.target->transform ? head.target->transform.get() : transform();
    return engine::Quaternion::AngleAxis(-t->eulerAngles().y, engine::Vector3::up) * (GetEyePosition() - t->position());
}

engine::Vector3 HeadTarget::GetNeckHeadDelta() {
    if (!neck.target->transform || !head.target->transform) return engine::Vector3::zero;
    // Here the neck target's whole rotation is taken out, not only its yaw as in the eye offsets.
    return neck.target->transform->InverseTransformDirection(head.target->transform->position() -
                                                             neck.target->transform->position());
}

void HeadTarget::TurnTo(const engine::Vector3& position, float confidence) {
    // The direction starts at the eyes and not at the head's origin, so near points are looked at
    // from the right height.
    SetLookDirection((position - GetEyePosition()).normalized(), confidence);
}

void HeadTarget::SetLookDirection(const engine::Vector3& direction, float) {
    lookDirection = direction;
    HipsTarget* hips = humanoid ? humanoid->hipsTarget.get() : nullptr;
    engine::Transform* ref = hips ? hips->hips.target->transform.get() : nullptr;
    // Kept relative to the hips target as well, so the look can follow a turning body. Without a
    // hips target both directions are the same.
    localLookDirection = ref ? ref->InverseTransformDirection(direction) : direction;
}

void HeadTarget::RotationX(float angle) {
    if (!humanoid) return;
    engine::Quaternion root = humanoid->transform()->rotation();
    engine::Vector3 e = (engine::Quaternion::Inverse(root) * transform()->rotation()).eulerAngles();
    // The pitch is set and not added, so calling again with the same value does not build up. Yaw
    // and roll relative to the root are kept.
    transform()->SetRotation(root * engine::Quaternion::Euler(1.0f * angle, e.y, e.z));
}

void HeadTarget::RotationY(float angle) {
    if (!humanoid) return;
    engine::Quaternion root = humanoid->transform()->rotation();
    engine::Vector3 e = (engine::Quaternion::Inverse(root) * transform()->rotation()).eulerAngles();
    // An input of 0.5 gives a yaw of 35 degrees from the root's forward.
    transform()->SetRotation(root * engine::Quaternion::Euler(e.x, 70.0f * angle, e.z));
}

void HeadTarget::ClearBones(HeadTarget* headTarget) {
    if (!headTarget) return;
    // With the bones cleared, NeckPoint falls back to the neck target instead of reading the old
    // model.
    headTarget->neck.bone->transform = nullptr;
    headTarget->head.bone->transform = nullptr;
}

void HeadTarget::RemoveFirstPersonCamara(HeadTarget* t) {
    if (!t) return;
    if (auto* camera = t->gameObject()->GetComponentInChildren<engine::Camera>(true)) {
        if (camera->gameObject()->name == "First Person Camera") {
            // Destroying the object takes its components and children with it. A camera on any
            // other object loses just the component, because that object may be the head target
            // itself.
            engine::Object::DestroyImmediate(camera->gameObject());
            return;
        }
        engine::Object::DestroyImmediate(camera);
    }
    if (auto* listener = t->gameObject()->GetComponentInChildren<engine::AudioListener>(true))
        engine::Object::DestroyImmediate(listener);
}

std::vector<std::string> HeadTarget::GetBlendshapes(engine::SkinnedMeshRenderer* renderer) {
    std::vector<std::string> names;
    if (!renderer || !renderer->sharedMesh()) return names;
    const auto& mesh = renderer->sharedMesh();
    // Names are added in mesh order, so a position in the list is also the blend-shape index. A
    // mesh with 3 shapes gives 4 entries, the blank one at index 3.
    for (int i = 0; i < mesh->blendShapeCount(); ++i) names.push_back(mesh->GetBlendShapeName(i));
    names.emplace_back(" ");
    return names;
}

void HeadTarget::FindBlendshapeWith(const std::vector<std::string>& blendshapes, std::string_view part1,
                                    std::string_view part2, int& blendshape) {
    // The first name that contains both parts wins, in either order and with case mattering.
    // Without a match blendshape keeps the caller's value, so the caller should preset it.
    for (size_t i = 0; i < blendshapes.size(); ++i)
        if (blendshapes[i].find(part1) != std::string::npos && blendshapes[i].find(part2) != std::string::npos) {
            blendshape = static_cast<int>(i);
            return;
        }
}

void HeadTarget::MatchTargetsToAvatar() {
    MatchChain({&neck, &head});
    CopyRigToMain();
}

void HeadTarget::UpdateTarget() {
    // The order matters: the flag is cleared and the confidences lowered before the sensors write,
    // so fresh values are not reduced, and the events come last to see this frame's state.
    tracking = false;
    neck.target->confidence.Degrade();
    head.target->confidence.Degrade();
    UpdateSensors();
    UpdateEvents();
}

void HeadTarget::UpdateMovements(HumanoidControl* h) {
    if (h && h->calculateBodyPose) HeadMovements::Update(this);
}

} // namespace Kardel::Humanoid
