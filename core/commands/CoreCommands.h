#pragma once
// The records and commands of the settings, user-mode, capture, notification
// and interface keywords, and the stand-in command of keywords whose command
// belongs to a later subsystem.
#include <memory>
#include <string>
#include <string_view>

#include "core/GlobalSettings.h"
#include "core/Settings.h"
#include "core/commands/AbstractCommand.h"

// ---- user modes ----

struct UserModeParameter : AbstractParameter {
    int ViewMode = 0; // an EUserModes value; any integer is stored
    VQ_RECORD(UserModeParameter, AbstractParameter)
    static void Fields(engine::RecordFields<UserModeParameter>& f) {
        f.Field("ViewMode", &UserModeParameter::ViewMode);
    }
};

class ChangeUserModeCommand : public AbstractCommand {
public:
    explicit ChangeUserModeCommand(std::shared_ptr<AbstractParameter> aParams);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "ChangeUserModeCommand"; }

    std::shared_ptr<UserModeParameter> mUserModeParam;
    EUserModes mOldUserMode = EUserModes::View;
};

// ---- settings ----

// EditSettings and EditCrane: merges the keys present in the raw text into a
// copy of the current record, which becomes current only when the whole merge
// succeeds.
class EditSettingsCommand : public AbstractCommand {
public:
    EditSettingsCommand(std::shared_ptr<AbstractParameter> aNewSettings, std::string aJsonParams);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "EditSettingsCommand"; }
    void UpdateDimensionSettings() {}

    std::shared_ptr<Settings> mNewSettings;
    std::shared_ptr<Settings> mOldSettings;
    std::string mJsonParams;
};

// ---- capture, notification and interface requests ----

struct RequestImageParameter : AbstractParameter {
    std::string PostUrl;
    float AspectRatio = 0;
    bool IsHighRes = false;
    bool ColorBackground = false;
    int AntiAlias = 0;
    int PrintType = 0;
    int Type = 0;
    VQ_RECORD(RequestImageParameter, AbstractParameter)
    static void Fields(engine::RecordFields<RequestImageParameter>& f) {
        f.Field("PostUrl", &RequestImageParameter::PostUrl)
            .Field("AspectRatio", &RequestImageParameter::AspectRatio)
            .Field("IsHighRes", &RequestImageParameter::IsHighRes)
            .Field("ColorBackground", &RequestImageParameter::ColorBackground)
            .Field("AntiAlias", &RequestImageParameter::AntiAlias)
            .Field("PrintType", &RequestImageParameter::PrintType)
            .Field("Type", &RequestImageParameter::Type);
    }
};

struct RequestNotificationParameter : AbstractParameter {
    int Flag = 0;
    VQ_RECORD(RequestNotificationParameter, AbstractParameter)
    static void Fields(engine::RecordFields<RequestNotificationParameter>& f) {
        f.Field("Flag", &RequestNotificationParameter::Flag);
    }
};

struct UIParameters : AbstractParameter {
    bool MainMenu = false;
    VQ_RECORD(UIParameters, AbstractParameter)
    static void Fields(engine::RecordFields<UIParameters>& f) { f.Field("MainMenu", &UIParameters::MainMenu); }
};

struct IncrementParameter : AbstractParameter {
    float MoveIncrement = 0;
    float ScaleIncrement = 0;
    VQ_RECORD(IncrementParameter, AbstractParameter)
    static void Fields(engine::RecordFields<IncrementParameter>& f) {
        f.Field("MoveIncrement", &IncrementParameter::MoveIncrement)
            .Field("ScaleIncrement", &IncrementParameter::ScaleIncrement);
    }
};

struct ScreenCaptureParameter : AbstractParameter {
    std::string PostUrl;
    VQ_RECORD(ScreenCaptureParameter, AbstractParameter)
    static void Fields(engine::RecordFields<ScreenCaptureParameter>& f) {
        f.Field("PostUrl", &ScreenCaptureParameter::PostUrl);
    }
};

// Switches to Print; the mode before is not kept, so its undo does nothing.
class RequestImageCommand : public AbstractCommand {
public:
    explicit RequestImageCommand(std::shared_ptr<AbstractParameter> aParams);
    bool Execute() override;
    std::string_view CommandClass() const override { return "RequestImageCommand"; }
    const RequestImageParameter* ImageParams() const { return mImageParams.get(); }

private:
    std::shared_ptr<RequestImageParameter> mImageParams;
};

class RequestWindowCaptureCommand;

// The window capturer of the planning views fills this in.
class IWindowCapturer {
public:
    virtual ~IWindowCapturer() = default;
    virtual void TreatWindowCaptureCommand(RequestWindowCaptureCommand& aCommand) = 0;
    static IWindowCapturer* Instance();
    static void SetInstance(IWindowCapturer* capturer);
};

class RequestWindowCaptureCommand : public AbstractCommand {
public:
    explicit RequestWindowCaptureCommand(std::shared_ptr<AbstractParameter> aParams);
    bool Execute() override;
    std::string_view CommandClass() const override { return "RequestWindowCaptureCommand"; }
    const RequestImageParameter* ImageParams() const { return mImageParams.get(); }

private:
    std::shared_ptr<RequestImageParameter> mImageParams;
};

// Built by command lists only; does nothing.
class RequestNotificationCommand : public AbstractCommand {
public:
    using AbstractCommand::AbstractCommand;
    std::string_view CommandClass() const override { return "RequestNotificationCommand"; }
};

class UICommands : public AbstractCommand {
public:
    UICommands(std::shared_ptr<AbstractParameter> aParams, std::string aJsonParams);
    std::string_view CommandClass() const override { return "UICommands"; }
    std::shared_ptr<UIParameters> Settings;
    std::string mJsonParams;
};

class EditIncrementCommand : public AbstractCommand {
public:
    using AbstractCommand::AbstractCommand;
    std::string_view CommandClass() const override { return "EditIncrementCommand"; }
};

// ---- keywords whose command belongs to a later subsystem ----

// Logs that the kind is not built yet and keeps a step that does nothing.
class NotBuiltCommand : public AbstractCommand {
public:
    NotBuiltCommand(std::shared_ptr<AbstractParameter> aParams, std::string commandClass, std::string keyword);
    bool Execute() override;
    std::string_view CommandClass() const override { return mCommandClass; }

private:
    std::string mCommandClass;
    std::string mKeyword;
};
