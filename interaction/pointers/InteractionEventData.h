#pragma once
#include "engine/core/Transform.h"
#include "engine/ui/EventData.h"

namespace Kardel {

// The slots of the pointer input module; a record's slot is its device.
enum class InputDeviceIDs { Head = 0, LeftHand = 1, RightHand = 2, Controller = 3 };

// Pointer event data of one module record: the slot and the transform that
// points, both rewritten every frame.
class InteractionEventData : public engine::PointerEventData {
public:
    using engine::PointerEventData::PointerEventData;

    int inputDevice = 0;
    engine::Ref<engine::Transform> transform;
};

} // namespace Kardel
