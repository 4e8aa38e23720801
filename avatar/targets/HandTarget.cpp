/*
 * Carries one hand and its arm from set-up through each frame to a change of model. A target is
 * found or made on the rig's hand bone, told its side, and has its bone records linked before
 * anything is measured. In a frame, UpdateTarget runs the sensors and the checks that depend on
 * them, then UpdateMovements passes the result to the arm, hand and finger solvers.
 * CopyTargetToRig and CopyRigToTarget keep this component's transform and the hand's target frame
 * in step. Grabbing, sockets and the palm frame go through HandInteraction, which receives this
 * object and works on its public state.
 */
#include "avatar/targets/HandTarget.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "avatar/neighbours/InteractionParts.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/solvers/FingerMovements.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

VQ_DEFINE_TYPE(HandTarget)

void HandTarget::Register(engine::TypeInfo& type) {
    type.Property("armSwing", &HandTarget::GetArmSwing, &HandTarget::SetArmSwing);
}

// The bone records and fingers receive `this` while the object is still being built. subTargets
// lists the arm from shoulder to hand, and its loops follow that order.
HandTarget::HandTarget()
    : armPredictor(TrackingFactories::NewArmPredictor()), armAnimator(TrackingFactories::NewArmAnimator()),
      engine(TrackingFactories::NewEngineVRHand()), oculus(TrackingFactories::NewOculusHand()), shoulder(this),
      upperArm(this), forearm(this), hand(this), subTargets{&shoulder, &upperArm, &forearm, &hand}, fingers(this) {
    poseEvent.id = 1;
    poseEvent.label = "Pose Event";
    poseEvent.tooltip = "Call functions based on recognized posesParameter: the recognized pose";
    // The three label lists share one slot order: never, start, end, while on, while off, on
    // change, always. Keep them parallel when editing one.
    poseEvent.eventTypeLabels = {"Never",
                                 "On Pose Recognized",
                                 "On No Pose Recongnized",
                                 "While Pose Recognized",
                                 "While No Pose Recognized",
                                 "While Pose Changes",
                                 "Always"};
    poseEvent.fromEventLabel = "poseMixer.detectedPose";
    touchEvent.id = 2;
    touchEvent.label = "Touch Event";
    touchEvent.tooltip = "Call funtions based on touched objectsParameter: the touched object";
    touchEvent.eventTypeLabels = {"Never",          "On Touch Start",     "On Touch End",
                                  "While Touching", "While not Touching", "On Touched Object Changes",
                                  "Always"};
    touchEvent.fromEventLabel = "touchedObject";
    grabEvent.id = 3;
    grabEvent.label = "Grab Event";
    grabEvent.tooltip = "Call functions based on grabbed objectsParameter: the grabbed object";
    grabEvent.eventTypeLabels = {"Never",
                                 "On Grab Start",
                                 "On Grab End",
                                 "While Holding Object",
                                 "While not Holding Object",
                                 "On Grabbed Object Changes",
                                 "Always"};
    grabEvent.fromEventLabel = "grabbedObject";
    // A new target counts as left until SetSide is called again; the call comes last because it
    // writes into the bone records and the fingers.
    SetSide(true);
}

HandTarget::~HandTarget() = default;

// Keeps isLeft, side, outward and the bone ids in agreement; writing isLeft alone would leave the
// rest on the former side. Parent links and angle limits are not touched here, so a change of side
// also needs InitSubTargets, whose Init methods read isLeft.
void HandTarget::SetSide(bool left) {
    isLeft = left;
    side = left ? Tracking::Side::Left : Tracking::Side::Right;
    outward = left ? Vector3(-1, 0, 0) : Vector3(1, 0, 0);
    shoulder.boneId = left ? Bone::LeftShoulder : Bone::RightShoulder;
    upperArm.boneId = left ? Bone::LeftUpperArm : Bone::RightUpperArm;
    forearm.boneId = left ? Bone::LeftForearm : Bone::RightForearm;
    hand.boneId = left ? Bone::LeftHand : Bone::RightHand;
    fingers.SetBoneIds(left);
}

// ---- set-up ----

void HandTarget::DetermineTarget(HumanoidControl* humanoid, bool isLeft) {
    if (!humanoid) return;
    // Held by reference, so the assignment at the end stores into the humanoid itself. A side that
    // already has a target is left as it is, which makes repeated calls do nothing.
    engine::Ref<HandTarget>& field = isLeft ? humanoid->leftHandTarget : humanoid->rightHandTarget;
    if (field) return;
    engine::Transform* bone = humanoid->targetsRig
                                  ? humanoid->targetsRig->GetBoneTransform(isLeft ? engine::HumanBodyBones::LeftHand
                                                                                  : engine::HumanBodyBones::RightHand)
                                  : nullptr;
    if (!bone) {
        engine::Debug::LogError("Could not find hand bone in targets rig");
        return;
    }
    // A component already on the bone is adopted as it stands; Constructor, with its humanoid and
    // side set-up, runs just for a newly added one.
    auto* target = bone->gameObject()->GetComponent<HandTarget>();
    if (!target) target = Constructor(humanoid, isLeft, bone);
    field = target;
}

// The humanoid and the side must be set before InitSubTargets: the shoulder finds its parent
// through the humanoid's hips target, and each arm record picks its limits by side. The caller
// stores the result in the humanoid's field.
HandTarget* HandTarget::Constructor(HumanoidControl* humanoid, bool isLeft, engine::Transform* t) {
    auto* target = t->gameObject()->AddComponent<HandTarget>();
    target->humanoid = humanoid;
    target->SetSide(isLeft);
    target->InitSubTargets();
    return target;
}

void HandTarget::ClearBones(HandTarget* h) {
    if (!h) return;
    // Runs first, while the arm records still hold their bone transforms; the loop below drops
    // them. It is the counterpart of the DetachHand call in InitAvatar.
    h->handMovements.ReattachHand();
    for (TargetedBone* b : h->subTargets) b->bone->transform = nullptr;
    h->fingers.ClearHandBones();
    // A new model's hand has another palm.
    h->_localPalmPosition = Vector3::zero;
    h->localPalmRotation = Quaternion::identity;
}

void HandTarget::NewComponent(HumanoidControl* h) {
    humanoid = h;
    // The side is found by comparing this object with the humanoid's left field, so that field has
    // to be assigned before the call. A target that is not in the left field becomes a right hand.
    SetSide(h && h->leftHandTarget.get() == this);
    fingers.NewComponent(this);
}

void HandTarget::InitComponent() {
    if (!humanoid) return;
    // The links come first because the later steps walk the records; the stretchless target comes
    // last and hangs under the hand's target frame.
    InitSubTargets();
    HandInteraction::DeterminePalmPosition(this);
    SetTargetPositionsToAvatar();
    DoMeasurements();
    CheckStretchlessTarget();
}

void HandTarget::InitSubTargets() {
    shoulder.Init();
    upperArm.Init();
    forearm.Init();
    hand.Init();
}

void HandTarget::SetTargetPositionsToAvatar() {
    hand.SetTargetPositionToAvatar();
    forearm.SetTargetPositionToAvatar();
    upperArm.SetTargetPositionToAvatar();
    shoulder.SetTargetPositionToAvatar();
}

void HandTarget::DoMeasurements() {
    hand.DoMeasurements();
    forearm.DoMeasurements();
    upperArm.DoMeasurements();
    shoulder.DoMeasurements();
}

void HandTarget::CheckStretchlessTarget() {
    engine::Transform* t = hand.target->transform.get();
    if (stretchlessTarget || !t) return;
    // Searches the direct children by name, so that a child made earlier is reused and not
    // doubled.
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name == "Stretchless Target") {
            stretchlessTarget = t->GetChild(i);
            return;
        }
    engine::GameObject* go = engine::GameObject::Create("Stretchless Target");
    // With false the child keeps its local values when parented; zeroing them next places it
    // exactly on the hand's target frame.
    go->transform()->SetParent(t, false);
    go->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    stretchlessTarget = go->transform();
}

void HandTarget::RetrieveBones() {
    for (TargetedBone* b : subTargets) b->RetrieveBones(humanoid.get());
    fingers.RetrieveBones(this);
}

void HandTarget::InitAvatar() {
    // Linking is repeated for each model because the shoulder's parent depends on whether this
    // model has a chest bone.
    InitSubTargets();
    shoulder.DoMeasurements();
    upperArm.DoMeasurements();
    forearm.DoMeasurements();
    hand.DoMeasurements();
    fingers.InitAvatar();
    // Measured again on first use, for this model's hand.
    _localPalmPosition = Vector3::zero;
    localPalmRotation = Quaternion::identity;
    HandInteraction::DeterminePalmPosition(this);
    // Stays last, so the bone lengths and the palm are determined before the hand is detached.
    HandMovements::DetachHand(this);
}

void HandTarget::MatchTargetsToAvatar() {
    shoulder.MatchTargetToAvatar();
    upperArm.MatchTargetToAvatar();
    forearm.MatchTargetToAvatar();
    // The hand has its own step because this component's transform has to move along with the
    // hand's target frame.
    MatchHandTargetToAvatar();
    fingers.MatchTargetsToAvatar();
}

void HandTarget::MatchHandTargetToAvatar() {
    engine::Transform* b = hand.bone->transform.get();
    if (!b) return;
    // The position is the bone's own, but the rotation is targetRotation(), which follows the
    // target convention with `outward` along the limb and not the model's bone axes. Without a
    // hand bone nothing moves.
    transform()->SetPositionAndRotation(b->position(), hand.bone->targetRotation());
    if (engine::Transform* t = hand.target->transform.get())
        t->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

void HandTarget::StartTarget() {
    // Derives side, outward and the bone ids again from isLeft, in case isLeft was set without
    // them.
    SetSide(isLeft);
    InitSensors();
    // Sockets are made just when missing, so InitTarget and StartTarget can both run, in either
    // order, without making a second pair.
    if (!grabSocket) grabSocket = HandInteraction::CreateGrabSocket(this);
    if (!pinchSocket) pinchSocket = HandInteraction::CreatePinchSocket(this);
    CheckColliders();
    if (touchInteraction) HandInteraction::StartInteraction(this);
    handMovements.Start(humanoid.get(), this);
    // Looked up only with physics on for both the humanoid and this hand, and with a hand bone
    // present. The reference is kept as a plain component; handPhysics() casts it back to the
    // interface.
    if (humanoid && humanoid->physics && physics && hand.bone->transform) {
        IAdvancedHandPhysics* p = IAdvancedHandPhysics::Find(hand.bone->transform->gameObject());
        handPhysicsComponent = p ? p->component() : nullptr;
    }
}

// Fills the list once; later calls return at once. The entries are raw pointers into the
// unique_ptr members, so replacing one of those sensors means rebuilding this list. Until it is
// filled, the loops over `sensors` do nothing.
void HandTarget::InitSensors() {
    if (!sensors.empty()) return;
    sensors = {armPredictor.get(), armAnimator.get(), engine.get(), oculus.get()};
}

void HandTarget::StartSensors() {
    for (ArmSensor* s : sensors) s->Start(humanoid.get(), transform());
}

void HandTarget::UpdateSensors() {
    for (ArmSensor* s : sensors) s->Update();
}

void HandTarget::StopSensors() {
    for (ArmSensor* s : sensors) s->Stop();
}

void HandTarget::UpdateSensorsFromTarget() {
    for (ArmSensor* s : sensors) s->UpdateSensorTransformFromTarget(transform());
}

engine::Transform* HandTarget::GetDefaultTarget(HumanoidControl* h) {
    engine::TransformLink t;
    // The bone is chosen by hand.boneId, so the side must be set first; without a rig the link
    // stays empty and null is returned.
    if (h && h->targetsRig) GetDefaultBone(h->targetsRig.get(), t, hand.boneId);
    return t.get();
}

HandTarget* HandTarget::otherHand() const {
    if (!humanoid) return nullptr;
    return isLeft ? humanoid->rightHandTarget.get() : humanoid->leftHandTarget.get();
}

IAdvancedHandPhysics* HandTarget::handPhysics() const {
    // Gives null both when no component was found at start and when the component does not
    // implement the interface, so callers need one check.
    return handPhysicsComponent ? dynamic_cast<IAdvancedHandPhysics*>(handPhysicsComponent.get()) : nullptr;
}

// ---- frame ----

void HandTarget::CopyTargetToRig() {
    if (!humanoid) return;
    // With the animator enabled and a controller on the targets rig, the rig's pose belongs to the
    // animation; writing here would overwrite it.
    if (humanoid->animatorEnabled && humanoid->targetsRig && humanoid->targetsRig->hasController()) return;
    if (directFingerMovements) FingersTarget::CopyFingerTargetsToRig(this);
    engine::Transform* t = hand.target->transform.get();
    // When this component sits on the hand's target frame itself, as on the rig's hand bone, there
    // is nothing to copy.
    if (t && t != transform()) t->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

void HandTarget::UpdateTarget() {
    // Confidence drops before the sensors run, so that what a sensor reports this frame is not
    // lowered straight away, while a bone without new data keeps fading.
    hand.target->confidence.Degrade();
    forearm.target->confidence.Degrade();
    upperArm.target->confidence.Degrade();
    shoulder.target->confidence.Degrade();
    UpdateSensors();
    // The let-go check follows the sensors to act on this frame's tracking, and the events come
    // last so that they see the pose and the held object as they are after it.
    HandInteraction::CheckLetGo(this);
    poseMixer_.ShowPose(humanoid.get(), isLeft ? Tracking::Side::Left : Tracking::Side::Right);
    hand.CalculateVelocity();
    UpdateEvents();
}

void HandTarget::UpdateEvents() {
    // Empty references go in as null, which stands for no pose, no touch or nothing held; that is
    // how the handlers can notice an end as well as a start.
    poseEvent.SetValue(poseMixer_.detectedPose.get());
    touchEvent.SetValue(touchedObject.get());
    grabEvent.SetValue(grabbedObject.get());
}

void HandTarget::UpdateMovements(HumanoidControl* h) {
    if (!h || !h->calculateBodyPose) return;
    // Has to precede the arm solver, since it turns and shifts the hand's target frame that the
    // arm is then solved for.
    if (twoHandedGrab) TwoHandedStep();
    ArmMovements::Update(this);
    HandMovements::Update(this);
    FingerMovements::Update(this);
}

// Aims this hand so that the line from its own handle to the secondary handle passes through the
// other hand's handle, then shifts it to respect the other arm's reach.
void HandTarget::TwoHandedStep() {
    engine::Transform* a = hand.target->transform.get();
    HandTarget* o = otherHand();
    if (!a || !o || !o->hand.target->transform) return;
    Vector3 p1 = a->TransformPoint(targetToHandle);
    Vector3 p2 = a->TransformPoint(targetToSecondaryHandle);
    Vector3 p3 = o->hand.target->transform->TransformPoint(o->targetToHandle);
    // Only the directions count, not the distances. With p1 at the origin, p2 at (1, 0, 0) and p3
    // at (0, 0.8, 0), the frame turns 90 degrees about z. The turn is multiplied from the left
    // because it is in world space.
    a->SetRotation(Quaternion::FromToRotation(p2 - p1, p3 - p1) * a->rotation());
    engine::Transform* of = o->forearm.bone->transform.get();
    engine::Transform* oft = o->forearm.target->transform.get();
    engine::Transform* oh = o->hand.bone->transform.get();
    // The rotation above stays applied even when these bones are missing; just the shift is
    // skipped.
    if (!of || !oft || !oh) return;
    // The point where the other wrist lies if the forearm keeps its length. From a forearm at (0,
    // 1, 0), unrotated, right side, length 0.25, it is (0.25, 1, 0). If that hand's bone is at
    // (0.3, 1, 0), this hand moves by (-0.05, 0, 0).
    Vector3 reach = of->position() + oft->rotation() * o->outward * o->forearm.bone->length;
    a->SetPosition(a->position() + (reach - oh->position()));
}

void HandTarget::CopyRigToTarget() {
    engine::Transform* t = hand.target->transform.get();
    if (!t || t == transform()) return;
    // The reverse of CopyTargetToRig: the rig's hand target frame leads and this component
    // follows. The fingers are solved again only if there is an avatar rig.
    transform()->SetPositionAndRotation(t->position(), t->rotation());
    if (humanoid && humanoid->avatarRig) FingerMovements::Update(this);
}

bool HandTarget::GrabbedStaticObject() const {
    return grabbedObject && (!grabbedRigidbody || grabbedKinematicRigidbody);
}

// ---- fingers, poses, interaction ----

float HandTarget::HandCurl() {
    float m = fingers.middle.CalculateCurl();
    float r = fingers.ring.CalculateCurl();
    float l = fingers.little.CalculateCurl();
    // The mean of three fingers times four, with thumb and index left out: curls of 0.5 each give
    // 2.0.
    return (m + r + l) / 3.0f * 4.0f;
}

float HandTarget::GetFingerCurl(Tracking::Finger id) { return fingers.GetFingerCurl(id); }
void HandTarget::AddFingerCurl(Tracking::Finger id, float v) { fingers.AddFingerCurl(id, v); }
void HandTarget::SetFingerCurl(Tracking::Finger id, float v) { fingers.SetFingerCurl(id, v); }
void HandTarget::SetFingerGroupCurl(FingersTarget::FingerGroup g, float v) { fingers.SetFingerGroupCurl(g, v); }
void HandTarget::DetermineFingerCurl(Tracking::Finger id) { fingers.DetermineFingerCurl(id); }

void HandTarget::Grab(engine::GameObject* obj, bool rangeCheck) { HandInteraction::Grab(this, obj, rangeCheck); }
void HandTarget::LetGo() { HandInteraction::LetGo(this); }

void HandTarget::Vibrate(float strength) {
    for (ArmSensor* s : sensors) s->Vibrate(0.1f, strength);
}

// The pointer leads into this object and is valid as long as the target lives; a value outside the
// enum gives null.
HandTarget::TargetedBone* HandTarget::GetTargetBone(ArmBones id) {
    switch (id) {
    case ArmBones::Hand:
        return &hand;
    case ArmBones::Forearm:
        return &forearm;
    case ArmBones::UpperArm:
        return &upperArm;
    case ArmBones::Shoulder:
        return &shoulder;
    }
    return nullptr;
}

void HandTarget::AddSensorComponent(engine::Component* c) { sensorComponents.emplace_back(c); }
void HandTarget::RemoveSensorComponent(engine::Component* c) {
    // Removes each matching entry. Adding does not look for duplicates, so a component added twice
    // is gone after one removal.
    std::erase_if(sensorComponents, [c](const engine::Ref<engine::Component>& r) { return r.get() == c; });
}
void HandTarget::AddTrackedRigidbody(engine::Component* c) { trackedRigidbodies.emplace_back(c); }
void HandTarget::RemoveTrackedRigidbody(engine::Component* c) {
    std::erase_if(trackedRigidbodies, [c](const engine::Ref<engine::Component>& r) { return r.get() == c; });
}

void HandTarget::ShowSensors(bool shown, bool refresh) {
    // Lets sensors be shown before StartTarget has run; otherwise the list could still be empty.
    InitSensors();
    for (ArmSensor* s : sensors) {
        if (refresh) s->RefreshSensor();
        s->ShowSensor(shown);
    }
}

// ---- for scene use ----

HandTarget* HandTarget::CreateTarget(HandTarget* oldTarget) {
    if (!oldTarget || !oldTarget->humanoid) return nullptr;
    HumanoidControl* h = oldTarget->humanoid.get();
    bool left = oldTarget->isLeft;
    engine::GameObject* go = engine::GameObject::Create(left ? "Left Hand Target" : "Right Hand Target");
    go->transform()->SetParent(h->transform(), false);
    go->transform()->SetPositionAndRotation(oldTarget->transform()->position(), oldTarget->transform()->rotation());
    HandTarget* target = Constructor(h, left, go->transform());
    (left ? h->leftHandTarget : h->rightHandTarget) = target;
    // The new target is already stored in the humanoid here. Bones are looked up first, then
    // measured, and MatchTargetsToAvatar finally puts the target on the hand bone; the old
    // target's pose remains just when no hand bone is found. The old object is not destroyed, only
    // no longer referred to by the humanoid's field.
    target->RetrieveBones();
    target->InitAvatar();
    target->MatchTargetsToAvatar();
    return target;
}

HandTarget* HandTarget::SetTarget(HumanoidControl* h, engine::Transform* targetTransform, bool isLeft) {
    if (!h) return nullptr;
    engine::Ref<HandTarget>& field = isLeft ? h->leftHandTarget : h->rightHandTarget;
    // Asking for the transform that already holds the target changes nothing and skips
    // NewComponent.
    if (field && targetTransform == field->transform()) return field.get();
    engine::Transform* t = targetTransform;
    if (!t && h->targetsRig)
        t = h->targetsRig->GetBoneTransform(isLeft ? engine::HumanBodyBones::LeftHand
                                                   : engine::HumanBodyBones::RightHand);
    if (!t) return field.get();
    auto* target = t->gameObject()->GetComponent<HandTarget>();
    if (!target) target = t->gameObject()->AddComponent<HandTarget>();
    // Must precede NewComponent, which reads the humanoid's left field to decide the side.
    field = target;
    target->NewComponent(h);
    return target;
}

bool HandTarget::IsInitialized(HumanoidControl* h) {
    if (!h) return false;
    for (HandTarget* t : {h->leftHandTarget.get(), h->rightHandTarget.get()})
        if (!t || !t->humanoid || !t->hand.target->transform) return false;
    return true;
}

void HandTarget::InitTarget() {
    InitSensors();
    CheckRigidbody();
    if (!grabSocket) grabSocket = HandInteraction::CreateGrabSocket(this);
    if (!pinchSocket) pinchSocket = HandInteraction::CreatePinchSocket(this);
}

void HandTarget::CheckRigidbody() {
    engine::Transform* b = hand.bone->transform.get();
    if (!b) return;
    engine::Rigidbody* rb = b->gameObject()->GetComponent<engine::Rigidbody>();
    if (!rb) rb = b->gameObject()->AddComponent<engine::Rigidbody>();
    handRigidbody = rb;
    // The settings are applied on each call, also to a body that was already there, so values set
    // by hand on that body may be replaced.
    HandMovements::SetRigidbodySettings(this, rb);
}

void HandTarget::UpdateUsingTrackedRigidbody(engine::Component* trackedRigidbody) {
    engine::Debug::Log("using trackedRigidbody");
    engine::Transform* t = hand.target->transform.get();
    // Writes the hand's target frame and not this component's transform; CopyRigToTarget carries
    // the pose over.
    if (t && trackedRigidbody)
        t->SetPositionAndRotation(trackedRigidbody->transform()->position(), trackedRigidbody->transform()->rotation());
}

Vector3 HandTarget::Orthagonal(engine::Transform* primary, engine::Transform* secondary) {
    if (!primary || !secondary) return Vector3::zero;
    Vector3 d = secondary->position() - primary->position();
    // The cross product of parallel vectors is zero, hence the switch to forward when d lies along
    // up. With an unrotated primary, d = (1, 0, 0) gives (0, 0, -1), and d = (0, 2, 0) gives (-2,
    // 0, 0). The result is not normalized; its length grows with the distance.
    Vector3 axis = Vector3::Angle(d, primary->up()) == 0.0f ? primary->forward() : primary->up();
    return Vector3::Cross(axis, d);
}

} // namespace Kardel::Humanoid
