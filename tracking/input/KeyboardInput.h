#pragma once
// One list per configured key, fed 1 while the key is held and 0 otherwise.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/events/ControllerEventHandlers.h"
#include "engine/core/Behaviour.h"

namespace Kardel {

class KeyboardInput : public engine::Behaviour {
    VQ_TYPE(KeyboardInput, engine::Behaviour)

public:
    static const std::array<std::string, 7> eventTypeLabels;
    // Filled from the scene.
    std::vector<KeyboardEventHandlers> keyboardHandlers;

    void Update() override;
    static void Register(engine::TypeInfo& type);

private:
    bool ReadLists(std::string_view json, engine::SceneLinks& links);
};

} // namespace Kardel
