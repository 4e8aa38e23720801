/*
 * Swaps the sprite of the Image on its own object at each press. The sprite on show is the only
 * record of which side is up.
 */
#include "venue/ui/IxoButtonSwapButtomImage.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(IxoButtonSwapButtomImage)

void IxoButtonSwapButtomImage::Register(engine::TypeInfo& type) {
    type.Field("isButtonActivated", &IxoButtonSwapButtomImage::isButtonActivated)
        .Method("OnButtonPress", &IxoButtonSwapButtomImage::OnButtonPress);
}

void IxoButtonSwapButtomImage::Awake() {
    image = gameObject()->GetComponent<engine::Image>();
    button = gameObject()->GetComponent<engine::Button>();
    if (button) {
        // The listener tests a handle, as the button may still fire after this component is gone.
        engine::Ref<IxoButtonSwapButtomImage> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnButtonPress();
        });
    }
}

void IxoButtonSwapButtomImage::OnButtonPress() {
    if (!isButtonActivated || !image) return;
    // A sprite that is neither of the two gives way to defaultSprite.
    image->sprite = image->sprite == defaultSprite ? toggleSprite : defaultSprite;
}
