#pragma once
// A screen or menu button pressed by looking at it, filled in steps: every
// `fillRate` seconds the fill grows by `fillRate` while gazed and shrinks
// while not. Enter and exit come from the UI event system.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class AudioSource;
class Image;
} // namespace engine

struct GazeDwell;

class LookAtButton : public engine::Behaviour {
    VQ_TYPE(LookAtButton, engine::Behaviour)

public:
    static constexpr const char* kEnterClip = "Click_Standard_00";
    static constexpr const char* kSelectedClip = "Slide_Soft_00";

    LookAtButton() = default;
    LookAtButton(const LookAtButton& other) = default;

    engine::Ref<engine::GameObject> target;
    std::string targetName;
    std::string functionName;
    float fillRate = 0.05f;
    engine::Color fillColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Image> pressedImage;
    bool isPressed = false;
    bool bSendSingleMessage = false;
    bool resetFill = false;
    bool bEnabled = true;
    bool bSendInt = false;
    int intValue = 0;
    bool bSendFloat = false;
    float floatValue = 0.0f;
    bool bSendString = false;
    std::string stringValue;
    bool bSoundEnabled = true;
    engine::Ref<engine::AudioSource> enterSound, selectedSound;

    void Awake() override;
    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    virtual void SendMessage();
    float fill() const;

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

protected:
    engine::GameObject* Receiver();
    void SetFill(float value);
    void Play(engine::Ref<engine::AudioSource>& source, const char* clip);
    // A "FillerBox" child over the button's rectangle (at once when `now`, else once it has a size).
    engine::Routine CreateFillImage(bool waitForSize);
    void AddPointerListeners();
    virtual engine::Routine OnButtonPress();
    // The button's dwell: steps of `fillRate` every `fillRate` seconds.
    GazeDwell Dwell();
    engine::Coroutine mDwell;
    float mFill = 0.0f;
};
