/*
 * Steps a login menu through its panels: the two button handlers change m_curMenuState, and
 * UpdateMenuState then shows the panel that fits and hides the others.
 */
#include "venue/ui/TiraloLoginMenuControl.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(TiraloLoginMenuControl)

void TiraloLoginMenuControl::Register(engine::TypeInfo& type) {
    type.Field("MainPanel", &TiraloLoginMenuControl::MainPanel)
        .Field("CredentialsMenuPanel", &TiraloLoginMenuControl::CredentialsMenuPanel)
        .Field("AvatarMenuPanel", &TiraloLoginMenuControl::AvatarMenuPanel)
        .Field("EnterSimMenuPanel", &TiraloLoginMenuControl::EnterSimMenuPanel)
        .Field("m_curMenuState", &TiraloLoginMenuControl::m_curMenuState)
        .Method("NextStepButtonPress", &TiraloLoginMenuControl::NextStepButtonPress)
        .Method("BackStepButtonPress", &TiraloLoginMenuControl::BackStepButtonPress)
        .Method("UpdateMenuState", &TiraloLoginMenuControl::UpdateMenuState);
}

void TiraloLoginMenuControl::Start() {
    m_curMenuState = MENU_STATE::CREDENTIALS;
    UpdateMenuState();
}

void TiraloLoginMenuControl::NextStepButtonPress() {
    // Runs 0, 1, 2 and back to 0; from END, 3 + 1 = 4 also wraps to CREDENTIALS.
    int state = static_cast<int>(m_curMenuState) + 1;
    m_curMenuState = state > 2 ? MENU_STATE::CREDENTIALS : static_cast<MENU_STATE>(state);
    UpdateMenuState();
}

void TiraloLoginMenuControl::BackStepButtonPress() {
    // Back from AVATAR_OPTIONS gives 0, which is below 1 and becomes END; the next Back gives 3 -
    // 1 = 2, ENTER_SIM.
    int state = static_cast<int>(m_curMenuState) - 1;
    m_curMenuState = state < 1 ? MENU_STATE::END : static_cast<MENU_STATE>(state);
    UpdateMenuState();
}

void TiraloLoginMenuControl::UpdateMenuState() {
    auto show = [](const engine::Ref<engine::GameObject>& panel, bool shown) {
        if (panel) panel->SetActive(shown);
    };
    // END has no panel of its own and shares the credentials one. MainPanel is not touched here.
    bool credentials = m_curMenuState == MENU_STATE::CREDENTIALS || m_curMenuState == MENU_STATE::END;
    show(CredentialsMenuPanel, credentials);
    show(AvatarMenuPanel, m_curMenuState == MENU_STATE::AVATAR_OPTIONS);
    show(EnterSimMenuPanel, m_curMenuState == MENU_STATE::ENTER_SIM);
}
