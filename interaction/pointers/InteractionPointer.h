#pragma once
// A pointer along its object's forward axis. While active it casts a ray
// every frame (straight, a Bezier arc, a ballistic arc or a sphere sweep),
// puts its focus-point object where the ray ends, and raises UI pointer
// events on the object hit with the event data of its slot in the scene's
// pointer input module: enter and select when the focus arrives, exit and
// deselect when it leaves, down on a press, up and click on a release. The
// ray tools (teleporters, the telegrabber, the venue's gesture teleporter)
// derive from it: an override of the creation or frame step calls the base
// first.
#include <memory>
#include <vector>

#include "avatar/events/EventHandlers.h"
#include "core/services/InteractionServices.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class EventSystem;
class LineRenderer;
class Rigidbody;
} // namespace engine

namespace Kardel {

class InteractionModule;
class InteractionEventData;

namespace detail {
// The pointer as the venue reaches it; its fields carry the names of the
// interface's readers, so the readers forward from here.
class PointerInterface : public virtual IInteractionPointer {
public:
    int rayType() const override { return RayTypeValue(); }
    float maxDistance() const override { return MaxDistanceValue(); }
    engine::GameObject* focusPointObj() const override { return FocusPointValue(); }
    bool active() const override { return ActiveValue(); }

protected:
    virtual int RayTypeValue() const = 0;
    virtual float MaxDistanceValue() const = 0;
    virtual engine::GameObject* FocusPointValue() const = 0;
    virtual bool ActiveValue() const = 0;
};
} // namespace detail

class InteractionPointer : public engine::Behaviour, public detail::PointerInterface {
    VQ_TYPE(InteractionPointer, engine::Behaviour)

public:
    enum class RayType { Straight = 0, Bezier = 1, Gravity = 2, SphereCast = 3 };
    using PointerType = IInteractionPointer::PointerType;

    static constexpr float kMinResolution = 0.01f;    // m; below it a curve would need no end of points
    static constexpr float kDefaultResolution = 0.2f; // m

    InteractionPointer();
    InteractionPointer(const InteractionPointer& other);
    ~InteractionPointer() override;

    bool active = true;
    float timedClick = 0.0f; // s; 0: no dwell click
    engine::Ref<engine::GameObject> focusPointObj;
    engine::Ref<engine::GameObject> objectInFocus;
    RayType rayType = RayType::Straight;
    float maxDistance = 10.0f; // m
    float resolution = kDefaultResolution;
    float speed = 3.0f;  // m/s
    float radius = 0.1f; // m
    GameObjectEventHandlers focusEvent;
    Vector3EventList focusPointEvent;
    GameObjectEventHandlers clickEvent;
    BoolEvent activeEvent{EventHandler::Type::OnChange};

    // "Interaction Pointer" under the parent, with its focus point "FocusPoint".
    static InteractionPointer* Add(engine::Transform* parentTransform, PointerType pointerType = PointerType::Ray);

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual InteractionModule* CreateInteractionModule();
    virtual engine::EventSystem* CreateEventSystem();
    virtual void UpdateStraight();
    virtual void UpdateBezier();
    virtual const std::vector<engine::Vector3>& UpdateBezierCurve(engine::Transform& transform, float maxDistance,
                                                                  engine::Vector3& normal,
                                                                  engine::GameObject*& focusObject);
    virtual void UpdateGravity();
    virtual void UpdateGravityCurve(engine::Transform& transform, float forwardSpeed, engine::Vector3& normal,
                                    engine::GameObject*& hitObject);
    virtual void UpdateSpherecast();
    void Click(bool clicking) override;
    void Click();
    void Activation(bool active) override;
    virtual void ActivateClick(bool active);

    engine::Vector3 GetPoint(float t, const engine::Transform& transform) const;
    engine::Vector3 GetVelocity(float t, const engine::Transform& transform) const;
    static engine::Vector3 GetBezierPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                          const engine::Vector3& p2, float t);
    static engine::Vector3 GetBezierFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                                    const engine::Vector3& p2, float t);
    void UpdateFocus();
    void UpdateFocusPoint();

    void LaunchRigidbody(engine::Rigidbody* rigidbody);
    void LaunchPrefab(engine::GameObject* prefab);
    void ApplyForce(float magnitude);

    // The module slot (3 to 7), or -1 when the module had none free.
    int interactionSlot() const { return interactionID; }
    InteractionModule* module() const;
    const std::vector<engine::Vector3>& curve() const { return curvePoints; }
    engine::LineRenderer* line() const;

    // ---- IInteractionPointer ----
    void SetRayType(int value) override { rayType = static_cast<RayType>(value); }
    void SetMaxDistance(float metres) override { maxDistance = metres; }
    // Takes the new focus point's line as the pointer's line; a focus point
    // made at creation for want of one is removed.
    void SetFocusPointObj(engine::GameObject* focusPoint) override;
    // Toggles aiming and acting: on when off, a click and off when on.
    void ActivateClick() override { ActivateClick(!active); }

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

protected:
    bool hasClicked = false;
    engine::Ref<InteractionModule> interactionModule;
    int interactionID = -1;
    engine::Ref<engine::LineRenderer> lineRenderer;
    float focusTimeToTouch = 0.0f, focusStart = 0.0f;
    engine::Vector3 startPosition, intermediatePosition, endPosition;
    engine::Ref<engine::GameObject> previousObjectInFocus;

    InteractionEventData* eventData() const;
    // Exit and deselect on the object, enter and select on another.
    void SendExit(engine::GameObject* object);
    void SendEnter(engine::GameObject* object);

    int RayTypeValue() const override { return static_cast<int>(rayType); }
    float MaxDistanceValue() const override { return maxDistance; }
    engine::GameObject* FocusPointValue() const override { return focusPointObj.get(); }
    bool ActiveValue() const override { return active; }

private:
    void MakeCurve();
    void TakeLine();
    void PlaceFocusPoint(const engine::Vector3& position, const engine::Quaternion& rotation);
    void SetLine(const std::vector<engine::Vector3>& worldPoints);

    int nCurveSegments = 0;
    std::vector<engine::Vector3> curvePoints;
    std::vector<engine::Vector3> linePoints_;
    engine::Ref<engine::GameObject> madeFocusPoint_;
};

} // namespace Kardel
