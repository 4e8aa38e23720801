#pragma once
// The settings holder of the font keys, and the 3D texts that take their
// colour from it. Size and font type are kept and reported back, never applied.
#include <string>

#include "core/ISettingHolder.h"
#include "core/TextLabels.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class FontsHandler : public engine::Behaviour, public ISettingHolder {
    VQ_TYPE(FontsHandler, engine::Behaviour)

public:
    enum class EFontType { Arial = 0, CourierNew = 1, Tahoma = 2, TimesNewRoman = 3, Verdana = 4 };
    static constexpr int EXPORT_SIZE_PIXEL = 72;
    static constexpr int BASE_SIZE_PIXEL = 2;

    // The handler created last, or null.
    static FontsHandler* Instance();

    std::string fontColor = "#ffffff";
    float fontSize = 2;
    EFontType currentFont = EFontType::Arial;

    void Awake() override;

    // Takes strFontColor only when it is "#" and six hex digits (empty is
    // ignored silently, anything else with a log); size and type always.
    void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) override;
    void FetchSettings(Settings& aAppSettings) override;

    // Colours a text with fontColor; the size is not applied.
    void SetupTextField(TextLabel& aTextField) const;
    void SetupTextField(TextLabel& aTextField, float aFontSize) const;
    // Interface texts: the same colour; the size given is not applied either.
    void SetupTextField(engine::Text& aTextField) const;
    void SetupTextField(engine::Text& aTextField, float aFontSize) const;

    static void Register(engine::TypeInfo& type);
};

// A settings holder without effect.
class CustomSettings : public engine::Behaviour, public ISettingHolder {
    VQ_TYPE(CustomSettings, engine::Behaviour)

public:
    CustomSettings() : engine::Behaviour(false) {}
    void ChangeSettings(const std::shared_ptr<Settings>&) override {}
    void FetchSettings(Settings&) override {}
};

// Colours the 3D text of its object once, when it starts; later colour changes do not reach it.
class SettingsDrivenText : public engine::Behaviour {
    VQ_TYPE(SettingsDrivenText, engine::Behaviour)

public:
    void Start() override;
    const std::optional<TextLabel>& Text() const { return mText; }

private:
    std::optional<TextLabel> mText;
};
