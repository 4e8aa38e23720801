/*
 * Sets up one avatar and runs it frame by frame, and keeps a per-world list of the registered
 * ones. Awake builds the targets rig, finds the visible model, binds targets to bones and only
 * then starts trackers and sensors; later steps read what earlier ones set. In Update, data flows
 * from pose and trackers through the targets to the velocity and on to the targets rig's animator
 * parameters. FixedUpdate handles collision and ground, while LateUpdate corrects what the
 * animation moved and reports a new neck height. The neck sample stored in Update is shared state:
 * the next velocity and the upright check are both measured against it.
 */
#include "avatar/humanoid/HumanoidControl.h"

#include <cmath>

#include "avatar/neighbours/IHumanoidNetworking.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/Angle.h"
#include "avatar/tracking_data/BoneReference.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;
using Tracking::Bone;

VQ_DEFINE_TYPE(HumanoidControl)

namespace {
// A copy of an avatar (a spawner's template) gets a humanoid of its own,
// built afresh with the original's value settings: its targets and rig are
// made for the copy, never shared with the original.
std::unique_ptr<engine::Component> FreshHumanoid(const engine::Component& original) {
    auto copy = std::make_unique<HumanoidControl>();
    // Starts at the original's most derived type and climbs through its bases, so inherited
    // settings are copied as well. Object references are left out, since they would point at the
    // original's targets and rig, and so are fields without both a getter and a setter.
    for (const engine::TypeInfo* t = &original.GetType(); t; t = t->base())
        for (const engine::FieldInfo& field : t->fields())
            if (field.kind != engine::ValueKind::Object && field.get && field.set)
                field.set(*copy, field.get(original));
    return copy;
}
// The comma expression runs SetClone while the program's static objects are initialised and then
// yields true; the constant exists only to trigger that call.
[[maybe_unused]] const bool freshOnCopy =
    (engine::detail::SetClone(HumanoidControl::StaticType(), &FreshHumanoid), true);
} // namespace

namespace {
// Kept per world through PerWorld, so avatars and listeners of one world are not seen from
// another.
struct Registry {
    std::vector<engine::Ref<HumanoidControl>> humanoids;
    std::vector<std::function<void(HumanoidControl*)>> onNewHumanoid;
};
Registry& R() { return engine::PerWorld<Registry>(); }

// The test avatar's skeleton and animator; no meshes, no target components.
void BuildTargetsRig(engine::GameObject& root) {
    engine::BuildTestAvatar(root);
    // Removing the renderers here, on the template, means that no rig instantiated from it has to
    // be stripped again.
    for (auto* r : root.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) engine::Object::DestroyImmediate(r);
}
} // namespace

// Both trackers exist from construction, but they are listed by InitTrackers and started by
// StartTrackers. The member `engine` shares its name with the namespace; this works because a name
// before :: is looked up among namespaces and types only.
HumanoidControl::HumanoidControl()
    : engine(TrackingFactories::NewEngineVRTracker()), oculus(TrackingFactories::NewOculusHumanoidTracker()) {}

// Defined here and not in the header because the header only forward-declares TraditionalDevice,
// and a unique_ptr needs the complete type to destroy it.
HumanoidControl::~HumanoidControl() = default;

std::vector<std::function<void(HumanoidControl*)>>& HumanoidControl::onNewHumanoid() { return R().onNewHumanoid; }

const std::vector<engine::Ref<HumanoidControl>>& HumanoidControl::allHumanoids() { return R().humanoids; }

// ---- creation ----

void HumanoidControl::Awake() {
    if (dontDestroyOnLoad) engine::Object::DontDestroyOnLoad(transform()->root()->gameObject());
    generateColliders = true;
    // Registration comes first, so onNewHumanoid listeners are called before this Awake has
    // determined the targets or found the model. A listener must not count on either.
    AddHumanoid();
    CheckTargetRig(this);
    avatarRig = GetAvatar(gameObject());
    // Moves the model's controller to the targets rig, so the animation plays there and the
    // model's own animator, now disabled, does not compete with the solved bones. A rig that
    // already got a controller from CheckTargetRig keeps it.
    if (avatarRig && avatarRig->hasController() && targetsRig && !targetsRig->hasController()) {
        targetsRig->SetRuntimeAnimatorController(avatarRig->runtimeAnimatorController());
        avatarRig->SetRuntimeAnimatorController(nullptr);
        avatarRig->SetEnabled(false);
    }
    // The order matters: InitTargets builds the bones table out of the targets found here, and the
    // bones must be retrieved before the targets can be matched to them.
    DetermineTargets();
    InitTargets();
    NewTargetComponents();
    RetrieveBones();
    InitAvatar();
    avatarNeckHeight = GetAvatarNeckHeight();
    MatchTargetsToAvatar();
    AddCharacterColliders();
    StartTargets();
    InitTrackers();
    StartTrackers();
    StartSensors();
    if (isRemote && !ixoHeadHeadTarget) {
        // A depth-first search: a child is tested before its own subtree, and that subtree before
        // the next sibling. It is a std::function because a plain lambda cannot call itself by
        // name.
        std::function<engine::Transform*(engine::Transform*)> search = [&](engine::Transform* t) -> engine::Transform* {
            for (int i = 0; i < t->childCount(); ++i) {
                engine::Transform* c = t->GetChild(i);
                if (c->gameObject()->name == "IxoHeadTarget") return c;
                if (engine::Transform* hit = search(c)) return hit;
            }
            return nullptr;
        };
        ixoHeadHeadTarget = search(transform());
    }
}

// Does nothing for a null avatar and keeps a rig that is already assigned; only a missing one is
// made from the template.
void HumanoidControl::CheckTargetRig(HumanoidControl* h) {
    if (!h) return;
    if (!h->targetsRig) {
        engine::Resources::RegisterTemplate(kTargetsRigResource, BuildTargetsRig);
        engine::GameObject* prefab = engine::Resources::LoadTemplate(kTargetsRigResource);
        if (prefab) {
            engine::GameObject* rig = engine::Object::Instantiate(prefab);
            rig->name = "Target Rig";
            // The rig takes the avatar's pose before it is parented, and the parenting keeps the
            // world pose, so it starts exactly on the avatar.
            rig->transform()->SetPositionAndRotation(h->transform()->position(), h->transform()->rotation());
            rig->transform()->SetParent(h->transform(), true);
            h->targetsRig = rig->GetComponent<engine::Animator>();
        }
    }
    // Also runs for a rig that was there before. With a null animatorController the rig ends up
    // without one, and that is the case in which Awake hands over the model's controller.
    if (h->targetsRig) h->targetsRig->SetRuntimeAnimatorController(h->animatorController);
}

engine::Animator* HumanoidControl::GetAvatar(engine::GameObject* avatarRoot) {
    // The known model is kept only while it is enabled and active. Otherwise the search starts
    // over: first the root's own animator, then those below it. The targets rig is excluded
    // throughout, as it is humanoid too and lies below the avatar.
    if (avatarRig && avatarRig != targetsRig && avatarRig->enabled() && avatarRig->gameObject()->activeInHierarchy())
        return avatarRig.get();
    if (!avatarRoot) return nullptr;
    auto* own = avatarRoot->GetComponent<engine::Animator>();
    if (own && own->isHuman() && own != targetsRig.get()) return own;
    for (auto* a : avatarRoot->GetComponentsInChildren<engine::Animator>(true))
        if (a->isHuman() && a != targetsRig.get()) return a;
    return nullptr;
}

float HumanoidControl::GetAvatarNeckHeight() {
    // Measured from the model's own origin: a neck at y 1.6 on a model standing at y 0.1 gives
    // 1.5. Without a neck bone the head target's local height stands in, and without a head target
    // the result is 0.
    if (avatarRig)
        if (engine::Transform* neck = avatarRig->GetBoneTransform(engine::HumanBodyBones::Neck))
            return neck->position().y - avatarRig->transform()->position().y;
    return headTarget ? headTarget->transform()->localPosition().y : 0.0f;
}

// ---- target forwarding ----

void HumanoidControl::DetermineTargets() {
    HeadTarget::DetermineTarget(this);
    HandTarget::DetermineTarget(this, true);
    HandTarget::DetermineTarget(this, false);
    HipsTarget::DetermineTarget(this);
    FootTarget::DetermineTarget(this, true);
    FootTarget::DetermineTarget(this, false);
}

// Calls one method on the six targets, hips first, skipping those that are missing. The do-while
// wrapper makes the expansion a single statement.
#define VQ_EACH_TARGET(call)                                                                                           \
    do {                                                                                                               \
        if (hipsTarget) hipsTarget->call;                                                                              \
        if (headTarget) headTarget->call;                                                                              \
        if (leftHandTarget) leftHandTarget->call;                                                                      \
        if (rightHandTarget) rightHandTarget->call;                                                                    \
        if (leftFootTarget) leftFootTarget->call;                                                                      \
        if (rightFootTarget) rightFootTarget->call;                                                                    \
    } while (false)

void HumanoidControl::InitTargets() { BuildBonesTable(); }

void HumanoidControl::NewTargetComponents() {
    // The comma keeps both calls under the one null check; a target is created and initialised
    // completely before the next one begins.
    if (hipsTarget) hipsTarget->NewComponent(this), hipsTarget->InitComponent();
    if (headTarget) headTarget->NewComponent(this), headTarget->InitComponent();
    if (leftHandTarget) leftHandTarget->NewComponent(this), leftHandTarget->InitComponent();
    if (rightHandTarget) rightHandTarget->NewComponent(this), rightHandTarget->InitComponent();
    if (leftFootTarget) leftFootTarget->NewComponent(this), leftFootTarget->InitComponent();
    if (rightFootTarget) rightFootTarget->NewComponent(this), rightFootTarget->InitComponent();
}

void HumanoidControl::RetrieveBones() { VQ_EACH_TARGET(RetrieveBones()); }
void HumanoidControl::InitAvatar() { VQ_EACH_TARGET(InitAvatar()); }
void HumanoidControl::MatchTargetsToAvatar() { VQ_EACH_TARGET(MatchTargetsToAvatar()); }
void HumanoidControl::StartTargets() { VQ_EACH_TARGET(StartTarget()); }
void HumanoidControl::StartSensors() { VQ_EACH_TARGET(StartSensors()); }
void HumanoidControl::StopSensors() { VQ_EACH_TARGET(StopSensors()); }
void HumanoidControl::CopyTargetsToRig() { VQ_EACH_TARGET(CopyTargetToRig()); }
void HumanoidControl::CopyRigToTargets() { VQ_EACH_TARGET(CopyRigToTarget()); }

void HumanoidControl::UpdateTargets() {
    if (hipsTarget) hipsTarget->UpdateTarget();
    if (headTarget) {
        headTarget->UpdateTarget();
        // The remote avatar's extra head object follows in position only, straight after the head
        // target has moved; its rotation is left alone.
        if (ixoHeadHeadTarget) ixoHeadHeadTarget->SetPosition(headTarget->transform()->position());
    }
    if (leftHandTarget) leftHandTarget->UpdateTarget();
    if (rightHandTarget) rightHandTarget->UpdateTarget();
    if (leftFootTarget) leftFootTarget->UpdateTarget();
    if (rightFootTarget) rightFootTarget->UpdateTarget();
}

void HumanoidControl::UpdateMovements() {
    // The head moves before the hips here, the reverse of the macro's order, which is why the
    // calls are written out.
    if (headTarget) headTarget->UpdateMovements(this);
    if (hipsTarget) hipsTarget->UpdateMovements(this);
    if (leftHandTarget) leftHandTarget->UpdateMovements(this);
    if (rightHandTarget) rightHandTarget->UpdateMovements(this);
    if (leftFootTarget) leftFootTarget->UpdateMovements(this);
    if (rightFootTarget) rightFootTarget->UpdateMovements(this);
}

#undef VQ_EACH_TARGET

void HumanoidControl::UpdateTargetsAndMovements() {
    // The two copies enclose the step: the targets are written to the rig before they update, and
    // the rig is read back after the movements, so the next frame starts from the result.
    CopyTargetsToRig();
    UpdateTargets();
    UpdateMovements();
    CopyRigToTargets();
}

// ---- bones table ----

void HumanoidControl::BuildBonesTable() {
    // The table holds plain pointers into the target objects, so it must be rebuilt when a target
    // is replaced. Slots that no target fills stay null.
    _bones = std::make_unique<std::array<TargetedBone*, kBoneCount>>();
    _bones->fill(nullptr);
    // The index is the bone's own id and is not range-checked, so boneId must already be set, from
    // 0 to kBoneCount - 1, when the table is built.
    auto put = [&](TargetedBone& b) { (*_bones)[static_cast<int>(b.boneId)] = &b; };
    if (hipsTarget) put(hipsTarget->hips), put(hipsTarget->spine), put(hipsTarget->chest);
    if (headTarget) put(headTarget->neck), put(headTarget->head);
    for (HandTarget* h : {leftHandTarget.get(), rightHandTarget.get()})
        if (h) {
            put(h->shoulder), put(h->upperArm), put(h->forearm), put(h->hand);
            for (FingersTarget::TargetedFinger* f : h->fingers.allFingers)
                put(f->proximal), put(f->intermediate), put(f->distal);
        }
    for (FootTarget* f : {leftFootTarget.get(), rightFootTarget.get()})
        if (f) put(f->upperLeg), put(f->lowerLeg), put(f->foot), put(f->toes);
}

HumanoidControl::TargetedBone* HumanoidControl::GetBone(Bone boneId) {
    // Building on demand lets a bone be asked for before InitTargets has run. Targets that are
    // missing at that moment stay null in the table until it is built again.
    if (!_bones) BuildBonesTable();
    int i = static_cast<int>(boneId);
    return i >= 0 && i < kBoneCount ? (*_bones)[i] : nullptr;
}

HumanoidControl::TargetedBone* HumanoidControl::GetBone(Tracking::Side side, Tracking::SideBone sideBoneId) {
    return GetBone(Tracking::BoneReference::HumanoidBone(side, sideBoneId));
}

// With gravity, up is the world's; without it, the avatar's own. The tilt test in CheckUpright and
// the direction of the ground ray both follow this choice.
Vector3 HumanoidControl::up() const { return useGravity ? Vector3::up : transform()->up(); }

float HumanoidControl::trackingNeckHeight() const {
    if (!headTarget || !headTarget->neck.target->transform) return 0.0f;
    return headTarget->neck.target->transform->position().y - transform()->position().y;
}

// ---- trackers ----

void HumanoidControl::InitTrackers() { _trackers = std::vector<std::shared_ptr<Tracker>>{engine, oculus}; }

void HumanoidControl::StartTrackers() {
    // The game-pad reader is made once and kept on a later start, but the binding goes back to
    // controller 0.
    if (!traditionalInput) traditionalInput = TrackingFactories::NewTraditionalDevice();
    SetControllerID(this, 0);
    for (auto& t : trackers())
        if (auto* h = dynamic_cast<HumanoidTracker*>(t.get())) h->StartTracker(this);
}

void HumanoidControl::SetControllerID(HumanoidControl* h, int controllerID) {
    // Without a reader, the old binding and index both stay as they were.
    if (!h || !h->traditionalInput) return;
    h->controller = h->traditionalInput->SetControllerID(controllerID);
    h->gameControllerIndex = controllerID;
}

engine::Transform* HumanoidControl::FindTrackerObject(engine::Transform* realWorld, std::string_view trackerName) {
    if (!realWorld) return nullptr;
    for (int i = 0; i < realWorld->childCount(); ++i)
        if (realWorld->GetChild(i)->gameObject()->name == trackerName) return realWorld->GetChild(i);
    return nullptr;
}

void HumanoidControl::UpdateTrackers() {
    for (auto& t : trackers()) t->UpdateTracker();
}

void HumanoidControl::EnableTrackers(bool enabled) {
    for (auto& t : trackers()) t->enabled = enabled;
}

std::shared_ptr<IEngineVRTracker> HumanoidControl::engineTracker() const {
    return std::dynamic_pointer_cast<IEngineVRTracker>(engine);
}

void HumanoidControl::SetEngineTracker(std::shared_ptr<IEngineVRTracker> tracker) {
    // The cast also gives null for a null tracker, so that is refused like one of the wrong type,
    // and the current tracker stays in use.
    auto humanoidTracker = std::dynamic_pointer_cast<HumanoidTracker>(tracker);
    if (!humanoidTracker) {
        engine::Debug::LogError("Not a humanoid tracker; the avatar keeps its tracker");
        return;
    }
    engine = humanoidTracker;
    // The list holds its own shared pointers, so it must be rebuilt or the old tracker would go on
    // being updated. Only the new tracker is then started.
    InitTrackers();
    engine->StartTracker(this);
}

// ---- frame steps ----

void HumanoidControl::Update() {
    // The controller state is cleared before the trackers run and closed by EndFrame in
    // LateUpdate. Velocity comes after the targets because it reads the neck target, and the
    // animation parameters come after velocity because they send it.
    Controllers::Clear();
    UpdatePose();
    UpdateTrackers();
    UpdateTargetsAndMovements();
    CalculateVelocityAcceleration();
    UpdateAnimation();
    UpdatePoseEvent();
}

// Before the trackers, so tracking still overrides what the pose leaves.
void HumanoidControl::UpdatePose() {
    if (!pose) return;
    pose->Show(this, 1.0f);
    // UpdateTargetsAndMovements begins by copying the targets to the rig. Without this read-back
    // it would overwrite what the pose left there.
    CopyRigToTargets();
}

void HumanoidControl::FixedUpdate() {
    DetermineCollision();
    CalculateMovement();
    CheckBodyPull();
    CheckGround();
    if (leftHandTarget) leftHandTarget->handMovements.FixedUpdate();
    if (rightHandTarget) rightHandTarget->handMovements.FixedUpdate();
}

void HumanoidControl::LateUpdate() {
    // Runs before CheckUpright, so that the neck height is judged on the corrected pose.
    PostAnimationCorrection();
    CheckUpright();
    Controllers::EndFrame();
}

void HumanoidControl::CalculateVelocityAcceleration() {
    engine::Transform* neck = headTarget ? headTarget->neck.target->transform.get() : nullptr;
    if (!neck) return;
    float now = engine::Time::time();
    // The heading is dear to compute (Euler angles); the neck does not move in between.
    float heading = 0.0f;
    bool haveHeading = false;
    // A lastTime of 0 means that there is no sample yet; the first call only stores one.
    if (lastTime > 0.0f) {
        float dt = now - lastTime;
        Vector3 v = -groundVelocity;
        if (avatarRig) {
            Vector3 d = neck->position() - lastHeadPosition;
            // An unmoved neck leaves the stored sample and its time alone, so the next dt reaches
            // back to the last sample taken.
            if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) return;
            // A sample without time passed would divide by zero.
            if (!(dt > 0.0f)) return;
            // The movement is turned into the neck's own axes, with z forward: 0.02 m straight
            // ahead in 0.01 s adds 2 m/s to z.
            v = v + neck->InverseTransformDirection(d) / dt;
            heading = neck->eulerAngles().y;
            haveHeading = true;
            // The difference is normalised because headings jump at the full turn: going from 350
            // to 10 degrees is a turn of 20, yet the plain difference is -340.
            turningVelocity = Tracking::Angle::Normalize(heading - lastHeadDirection) / dt;
        }
        // A remote avatar's velocity is not overwritten here, though its turning velocity is still
        // measured.
        if (!isRemote) velocity = v;
    }
    lastTime = now;
    lastHeadPosition = neck->position();
    lastHeadRotation = neck->rotation();
    lastHeadDirection = haveHeading ? heading : neck->eulerAngles().y;
}

void HumanoidControl::UpdateAnimation() {
    if (!targetsRig || !targetsRig->hasController()) return;
    // An empty parameter name means that the controller has no use for the value, so it is
    // skipped.
    auto set = [&](const std::string& name, float value) {
        if (!name.empty()) targetsRig->SetFloat(name, value);
    };
    set(animatorParameterForward, velocity.z);
    set(animatorParameterSideward, velocity.x);
    set(animatorParameterRotation, turningVelocity);
    // Sent relative to the model's neck height: a neck target at 1.2 with avatarNeckHeight 1.5
    // gives -0.3, a crouch.
    if (headTarget && headTarget->neck.target->transform)
        set(animatorParameterHeight, headTarget->neck.target->transform->position().y - avatarNeckHeight);
}

void HumanoidControl::PostAnimationCorrection() {
    if (!animatorEnabled || !animatorController || !targetsRig) return;
    // While a clip plays, the avatar takes over the rig's pose. As a child, the rig is carried
    // along and has to be put back: if the clip moved it 0.1 ahead, the avatar goes to 0.1, the
    // rig lands at 0.2 and is then reset to 0.1.
    if (targetsRig->GetCurrentAnimatorClipInfoCount(0) > 0) {
        engine::Transform* rig = targetsRig->transform();
        transform()->SetPositionAndRotation(rig->position(), rig->rotation());
        rig->SetPositionAndRotation(transform()->position(), transform()->rotation());
    }
    for (HandTarget* h : {leftHandTarget.get(), rightHandTarget.get()}) {
        if (!h || !h->hand.target->transform) continue;
        engine::Transform* t = h->hand.target->transform.get();
        // Tracking wins over the animation once its confidence is above 0.2, judged separately for
        // position and rotation. At exactly 0.2 the animated value stays.
        if (h->hand.target->confidence.position > 0.2f) t->SetPosition(h->transform()->position());
        if (h->hand.target->confidence.rotation > 0.2f) t->SetRotation(h->transform()->rotation());
    }
}

void HumanoidControl::CheckUpright() {
    if (OnNewNeckHeightEvent.empty() || !headTarget || !headTarget->neck.target->transform) return;
    engine::Transform* neck = headTarget->neck.target->transform.get();
    float frame = engine::Time::deltaTime();
    if (!(frame > 0.0f)) return;
    // Measured against the sample that CalculateVelocityAcceleration stored, divided by this
    // frame's time.
    float speed = Vector3::Distance(neck->position(), lastHeadPosition) / frame;
    float turn = Quaternion::Angle(lastHeadRotation, neck->rotation()) / frame;
    float tilt = Vector3::Angle(up(), headTarget->transform()->up());
    // Accepts only a nearly still, upright head: 0.0001 in a 0.01 s frame is a speed of 0.01 and
    // passes, while 0.0005 gives 0.05 and fails. A neck that has neither moved nor turned fails
    // too, as the sum must be above zero. Written as a negation, the test also rejects NaN.
    if (!(speed + turn > 0.0f && turn < 3.0f && speed < 0.02f && tilt < 4.0f)) return;
    float scale = realWorld()->localScale().y;
    // Dividing by such a scale would give a meaningless height. The warning is logged once per
    // avatar, as this can recur each frame.
    if (!std::isfinite(scale) || scale <= 1e-4f) {
        if (!uprightScaleWarned_) engine::Debug::LogWarning("Real World has no vertical scale; no neck height");
        uprightScaleWarned_ = true;
        return;
    }
    // Dividing by the tracking space's scale gives the player's real height: 1.5 at a scale of 1.2
    // is 1.25.
    float neckHeight = (headTarget->transform()->position().y - transform()->position().y) / scale;
    // Changes of up to 0.01 are ignored, so listeners are not called again for small sway.
    if (std::fabs(neckHeight - lastNeckHeight) <= 0.01f) return;
    lastNeckHeight = neckHeight;
    // Listeners must not add to or remove from this list while being called, since that would
    // invalidate the loop's iterators.
    if (neckHeight > 0.0f)
        for (auto& listener : OnNewNeckHeightEvent) listener(neckHeight);
}

// ---- locomotion requests and ground ----

void HumanoidControl::Move(const Vector3& v) { targetVelocity = v; }

void HumanoidControl::Stop() { targetVelocity = Vector3::zero; }

Vector3 HumanoidControl::GetHumanoidPosition() const {
    Vector3 p = transform()->position();
    engine::Transform* l = leftFootTarget ? leftFootTarget->foot.target->transform.get() : nullptr;
    engine::Transform* r = rightFootTarget ? rightFootTarget->foot.target->transform.get() : nullptr;
    // The position between the feet needs both of them; with one missing, the avatar's own
    // position is returned. The height is the avatar's own in either case.
    if (!l || !r) return p;
    Vector3 mid = (l->position() + r->position()) * 0.5f;
    return {mid.x, p.y, mid.z};
}

float HumanoidControl::GetDistanceToGroundAt(const Vector3& position, float maxDistance,
                                             engine::Ref<engine::Transform>& groundOut, Vector3& normal) {
    Vector3 u = up();
    // Set before the cast so that a miss still returns a usable normal.
    normal = u;
    // The layer table is fixed, so "NoHumanoid" is always this layer.
    const int mask = engine::Physics::kDefaultRaycastLayers & ~(1 << engine::LayerMask::kNoHumanoid);
    engine::Transform* head = headTarget ? headTarget->transform() : nullptr;
    // A remote avatar has no own body to skip.
    const engine::Rigidbody* own = !isRemote && characterRigidbody ? characterRigidbody.get() : nullptr;
    engine::RaycastHit nearest;
    // The ray starts maxDistance above the position and reaches as far below it, so ground on
    // either side is found. With maxDistance 1, ground 0.3 below is hit at 1.3 and gives -0.3;
    // ground above gives a positive value.
    if (!engine::Physics::RaycastNearestExcept(position + u * maxDistance, -u, nearest, 2.0f * maxDistance, mask,
                                               engine::QueryTriggerInteraction::Ignore, own, head)) {
        // A miss returns the lowest possible value, so a null ground is what tells it apart from
        // ground found right at the limit.
        groundOut = nullptr;
        return -maxDistance;
    }
    groundOut = nearest.transform();
    normal = nearest.normal;
    return maxDistance - nearest.distance;
}

float HumanoidControl::GetDistanceToGroundAt(const Vector3& position, float maxDistance) {
    engine::Ref<engine::Transform> g;
    Vector3 n;
    return GetDistanceToGroundAt(position, maxDistance, g, n);
}

// ---- registry ----

void HumanoidControl::AddHumanoid() {
    // Adding twice has no effect. The id is the index at the time of adding, so the third entry
    // gets 2, and it is set before the networking and the listeners see the avatar.
    if (HumanoidExists(this)) return;
    ExtendHumanoids(this);
    humanoidId = static_cast<int32_t>(R().humanoids.size()) - 1;
    humanoidNetworking = HumanoidNetworking::GetLocalHumanoidNetworking();
    if (humanoidNetworking && !isRemote) humanoidNetworking->InstantiateHumanoid(this);
    for (auto& listener : R().onNewHumanoid) listener(this);
}

bool HumanoidControl::HumanoidExists(HumanoidControl* h) {
    // Without this check, null could match the entry of a destroyed avatar.
    if (!h) return false;
    for (auto& e : R().humanoids)
        if (e.get() == h) return true;
    return false;
}

void HumanoidControl::ExtendHumanoids(HumanoidControl* h) { R().humanoids.emplace_back(h); }

void HumanoidControl::RemoveHumanoid() {
    if (!HumanoidExists(this)) return;
    // The network is told while the avatar is still registered. The check above keeps a second
    // call from reporting it again.
    if (humanoidNetworking && !isRemote) humanoidNetworking->DestroyHumanoid(this);
    RemoveHumanoid(this);
}

void HumanoidControl::RemoveHumanoid(HumanoidControl* h) {
    auto& list = R().humanoids;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == h) {
            list.erase(it);
            // Must return at once: erase has invalidated the iterator.
            return;
        }
}

bool HumanoidControl::IsVisible(engine::Camera* camera) const {
    if (!camera || !headTarget) return false;
    Vector3 s = camera->WorldToScreenPoint(headTarget->transform()->position());
    // Points behind the camera can also project onto the screen, hence the test on z. Only the
    // head target's position counts; objects in between are not considered.
    return s.x > 0.0f && s.x < camera->pixelWidth() && s.y > 0.0f && s.y < camera->pixelHeight() && s.z > 0.0f;
}

std::vector<HumanoidControl*> HumanoidControl::AllVisibleHumanoids(engine::Camera* camera) {
    std::vector<HumanoidControl*> visible;
    for (auto& e : R().humanoids)
        if (e && e->IsVisible(camera)) visible.push_back(e.get());
    return visible;
}

// ---- animator parameters ----

void HumanoidControl::SetAnimationParameterTrigger(std::string_view name) {
    // This and the three setters below address the targets rig, because that is where the
    // controller runs after Awake. Without a rig the value is dropped silently.
    if (targetsRig) targetsRig->SetTrigger(name);
}
void HumanoidControl::SetAnimationParameterFloat(std::string_view name, float value) {
    if (targetsRig) targetsRig->SetFloat(name, value);
}
void HumanoidControl::SetAnimationParameterInt(std::string_view name, int value) {
    if (targetsRig) targetsRig->SetInteger(name, value);
}
void HumanoidControl::SetAnimationParameterBool(std::string_view name, bool value) {
    if (targetsRig) targetsRig->SetBool(name, value);
}

} // namespace Kardel::Humanoid
