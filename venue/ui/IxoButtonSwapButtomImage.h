/*
 * Declares a button that keeps its image and button handles, both looked up in Awake, and the two
 * sprites it swaps.
 */
#pragma once
// A button whose image swaps between two sprites on each click while activated.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class IxoButtonSwapButtomImage : public engine::Behaviour {
    VQ_TYPE(IxoButtonSwapButtomImage, engine::Behaviour)

public:
    IxoButtonSwapButtomImage() = default;
    IxoButtonSwapButtomImage(const IxoButtonSwapButtomImage& other) = default;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;
    // While false, a press leaves the image alone; the listener stays attached.
    bool isButtonActivated = true;
    std::shared_ptr<engine::Sprite> defaultSprite, toggleSprite;

    void Awake() override;
    void OnButtonPress();
    static void Register(engine::TypeInfo& type);
};
