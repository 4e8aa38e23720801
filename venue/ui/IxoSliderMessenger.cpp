/*
 * Turns each change of the Slider on its own object into a message, sent to the receiver or, with
 * isAppliedToChildren, to its children instead.
 */
#include "venue/ui/IxoSliderMessenger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(IxoSliderMessenger)

void IxoSliderMessenger::Register(engine::TypeInfo& type) {
    type.Field("isAppliedToChildren", &IxoSliderMessenger::isAppliedToChildren)
        .Method("OnSliderMoved", &IxoSliderMessenger::OnSliderMoved);
}

void IxoSliderMessenger::Awake() {
    slider = gameObject()->GetComponent<engine::Slider>();
    if (slider) slider->onValueChanged.AddListener(Guarded([this](float value) { OnSliderMoved(value); }));
}

void IxoSliderMessenger::OnSliderMoved(float value) {
    engine::GameObject* receiver = Receiver();
    // The child loop bypasses Send and its check for an empty name, so the name is tested here.
    if (!receiver || functionName.empty()) return;
    if (!isAppliedToChildren) {
        Send(functionName, engine::Value(value));
        return;
    }
    engine::Transform* parent = receiver->transform();
    // Only direct children are addressed; the receiver itself is left out.
    for (int i = 0; i < parent->childCount(); ++i)
        parent->GetChild(i)->gameObject()->SendMessage(functionName, engine::Value(value),
                                                       engine::SendMessageOptions::DontRequireReceiver);
}
