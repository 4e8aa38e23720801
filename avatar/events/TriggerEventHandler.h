#pragma once
// A trigger zone: pushes the objects that enter and leave it, and lends its
// first controller events to the controller input that enters, so buttons
// do something only while the hand is inside. Occupants are counted per
// object: an exit pushes none only once the zone is empty, otherwise a
// remaining occupant. A lending belongs to the controller input that
// received it and comes back when that input's last collider leaves.
#include <array>
#include <vector>

#include "avatar/events/ControllerEventHandlers.h"
#include "avatar/events/EventHandlers.h"
#include "engine/core/Behaviour.h"

namespace engine {
class SceneLinks;
}

namespace Kardel {

class ControllerInputLists;

class TriggerEventHandler : public engine::Behaviour {
    VQ_TYPE(TriggerEventHandler, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);
    TriggerEventHandler();
    // A copy lends nothing and holds no occupants.
    TriggerEventHandler(const TriggerEventHandler& other);

    GameObjectEventHandlers triggerHandlers;
    std::array<ControllerEventHandlers, 10> leftInputEvents;
    std::array<ControllerEventHandlers, 10> rightInputEvents;
    // A controller input currently holds the lent events.
    bool entered = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void RemapReferences(const engine::ObjectRemap& remap) override;

    bool ReadTriggerHandlers(std::string_view json, engine::SceneLinks& links);
    bool ReadLeftInputEvents(std::string_view json, engine::SceneLinks& links);
    bool ReadRightInputEvents(std::string_view json, engine::SceneLinks& links);

private:
    struct Occupant {
        engine::Ref<engine::GameObject> object;
        int colliders = 0;
    };
    void Lend(ControllerInputLists& input);
    void TakeBack(ControllerInputLists& input);
    void PruneOccupants();

    std::vector<Occupant> occupants_;
    // The controller input that holds the lent events, and how many of its colliders are inside.
    engine::Ref<engine::Component> lentTo_;
    int lentColliders_ = 0;
};

} // namespace Kardel
