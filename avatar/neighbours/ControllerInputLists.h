#pragma once
// What the event framework needs of the tracking layer's controller input:
// its ten left and ten right controller lists, into which zones and sockets
// lend their first events. The controller input component implements it.
#include <array>

#include "avatar/events/ControllerEventHandlers.h"

namespace engine {
class GameObject;
}

namespace Kardel {

enum class Side;

class ControllerInputLists {
public:
    virtual ~ControllerInputLists() = default;

    std::array<ControllerEventHandlers, 10> leftInputEvents = ControllerEventHandlers::Layout(true);
    std::array<ControllerEventHandlers, 10> rightInputEvents = ControllerEventHandlers::Layout(false);

    std::array<ControllerEventHandlers, 10>& InputEvents(bool left) {
        return left ? leftInputEvents : rightInputEvents;
    }

    // The one on the object itself, else the nearest on its parents; none without.
    static ControllerInputLists* FindOn(engine::GameObject* obj);
    static ControllerInputLists* FindInParents(engine::GameObject* obj);
};

} // namespace Kardel
