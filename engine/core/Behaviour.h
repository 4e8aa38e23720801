#pragma once
// A component with an enabled flag and the frame callbacks. The system's
// behaviours derive from it; engine components that need only the flag pass
// `false` so the frame loop does not visit them.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Collision;

class Behaviour : public Component {
    VQ_TYPE(Behaviour, Component)

public:
    explicit Behaviour(bool receivesFrameCallbacks = true) : frameCallbacks_(receivesFrameCallbacks) {}
    Behaviour(const Behaviour& other)
        : Component(other), enabled_(other.enabled_), frameCallbacks_(other.frameCallbacks_) {}
    ~Behaviour() override;

    Behaviour* AsBehaviour() override { return this; }
    using Component::AsBehaviour;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Routines: the first step runs inside the call. They stop when the object
    // is destroyed or deactivated.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // A class without its own frame callback leaves it to these, which note
    // that they ran: the world's frame loop then stops visiting the behaviour
    // for it. An override never calls them.
    virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void Update() { lacks_ |= kLacksUpdate; }
    virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }

    // Contacts and triggers, reported by the physics step.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

    // Pointer on this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}

    // After a camera on this object has rendered; the immediate-mode UI pass.
    virtual void OnPostRender() {}
    virtual void OnGUI() {}

    bool receivesFrameCallbacks() const { return frameCallbacks_; }

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool frameCallbacks_ = true;
    bool enableCalled_ = false; // between OnEnable and OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    // Bit i: frame callback i (World::FrameCallback) is the no-op above.
    static constexpr uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;
    uint8_t lacks_ = 0;
    int slot_ = -1; // index in the world's frame list
};

} // namespace engine
