#pragma once
// A 3D gaze button (a walk-here point, for one): it grows while looked at and
// sends its message once it reaches its full size; a mouse press sends at once.
// Pointers aimed at its collider enter and leave it like the gaze.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {
class AudioSource;
}

class CHWorldLookAtButton3D : public engine::Behaviour,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler {
    VQ_TYPE(CHWorldLookAtButton3D, engine::Behaviour)

public:
    static constexpr const char* kEnterClip = "Click_Standard_00";
    static constexpr const char* kSelectedClip = "Slide_Soft_00";

    CHWorldLookAtButton3D() = default;
    CHWorldLookAtButton3D(const CHWorldLookAtButton3D& other) = default;

    engine::Ref<engine::GameObject> target;
    std::string targetName;
    std::string functionName;
    float fillRate = 0.05f;
    float growSize = 1.5f;
    engine::Vector3 startSize{1.0f, 1.0f, 1.0f};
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
    bool bSoundEnabled = true;
    bool bKeepMeshRenderOff = false; // read by the automated walking
    engine::Ref<engine::GameObject> highlightObjPrefab;
    engine::Ref<engine::GameObject> StoredHighlightObj;
    engine::Ref<engine::AudioSource> enterSound, selectedSound;

    void Awake() override;
    void OnPointerEnter();
    void OnPointerExit();
    // A pointer's events; the mouse's are left to its press.
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void SendMessage();
    void OnMouseDown() override;

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine OnButtonPress();
    engine::GameObject* Receiver();
    void Highlight();
    void RemoveHighlight();
    void Play(engine::Ref<engine::AudioSource>& source, const char* clip);
    engine::Coroutine mDwell;
};
