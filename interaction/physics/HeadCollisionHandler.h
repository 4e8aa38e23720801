#pragma once
// Fades the first-person view to black while the head is inside fixed
// scenery: a small trigger sphere on the head target notices solid
// colliders of static objects, and the camera's screen fader goes opaque
// over `fadeTime` and clear again when the head is out. The head target's
// `isInsideCollider` follows. Overlapping pieces of scenery are counted, so
// the view clears only when the last one is left; a fade asked for while
// the opposite one runs turns it round from the alpha reached.
#include <memory>
#include <vector>

#include "avatar/targets/HeadTarget.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class Material;
class SphereCollider;
} // namespace engine

namespace Kardel::Humanoid {

class HumanoidControl;

class HeadCollisionHandler : public engine::Behaviour, public HeadTarget::ICollisionHandler {
    VQ_TYPE(HeadCollisionHandler, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);

    static constexpr float kHeadRadius = 0.1f;
    // 5 cm ahead of the head target, in its own frame.
    static constexpr float kHeadForward = 0.05f;

    engine::Ref<HumanoidControl> humanoid;
    // The fader plane's material; none when there is no fader, and then nothing fades.
    std::shared_ptr<engine::Material> fadeMaterial;
    bool faded = false;    // fully black
    float fadeTime = 0.3f; // seconds; 0 or less fades at once
    engine::Ref<engine::SphereCollider> headCollider;

    // The head sphere (a trigger) and, when the head target has none, its kinematic body.
    void AddHeadCollider(engine::GameObject* headObject) override;
    void Initialize(HumanoidControl* humanoid) override;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // The fader's alpha now, 0 clear to 1 black; 0 without a fader.
    float alpha() const;

private:
    HeadTarget* headTarget() const;
    void FindFader();
    static bool IsScenery(const engine::Collider* collider);
    void StartFade(bool out);
    void SetAlpha(float alpha);
    engine::Routine Fade(bool out, float from);

    // The pieces of scenery the head is inside.
    std::vector<engine::Ref<engine::Collider>> inside_;
    engine::Coroutine running_;
    bool fading_ = false;
};

} // namespace Kardel::Humanoid
