#pragma once
// The login menu: credentials, avatar options and the enter step, cycled by
// Next and Back (END shows as the credentials step).
#include "engine/core/Behaviour.h"

class TiraloLoginMenuControl : public engine::Behaviour {
    VQ_TYPE(TiraloLoginMenuControl, engine::Behaviour)

public:
    enum class MENU_STATE : int32_t { CREDENTIALS = 0, RESET = 0, AVATAR_OPTIONS = 1, ENTER_SIM = 2, END = 3 };

    TiraloLoginMenuControl() = default;
    TiraloLoginMenuControl(const TiraloLoginMenuControl& other) = default;

    engine::Ref<engine::GameObject> MainPanel;
    engine::Ref<engine::GameObject> CredentialsMenuPanel, AvatarMenuPanel, EnterSimMenuPanel;
    MENU_STATE m_curMenuState = MENU_STATE::CREDENTIALS;

    void Start() override;
    void NextStepButtonPress();
    void BackStepButtonPress();
    void UpdateMenuState();

    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(MainPanel), remap(CredentialsMenuPanel), remap(AvatarMenuPanel), remap(EnterSimMenuPanel);
    }
    static void Register(engine::TypeInfo& type);
};
