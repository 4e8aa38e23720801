#pragma once
// A world-space button pressed by looking at it: it fills while the gaze
// rests on it (the avatar's gaze step calls OnPointerEnter and OnPointerExit,
// and so do the pointers' enter and exit events) and sends its named message
// when full. Mouse clicks act at once (or on release). The schedule switches
// it on at its time.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "venue/IScheduleButton.h"

namespace engine {
class AudioSource;
class Image;
class BaseEventData;
} // namespace engine

class CHWorldLookAtButton : public engine::Behaviour, public IScheduleButton {
    VQ_TYPE(CHWorldLookAtButton, engine::Behaviour)

public:
    static constexpr const char* kEnterClip = "Click_Standard_00";
    static constexpr const char* kSelectedClip = "Slide_Soft_00";
    static constexpr const char* kFillTemplate = "FillerBox";
    // A release farther than this from its press (pixels) is a drag, not a click.
    static constexpr float kClickSlop = 5.0f;

    CHWorldLookAtButton() = default;
    CHWorldLookAtButton(const CHWorldLookAtButton& other) = default;

    engine::Ref<engine::GameObject> target;
    std::string targetName;
    std::string functionName;
    std::vector<std::string> functionNames;
    float fillRate = 0.05f;
    engine::Color fillColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Ref<engine::Image> normalImage;
    engine::Ref<engine::Image> pressedImage;
    bool bClickOnly = false;
    bool bClickOnMouseUp = false;
    bool isPressed = false;
    bool bSendSingleMessage = true;
    bool resetFill = true;
    bool bEnabled = true;
    bool bSendInt = false;
    int intValue = 0;
    bool bSendFloat = false;
    float floatValue = 0.0f;
    bool bSendString = false;
    std::string stringValue;
    bool bSendThis = false;
    bool bSendOnExit = false;
    std::string exitfunctionName;
    bool bSoundEnabled = false;
    engine::Ref<engine::AudioSource> enterSound, selectedSound;
    bool bToggleImageColor = false;
    engine::Color inactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color activeColor = engine::Color::white;
    float maxActivationDistance = 0.0f;
    engine::Vector2 mousePos;

    void Awake() override;
    void OnDestroy() override;

    void OnPointerEnter();
    void OnPointerExit();
    void ClickImmediately();
    void SendMessage();
    void SendExitMessage();
    void SetActive(bool isActive) override;
    void ToggleActive();

    // Events of the desktop pointer module (the mouse), which does not gaze.
    static bool IsMouse(const engine::BaseEventData& data);

    // Fill progress 0..1 (the fill image's amount).
    float fill() const;

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine OnButtonPress();
    engine::Routine CreateFillImage();
    engine::GameObject* Receiver();
    bool WithinReach() const;
    void SetFill(float value);
    void ToggleColor();
    void Play(engine::Ref<engine::AudioSource>& source, const char* clip);
    void OnMouseDown(engine::BaseEventData& data);
    void OnMouseUp(engine::BaseEventData& data);
    engine::Coroutine mDwell;
    float mFill = 0.0f; // kept while no fill image exists yet
};
