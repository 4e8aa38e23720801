/*
 * Keeps the font settings and colours texts from them. Values enter through ChangeSettings and
 * leave through FetchSettings, while the SetupTextField overloads read only the colour.
 * SettingsDrivenText looks up the handler in its Start, so a handler's Awake must have run by then
 * for the text to be coloured.
 */
#include "core/FontsHandler.h"

#include "core/ColorUtil.h"
#include "core/LastCreated.h"
#include "core/Settings.h"
#include "engine/core/Debug.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(FontsHandler)
VQ_DEFINE_TYPE(CustomSettings)
VQ_DEFINE_TYPE(SettingsDrivenText)

void FontsHandler::Register(engine::TypeInfo& type) {
    type.Field("fontColor", &FontsHandler::fontColor)
        .Field("fontSize", &FontsHandler::fontSize)
        .Field("currentFont", &FontsHandler::currentFont);
}

FontsHandler* FontsHandler::Instance() { return LastCreated<FontsHandler>::Get(); }

void FontsHandler::Awake() { LastCreated<FontsHandler>::Set(this); }

void FontsHandler::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    if (!aAppSettings) return;
    // The parsed colour is thrown away: parsing only decides whether the string is stored, so a
    // rejected value leaves the previous fontColor in place. Testing for empty first avoids the
    // parser's log.
    engine::Color check;
    if (!aAppSettings->strFontColor.empty() && ColorUtil::ColorFromHex(aAppSettings->strFontColor, check))
        fontColor = aAppSettings->strFontColor;
    fontSize = aAppSettings->FontSize;
    // An enum class is backed by int, so a number without a named font survives the round trip
    // through FetchSettings.
    currentFont = static_cast<EFontType>(aAppSettings->FontType);
}

void FontsHandler::FetchSettings(Settings& aAppSettings) {
    aAppSettings.FontSize = fontSize;
    aAppSettings.strFontColor = fontColor;
    aAppSettings.FontType = static_cast<int>(currentFont);
}

void FontsHandler::SetupTextField(TextLabel& aTextField) const {
    engine::Color color = engine::Color::white;
    // If fontColor does not parse, or the label has no colour setter, the text keeps its own
    // colour; the white above is not applied as a fallback.
    if (ColorUtil::ColorFromHex(fontColor, color) && aTextField.SetColor) aTextField.SetColor(color);
}

void FontsHandler::SetupTextField(TextLabel& aTextField, float aFontSize) const {
    (void)aFontSize; // kept for callers; the size is not applied
    SetupTextField(aTextField);
}

void FontsHandler::SetupTextField(engine::Text& aTextField) const {
    engine::Color color = engine::Color::white;
    if (ColorUtil::ColorFromHex(fontColor, color)) aTextField.color = color;
}

void FontsHandler::SetupTextField(engine::Text& aTextField, float aFontSize) const {
    (void)aFontSize;
    SetupTextField(aTextField);
}

void SettingsDrivenText::Start() {
    mText = TextLabels::On(*gameObject());
    FontsHandler* fonts = FontsHandler::Instance();
    if (mText && fonts) fonts->SetupTextField(*mText);
}
