/*
 * Links the avatar's head with the scene camera. Start finds or makes the tracking root and the
 * camera, then CheckCameraLocation hangs the camera under the root when a device is set, or on the
 * head bone when there is none. From then on Update moves the head from the camera or, without a
 * device, the camera from the head. The head target's confidences decide what may be overwritten,
 * and a well-known head position shifts the tracking root instead. The offset head2eyes converts
 * between head and camera in both directions.
 */
#include "tracking/xr/EngineVRHead.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/EngineVRDevice.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioListener.h"
#include "engine/render/Camera.h"
#include "tracking/oculus/OculusDevice.h"
#include "tracking/xr/EngineVRDetector.h"
#include "tracking/xr/ScreenFader.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;
using Device = EngineVRDevice::XRDeviceType;

namespace {

engine::Camera* FirstCamera(HeadTarget* head) {
    // Inactive cameras count as well: Start switches the camera's object off for a disabled
    // sensor, and it must still be found afterwards.
    return head ? head->gameObject()->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

EngineVRHead* EngineHead(HeadTarget* head) { return head ? dynamic_cast<EngineVRHead*>(head->engine.get()) : nullptr; }

// With an XR device the camera lives under the tracking root, no longer under
// the head: the sensor's own camera counts first, so that a later check
// neither adds a second camera nor misses the one to remove.
engine::Camera* KnownCamera(HeadTarget* head) {
    EngineVRHead* sensor = EngineHead(head);
    if (sensor && sensor->cameraTransform)
        if (auto* camera = sensor->cameraTransform->gameObject()->GetComponent<engine::Camera>()) return camera;
    return FirstCamera(head);
}

// Play is always on in this system, so destruction waits for the frame's end.
void DestroyCameraObject(engine::Camera* camera) {
    if (camera) engine::Object::Destroy(camera->gameObject());
}

engine::Camera* NewCamera(engine::Transform* parent, const Vector3& position, const Quaternion& rotation) {
    engine::GameObject* go = engine::GameObject::Create(EngineVRHead::cameraName);
    go->tag = engine::Camera::kMainCameraTag;
    auto* camera = go->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.1f;
    go->transform()->SetParent(parent, false);
    // Set as a world pose after parenting, so the parent's own pose does not shift the result.
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    go->AddComponent<engine::AudioListener>();
    return camera;
}

float UserEyeHeight() { return Tracking::OculusDevice::eyeHeight(); }

} // namespace

engine::Transform* EngineVRHead::HeadTransform() const {
    HeadTarget* head = headTarget();
    if (!head) return nullptr;
    return head->head.target->transform ? head->head.target->transform.get() : head->transform();
}

void EngineVRHead::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    HeadSensor::Start(h, targetTransform);
    HeadTarget* head = headTarget();
    engine::Camera* found = FirstCamera(head);
    camera = found;
    if (!enabled) {
        // The avatar keeps a scene camera of its own only while this sensor runs.
        if (found) found->gameObject()->SetActive(false);
        return;
    }
    engineVRroot = GetRoot(h);
    // DetachCamera sets the same height for this device, so a change here has to be made there
    // too.
    if (engineVRroot && EngineVRDevice::xrDevice() == Device::Oculus)
        engineVRroot->SetLocalPosition(Vector3(0.0f, UserEyeHeight(), 0.0f));
    camera = CheckCamera(head);
    if (!camera && cameraTransform) {
        cameraTransform->gameObject()->SetActive(true);
        camera = FirstCamera(head);
    } else if (camera) {
        cameraTransform = camera->transform();
    }
    // Comes last because DetachCamera needs both engineVRroot and cameraTransform and does nothing
    // without them.
    CheckCameraLocation();
}

engine::Transform* EngineVRHead::GetRoot(HumanoidControl* h) {
    if (!h) return nullptr;
    engine::Transform* realWorld = Tracker::GetRealWorld(h->transform());
    // Looked for only under this Real World, so a root elsewhere in the scene is not taken over.
    engine::Transform* root = realWorld->Find(EngineVRDetector::trackerName);
    if (!root) root = engine::GameObject::Create(EngineVRDetector::trackerName)->transform();
    root->SetParent(realWorld);
    return root;
}

void EngineVRHead::Update() {
    if (enabled) UpdateTargetTransform();
}

engine::Camera* EngineVRHead::CheckCamera(HeadTarget* head) {
    if (!head) return nullptr;
    if (head->engine && head->engine->enabled) return AddCamera(head);
    // Here a disabled sensor's camera is destroyed, whereas Start only deactivates it.
    RemoveCamera(head);
    return nullptr;
}

engine::Camera* EngineVRHead::AddCamera(HeadTarget* head) {
    if (!head) return nullptr;
    engine::Camera* camera = KnownCamera(head);
    if (!camera) {
        // Measured before the camera exists: the eye point prefers a child camera.
        Vector3 eyes = head->GetEyePosition();
        HipsTarget* hips = head->humanoid ? head->humanoid->hipsTarget.get() : nullptr;
        // Only the yaw is taken, so that the new camera starts level: hips turned by (10, 30, 5)
        // give (0, 30, 0).
        float yaw = hips ? hips->transform()->eulerAngles().y : 0.0f;
        camera = NewCamera(head->transform(), eyes, Quaternion::Euler(0.0f, yaw, 0.0f));
        if (EngineVRHead* sensor = EngineHead(head)) sensor->cameraTransform = camera->transform();
    }
    // Done for a camera found as well as for a new one, so a changed collisionFader takes effect
    // at the next check.
    if (head->collisionFader)
        AddScreenFader(camera);
    else
        RemoveScreenFader(camera->transform());
    return camera;
}

void EngineVRHead::RemoveCamera(HeadTarget* head) { DestroyCameraObject(KnownCamera(head)); }

// Unlike the overload for a head, this one places a new camera at the transform's own position and
// adds the fader in every case.
engine::Camera* EngineVRHead::AddCamera(engine::Transform* targetTransform) {
    if (!targetTransform) return nullptr;
    engine::Camera* camera = targetTransform->gameObject()->GetComponentInChildren<engine::Camera>(true);
    if (!camera) {
        camera = NewCamera(targetTransform, targetTransform->position(),
                           Quaternion::Euler(0.0f, targetTransform->eulerAngles().y, 0.0f));
    }
    AddScreenFader(camera);
    return camera;
}

void EngineVRHead::RemoveCamera(engine::Transform* targetTransform) {
    if (targetTransform)
        DestroyCameraObject(targetTransform->gameObject()->GetComponentInChildren<engine::Camera>(true));
}

void EngineVRHead::AddScreenFader(engine::Camera* camera) {
    // An existing fader ends the call, so repeated checks do not stack them.
    if (!camera || ScreenFader::Find(camera->transform())) return;
    ScreenFader::Create(camera->transform(), camera->nearClipPlane);
}

void EngineVRHead::RemoveScreenFader(engine::Transform* t) {
    // Removed at once, since AddScreenFader would otherwise still find the old fader and add none.
    if (engine::Transform* fader = ScreenFader::Find(t)) engine::Object::DestroyImmediate(fader->gameObject());
}

engine::Camera* EngineVRHead::GetCamera(HeadTarget* head) {
    EngineVRHead* sensor = EngineHead(head);
    // An enabled sensor without a camera gets one made here; with a disabled or missing sensor
    // only a camera already beneath the head is returned.
    if (sensor && sensor->camera) return sensor->camera.get();
    if (sensor && sensor->enabled) return CheckCamera(head);
    return FirstCamera(head);
}

void EngineVRHead::CheckCameraLocation() {
    HeadTarget* head = headTarget();
    if (!head) return;
    if (cameraTransform) {
        // Cardboard, which the detector reports when XR is off, counts as a device here, so that
        // camera goes under the root too.
        if (EngineVRDevice::xrDevice() != Device::None) {
            DetachCamera();
        } else if (engine::Transform* bone = head->head.bone->transform.get()) {
            engine::Transform* t = HeadTransform();
            // The bone only carries the camera; the pose comes from the head target, so a bone
            // that sits apart from it does not pull the camera off the eyes.
            cameraTransform->SetParent(bone, true);
            cameraTransform->SetRotation(t->rotation());
            cameraTransform->SetPosition(t->position() + t->rotation() * head->head2eyes);
        }
    }
    // Leads from the eyes back to the head: an offset of (0, 0.1, 0.1) gives (0, -0.1, -0.1).
    sensor2TargetPosition = -head->head2eyes;
    sensor2TargetRotation = Quaternion::identity;
}

void EngineVRHead::DetachCamera() {
    engine::Transform* t = HeadTransform();
    if (!engineVRroot || !cameraTransform || !t) return;
    engineVRroot->SetRotation(t->rotation());
    cameraTransform->SetParent(engineVRroot.get(), true);
    // The camera keeps its world pose while the root moves: a headset puts it
    // where it tracks it every frame, but an untracked camera (no XR running)
    // would otherwise carry the root's lift on top of the eye height it has.
    const Vector3 cameraPosition = cameraTransform->position();
    const Quaternion cameraRotation = cameraTransform->rotation();
    switch (EngineVRDevice::xrDevice()) {
    case Device::Oculus:
        engineVRroot->SetLocalPosition(Vector3(0.0f, UserEyeHeight(), 0.0f));
        break;
    case Device::OpenVR:
    case Device::WindowsMR:
        // Only the root's rotation has changed for these two; its position is kept.
        break;
    default:
        // With the root on the head, a node pose of zero falls at the head's position.
        engineVRroot->SetPosition(t->position());
        break;
    }
    cameraTransform->SetPositionAndRotation(cameraPosition, cameraRotation);
}

void EngineVRHead::UpdateTargetTransform() {
    HeadTarget* head = headTarget();
    engine::Transform* t = HeadTransform();
    if (!head || !t || !cameraTransform) return;
    if (EngineVRDevice::xrDevice() == Device::None) {
        UpdateCamera();
        return;
    }
    auto& confidence = head->head.target->confidence;
    // A position above 0.6 comes from a better source and is kept. The 0.5 written below stays
    // under that limit, so the head's own result does not trigger the shift. This step runs before
    // the rotation changes, because the eye point is computed from the head's current pose.
    if (confidence.position > 0.6f) AdjustTrackingRoot();
    // A rotation of 0.9 or better is left alone; a weaker one is replaced and raised to 0.9, so
    // later readers see it as set.
    if (confidence.rotation < 0.9f) {
        confidence.rotation = 0.9f;
        t->SetRotation(cameraTransform->rotation());
    }
    if (confidence.position < 0.5f) {
        confidence.position = 0.5f;
        // Steps back from the eyes in the camera's axes: an unrotated camera at (0, 1.7, 0) with
        // head2eyes (0, 0.1, 0.1) puts the head at (0, 1.6, -0.1).
        t->SetPosition(cameraTransform->TransformPoint(-head->head2eyes));
    }
}

void EngineVRHead::UpdateCamera() {
    HeadTarget* head = headTarget();
    engine::Transform* t = HeadTransform();
    const auto& confidence = head->head.target->confidence;
    // At zero confidence the camera keeps its last pose. The pointers are used unchecked because
    // UpdateTargetTransform has tested them.
    if (confidence.rotation > 0.0f) cameraTransform->SetRotation(t->rotation());
    if (confidence.position > 0.0f) cameraTransform->SetPosition(t->position() + t->rotation() * head->head2eyes);
}

void EngineVRHead::AdjustTrackingRoot() {
    engine::Transform* root = cameraTransform->parent();
    if (!root) return;
    Vector3 cameraPosition = cameraTransform->position();
    // The shift from the camera to where the head says the eyes are: eyes at (0, 1.7, 0) and a
    // camera at (0, 1.6, 0.1) give (0, 0.1, -0.1).
    Vector3 delta = HeadTransform()->TransformPoint(headTarget()->head2eyes) - cameraPosition;
    root->SetPosition(root->position() + delta);
    // Moving the root carries the camera along, so its world position is put back and only the
    // root keeps the shift.
    cameraTransform->SetPosition(cameraPosition);
}

} // namespace Kardel::Humanoid
