#pragma once
// A world-space button pressed by a fingertip: entering its action zone
// presses it, leaving its proximity zone then acts (sends the named message
// with its value), after which every hand button ignores presses for the
// shared cooldown. It keeps an action colour that can show a selected state,
// and may clear the other buttons of a radio group.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "venue/ui/HandButtonTriggerZone.h"

namespace engine {
class AudioSource;
class Image;
} // namespace engine

class HandButtonUI : public engine::Behaviour {
    VQ_TYPE(HandButtonUI, engine::Behaviour)

public:
    static constexpr const char* kPressClip = "Click_Standard_00";

    HandButtonUI() = default;
    HandButtonUI(const HandButtonUI& other) = default;

    engine::Ref<engine::GameObject> target;
    std::string targetName;
    std::string functionName;
    bool bSendInt = false;
    int intValue = 0;
    bool bSendFloat = false;
    float floatValue = 0.0f;
    bool bSendString = false;
    std::string stringValue;
    engine::Ref<engine::Image> _image;
    engine::Color _buttonActionColor{0.24f, 0.72f, 0.98f, 1.0f};
    bool isKeepActionColor = false;
    bool isKeepActionColorPermanent = false;
    bool isActionColorOn = false;
    bool bSoundEnabled = true;
    bool bIgnoreClickSoundWhileActive = false;
    engine::Ref<engine::AudioSource> enterSound;
    bool bDestroyThis = false;
    bool bOverrideLock = false;
    bool bStartInAction = false;
    bool isInAction = false;
    engine::Ref<engine::GameObject> _proximityZone, _actionZone;
    std::vector<engine::Ref<HandButtonUI>> deActivationList;
    engine::Ref<engine::GameObject> activeInactiveTarget;
    std::string activeInactiveMsg;

    const engine::Color& buttonDefaultColor() const { return mDefaultColor; }
    void SetButtonDefaultColor(const engine::Color& color) { mDefaultColor = color; }

    void Start() override;
    void EnterZone(HandButtonTriggerZone* zone);
    void ExitZone(HandButtonTriggerZone* zone);
    virtual void SendMessage();
    void DeActivateButton();
    void UpdateColor(const engine::Color& color);

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

protected:
    engine::GameObject* Receiver();

private:
    engine::Routine FitZones();
    void PlayPressSound();
    engine::Color mDefaultColor = engine::Color::white;
};
