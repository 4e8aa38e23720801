/*
 * Trigger events keep a list of the scenery the head is in; the first entry and the last exit set
 * the head target's flag and ask for a fade. Initialize must have found a fader material first,
 * since without one both trigger handlers return before touching the list or the flag. A fade runs
 * as a coroutine on the material's alpha, one at a time, and StartFade decides whether it is
 * needed, instant or a reversal.
 */
#include "interaction/physics/HeadCollisionHandler.h"

#include <algorithm>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "tracking/xr/EngineVRHead.h"
#include "tracking/xr/ScreenFader.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HeadCollisionHandler)

void HeadCollisionHandler::Register(engine::TypeInfo& type) { type.Field("fadeTime", &HeadCollisionHandler::fadeTime); }

HeadTarget* HeadCollisionHandler::headTarget() const {
    HumanoidControl* h = humanoid.get();
    return h ? h->headTarget.get() : gameObject()->GetComponent<HeadTarget>();
}

void HeadCollisionHandler::AddHeadCollider(engine::GameObject* headObject) {
    if (!headObject) return;
    auto* head = headObject->GetComponent<HeadTarget>();
    // A head target that already has a body keeps it with its settings; the sphere is added in
    // either case, so a second call adds a second sphere.
    if (head && !head->headRigidbody) {
        auto* rb = headObject->GetComponent<engine::Rigidbody>();
        if (!rb) rb = headObject->AddComponent<engine::Rigidbody>();
        rb->SetMass(1.0f);
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
        head->headRigidbody = rb;
    }
    auto* sphere = headObject->AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(kHeadRadius);
    sphere->SetCenter({0.0f, 0.0f, kHeadForward});
    headCollider = sphere;
}

void HeadCollisionHandler::Initialize(HumanoidControl* h) {
    humanoid = h;
    HeadTarget* head = headTarget();
    if (head && head->collisionFader) FindFader();
}

void HeadCollisionHandler::FindFader() {
    HeadTarget* head = headTarget();
    auto* sensor = head ? dynamic_cast<EngineVRHead*>(head->engine.get()) : nullptr;
    engine::Transform* camera = sensor ? sensor->GetCameraTransform() : nullptr;
    engine::Transform* fader = camera ? ScreenFader::Find(camera) : nullptr;
    auto* renderer = fader ? fader->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    renderer->SetEnabled(true);
    fadeMaterial = renderer->sharedMaterial();
    SetAlpha(0.0f);
}

bool HeadCollisionHandler::IsScenery(const engine::Collider* c) {
    return c && !c->isTrigger() && c->gameObject()->isStatic;
}

float HeadCollisionHandler::alpha() const { return fadeMaterial ? fadeMaterial->color().a : 0.0f; }

void HeadCollisionHandler::SetAlpha(float a) {
    if (fadeMaterial) fadeMaterial->SetColor(engine::Color(0.0f, 0.0f, 0.0f, a));
}

void HeadCollisionHandler::OnTriggerEnter(engine::Collider* other) {
    if (!fadeMaterial || !IsScenery(other)) return;
    // One entry per collider: a repeated enter must not leave a duplicate or start the fade again.
    if (std::find(inside_.begin(), inside_.end(), engine::Ref<engine::Collider>(other)) != inside_.end()) return;
    inside_.emplace_back(other);
    if (inside_.size() > 1) return;
    engine::Debug::Log("Fade Out");
    if (HeadTarget* head = headTarget()) head->isInsideCollider = true;
    StartFade(true);
}

void HeadCollisionHandler::OnTriggerExit(engine::Collider* other) {
    if (!fadeMaterial || inside_.empty()) return;
    // A destroyed piece of scenery reads as none: it is left as well.
    const size_t before = inside_.size();
    // The scenery test is not repeated here, so a piece that became a trigger or stopped being
    // static since it was entered is still removed.
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [other](const engine::Ref<engine::Collider>& c) { return !c || c.get() == other; }),
                  inside_.end());
    // If nothing was removed the exit was for a collider never listed, and the view must not
    // change for it.
    if (inside_.size() == before || !inside_.empty()) return;
    engine::Debug::Log("Fade In");
    if (HeadTarget* head = headTarget()) head->isInsideCollider = false;
    StartFade(false);
}

void HeadCollisionHandler::StartFade(bool out) {
    // The opposite fade stops where it is; this one goes on from there.
    if (fading_) {
        // During a fade in, `faded` is still true from the black before it. Left so, a new fade
        // out would return early and stay at a partial alpha.
        StopCoroutine(running_);
        faded = false; // stopped short of either end
    }
    fading_ = false;
    const float from = alpha();
    // Nothing to do when the view is already at the end asked for.
    if (out ? faded : (!faded && from <= 0.0f)) return;
    if (fadeTime <= 0.0f) {
        SetAlpha(out ? 1.0f : 0.0f);
        faded = out;
        return;
    }
    // Set before StartCoroutine: should the routine finish within that call, the false it writes
    // has to stand.
    fading_ = true;
    running_ = StartCoroutine(Fade(out, from));
}

engine::Routine HeadCollisionHandler::Fade(bool out, float from) {
    // Linear in frame time at 1 / fadeTime per second, from the alpha reached.
    const float remaining = (out ? 1.0f - from : from) * fadeTime;
    float elapsed = 0.0f;
    SetAlpha(from);
    // Frame times summed in floats fall a hair short of the exact total.
    constexpr float kSlack = 1e-5f;
    while (elapsed + kSlack < remaining) {
        co_yield engine::WaitForEndOfFrame();
        elapsed += engine::Time::deltaTime();
        const float share = engine::Mathf::Clamp01(elapsed / fadeTime);
        SetAlpha(out ? std::min(1.0f, from + share) : std::max(0.0f, from - share));
    }
    // Lands on the exact end value, which the slack or a zero remaining time may have left unset.
    SetAlpha(out ? 1.0f : 0.0f);
    faded = out;
    fading_ = false;
}

} // namespace Kardel::Humanoid
