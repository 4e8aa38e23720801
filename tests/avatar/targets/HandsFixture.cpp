/*
 * Builds avatars with hands for tests and supplies the doubles that stand in for hand interaction
 * and arm sensors. SetUp installs the sensor factories and, unless a test's flag turns it off, the
 * interaction service; Avatar then puts a HumanoidControl over a test model. The service and the
 * sensors write to one log owned by the fixture, so a test can compare the order of calls across
 * both. TearDown removes the service and the factories before the base class tears down.
 */
#include "HandsFixture.h"

#include "avatar/neighbours/TrackingFactories.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace vqtest {

using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

VQ_DEFINE_TYPE(HandSocketDouble)
VQ_DEFINE_TYPE(BasicHandPhysics)
VQ_DEFINE_TYPE(AdvancedHandPhysics)

namespace {
// A null hand is logged as "R", just like a right hand.
std::string Side(HandTarget* h) { return h && h->isLeft ? "L" : "R"; }

// Looks through direct children only and reuses the first match, so repeated calls with one name
// keep a single node under the bone.
engine::Transform* Child(engine::Transform* parent, const char* name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject()->name == name) return parent->GetChild(i);
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->transform();
}
} // namespace

void RecordingInteraction::Note(const char* call, HandTarget* h) { log_.push_back(std::string(call) + " " + Side(h)); }

// The check is logged even with nothing held. With openHand set and an object in the left hand,
// the log gets "CheckLetGo L" and then "LetGo L".
void RecordingInteraction::CheckLetGo(HandTarget* h) {
    Note("CheckLetGo", h);
    if (openHand && h->grabbedObject) LetGo(h);
}

void RecordingInteraction::Grab(HandTarget* h, GameObject* obj, bool) {
    Note("Grab", h);
    if (!obj) return;
    h->grabbedObject = obj;
    auto* rb = obj->GetComponent<engine::Rigidbody>();
    // An object without a rigidbody is still held, with both rigidbody flags false.
    h->grabbedRigidbody = rb != nullptr;
    h->grabbedKinematicRigidbody = rb && rb->isKinematic();
    h->grabType = HandTarget::GrabType::Palm;
}

void RecordingInteraction::LetGo(HandTarget* h) {
    Note("LetGo", h);
    // The call is already logged at this point, so a "LetGo" entry alone does not prove that an
    // object was released.
    if (!h->hand.bone->transform || !h->grabbedObject) return;
    HandTarget::TmpDisableCollisions(h, 0.2f);
    h->grabbedObject = nullptr;
    h->twoHandedGrab = false;
    h->grabType = HandTarget::GrabType::None;
}

engine::Component* RecordingInteraction::CreateGrabSocket(HandTarget* h) {
    Note("CreateGrabSocket", h);
    engine::Transform* bone = h->hand.bone->transform.get();
    if (!bone) return nullptr;
    engine::Transform* t = Child(bone, "Grab Socket");
    t->SetPositionAndRotation(h->palmPosition(), h->palmRotation());
    return t->gameObject()->AddComponent<HandSocketDouble>();
}

engine::Component* RecordingInteraction::CreatePinchSocket(HandTarget* h) {
    Note("CreatePinchSocket", h);
    engine::Transform* bone = h->hand.bone->transform.get();
    engine::Transform* target = h->hand.target->transform.get();
    if (!bone || !target) return nullptr;
    engine::Transform* t = Child(bone, "Pinch Socket");
    // The offset is in the hand target's space and mirrored in x for the left hand, while the
    // rotation comes from the hand bone and is the same for both sides.
    t->SetPositionAndRotation(target->TransformPoint({h->isLeft ? -0.1f : 0.1f, -0.035f, 0.03f}),
                              h->hand.bone->targetRotation() * Quaternion::Euler(355, 190, 155));
    return t->gameObject()->AddComponent<HandSocketDouble>();
}

void RecordingInteraction::DeterminePalmPosition(HandTarget* h) {
    Note("DeterminePalmPosition", h);
    engine::Transform* bone = h->hand.bone->transform.get();
    if (!bone) return;
    engine::Transform* palm = Child(bone, "Hand Palm");
    engine::Transform* k = h->fingers.index.proximal.bone->transform.get();
    if (!k) k = h->fingers.middle.proximal.bone->transform.get();
    // The palm starts nine tenths of the way from the hand bone to the knuckle. With the knuckle
    // 0.1 away, p lies 0.09 out and f below is the remaining 0.01, which still points at the
    // knuckle.
    Vector3 p =
        k ? bone->position() + (k->position() - bone->position()) * 0.9f : bone->position() + Vector3(0.1f, 0, 0);
    Vector3 f = k ? k->position() - p : (h->isLeft ? Vector3::left : Vector3::right);
    Quaternion r = Quaternion::LookRotation(f, h->hand.bone->targetRotation() * Vector3::up) *
                   (h->isLeft ? Quaternion::Euler(0, -45, -90) : Quaternion::Euler(0, 45, 90));
    palm->SetPositionAndRotation(p + r * Vector3(h->isLeft ? 0.02f : -0.02f, -0.02f, 0), r);
    h->handPalm = palm;
}

void RecordingInteraction::StartInteraction(HandTarget* h) {
    Note("StartInteraction", h);
    // A remote avatar keeps its input module as it was; a hand without a humanoid passes this
    // check and stores null.
    if (h->humanoid && h->humanoid->isRemote) return;
    h->inputModule = h->humanoid.get();
}

void ScriptedArmSensor::Update() {
    HandTarget* h = hand();
    log_.push_back(name_ + " " + Side(h));
    if (script && h) script(h);
}

void ScriptedArmSensor::Vibrate(float seconds, float strength) {
    log_.push_back("Vibrate " + name_ + " " + std::to_string(seconds).substr(0, 3) + " " +
                   std::to_string(strength).substr(0, 3));
}

HandTarget* ScriptedArmSensor::hand() const { return dynamic_cast<HandTarget*>(target.get()); }

void HandsTest::SetUp() {
    WorldTest::SetUp();
    Kardel::TrackingFactories f;
    auto make = [this](const char* name) {
        // The sensor is made when the factory is called, not here. The caller owns it; the sensors
        // list keeps a plain pointer that is valid only while that owner lives.
        return [this, name] {
            auto s = std::make_unique<ScriptedArmSensor>(name, log);
            sensors.push_back(s.get());
            return s;
        };
    };
    f.armPredictor = make("armPredictor");
    f.armAnimator = make("armAnimator");
    f.engineVRHand = make("engine");
    f.oculusHand = make("oculus");
    Kardel::TrackingFactories::Install(std::move(f));
    interaction = std::make_shared<RecordingInteraction>(log);
    if (installInteraction) HandInteraction::Install(interaction);
}

void HandsTest::TearDown() {
    HandInteraction::Install(nullptr);
    Kardel::TrackingFactories::Install({});
    WorldTest::TearDown();
}

HumanoidControl* HandsTest::Avatar(const engine::TestAvatarOptions& options, const Vector3& at) {
    // Applied again here, so a test can change the flag after SetUp and still have it count for
    // the next avatar.
    if (installInteraction)
        HandInteraction::Install(interaction);
    else
        HandInteraction::Install(nullptr);
    GameObject* root = GameObject::Create("Avatar");
    root->transform()->SetPosition(at);
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model, options);
    // Added last, so the model already hangs under the root when the component first looks for it.
    return root->AddComponent<HumanoidControl>();
}

} // namespace vqtest
