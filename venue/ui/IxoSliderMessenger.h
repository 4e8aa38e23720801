#pragma once
// A slider that sends its new value; optionally to each child of the receiver.
#include "engine/ui/Selectable.h"
#include "venue/ui/IxoMessenger.h"

class IxoSliderMessenger : public IxoMessenger {
    VQ_TYPE(IxoSliderMessenger, IxoMessenger)

public:
    IxoSliderMessenger() = default;
    IxoSliderMessenger(const IxoSliderMessenger& other) = default;

    engine::Ref<engine::Slider> slider;
    bool isAppliedToChildren = false;

    void Awake() override;
    void OnSliderMoved(float value);
    static void Register(engine::TypeInfo& type);
};
