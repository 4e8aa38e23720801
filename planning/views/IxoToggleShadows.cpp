/*
 * Turns the sun's shadows on or off and carries the new state to the global flag, the settings
 * record and the page. ShadowsOn changes only the light, the sprite and mShadowsOn; OnButtonDown
 * calls it first, then stores and reports the result.
 */
#include "planning/views/IxoToggleShadows.h"

#include "core/GlobalSettings.h"
#include "core/SettingsManager.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Light.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(IxoToggleShadows)

void IxoToggleShadows::Register(engine::TypeInfo& type) {
    type.Method("OnButtonDown", &IxoToggleShadows::OnButtonDown);
    type.Method("ShadowsOn", &IxoToggleShadows::ShadowsOn);
}

void IxoToggleShadows::Awake() {
    // This override replaces the singleton's Awake, so the base version has to be called
    // explicitly.
    IxoSingleton<IxoToggleShadows>::Awake();
    if (engine::GameObject* sun = engine::GameObject::Find("Sun_LightObject"))
        mDirectional = sun->GetComponent<engine::Light>();
    buttonImage = gameObject()->GetComponent<engine::Image>();
}

void IxoToggleShadows::ShadowsOn(bool on) {
    mShadowsOn = on;
    if (buttonImage) buttonImage->sprite = on ? shadowsOn : shadowsOff;
    if (mDirectional) mDirectional->shadows = on ? engine::LightShadows::Hard : engine::LightShadows::None;
}

void IxoToggleShadows::OnButtonDown() {
    // The new state is the inverse of the global flag, not of mShadowsOn, which a direct ShadowsOn
    // call changes without touching the flag.
    ShadowsOn(!GlobalSettings::showShadows);
    GlobalSettings::showShadows = mShadowsOn;
    SettingsManager* manager = SettingsManager::Instance();
    const std::shared_ptr<Settings> settings = manager ? manager->CurrentSettings() : nullptr;
    // The page hears only of a change to the record.
    if (!settings || settings->Shadows == GlobalSettings::showShadows) return;
    settings->Shadows = GlobalSettings::showShadows;
    WebCallsUtil::SettingsEdited("Shadows", GlobalSettings::showShadows ? "True" : "False");
}
