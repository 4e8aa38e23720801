/*
 * Carries out the user-mode, settings and capture keywords. Each constructor keeps a typed pointer
 * to the parameter record, and Execute works through a manager, handler or capturer looked up at
 * that moment. Where an Undo is defined, it puts back what the last successful Execute saved in
 * the same object. Returning false tells Commander to keep no step, while true keeps one even if
 * little was done.
 */
#include "core/commands/CoreCommands.h"

#include "core/JsonUtil.h"
#include "core/SettingsManager.h"
#include "core/UserModeHandler.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"

namespace {
// Returns false so that an Execute can log and fail in one return statement.
bool NoRecord(std::string_view command) {
    engine::Debug::LogError(std::string(command) + ": no parameter record (empty JSON text); nothing done.");
    return false;
}
} // namespace

// ---- user modes ----

ChangeUserModeCommand::ChangeUserModeCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mUserModeParam(RecordAs<UserModeParameter>(aParams)) {}

bool ChangeUserModeCommand::Execute() {
    if (!mUserModeParam) return NoRecord(CommandClass());
    UserModeHandler* handler = UserModeHandler::Instance();
    if (!handler) {
        engine::Debug::LogError("ChangeUserModeCommand: there is no UserModeHandler.");
        return false;
    }
    // Has to be read before ChangeMode. A redo reads it again, so the undo goes back to the mode
    // held just before the latest run.
    mOldUserMode = GlobalSettings::currentUserMode;
    handler->ChangeMode(static_cast<EUserModes>(mUserModeParam->ViewMode));
    return true;
}

void ChangeUserModeCommand::Undo() {
    if (UserModeHandler* handler = UserModeHandler::Instance()) handler->ChangeMode(mOldUserMode);
}

// ---- settings ----

EditSettingsCommand::EditSettingsCommand(std::shared_ptr<AbstractParameter> aNewSettings, std::string aJsonParams)
    : AbstractCommand(aNewSettings), mNewSettings(RecordAs<Settings>(aNewSettings)),
      mJsonParams(std::move(aJsonParams)) {}

bool EditSettingsCommand::Execute() {
    if (!mNewSettings) return NoRecord(CommandClass());
    SettingsManager* manager = SettingsManager::Instance();
    if (!manager) {
        engine::Debug::LogError("EditSettingsCommand: there is no SettingsManager.");
        return false;
    }
    const std::shared_ptr<Settings>& current = manager->CurrentSettings();
    if (!current) {
        // With no current record there is nothing to merge into: the new record is taken whole,
        // and the empty mOldSettings makes Undo leave it in place.
        mOldSettings.reset();
        manager->ChangeSettings(mNewSettings);
        return true;
    }
    // The merge works on a clone because PopulateObject may fail partway; the current record is
    // then still untouched.
    std::shared_ptr<Settings> merged = EngineUtils::CloneObject(current.get());
    std::string error;
    if (!JsonUtil::PopulateObject(*merged, mJsonParams, &error)) {
        engine::Debug::LogError("EditSettings: " + error);
        return false;
    }
    // A second clone, so later changes made in place to the current record cannot alter what Undo
    // restores. It is taken after the merge, so a failed edit does not overwrite the saved record.
    mOldSettings = EngineUtils::CloneObject(current.get());
    manager->ChangeSettings(std::move(merged));
    return true;
}

void EditSettingsCommand::Undo() {
    SettingsManager* manager = SettingsManager::Instance();
    if (manager && mOldSettings) manager->ChangeSettings(mOldSettings);
}

// ---- capture, notification and interface requests ----

RequestImageCommand::RequestImageCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mImageParams(RecordAs<RequestImageParameter>(aParams)) {}

bool RequestImageCommand::Execute() {
    UserModeHandler* handler = UserModeHandler::Instance();
    if (!handler) {
        engine::Debug::LogError("RequestImageCommand: there is no UserModeHandler.");
        return false;
    }
    // The image record is not read here, so a null one does not make the command fail.
    handler->ChangeMode(EUserModes::Print);
    return true;
}

namespace {
IWindowCapturer*& CapturerSlot() {
    // Null until SetInstance is called. The pointer is not owned, so whoever sets it has to clear
    // it before the capturer is destroyed.
    static IWindowCapturer* capturer = nullptr;
    return capturer;
}
} // namespace

IWindowCapturer* IWindowCapturer::Instance() { return CapturerSlot(); }
void IWindowCapturer::SetInstance(IWindowCapturer* capturer) { CapturerSlot() = capturer; }

RequestWindowCaptureCommand::RequestWindowCaptureCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mImageParams(RecordAs<RequestImageParameter>(aParams)) {}

bool RequestWindowCaptureCommand::Execute() {
    if (!mImageParams) return NoRecord(CommandClass());
    IWindowCapturer* capturer = IWindowCapturer::Instance();
    if (!capturer) {
        engine::Debug::LogWarning("RequestWindowCapture: the window capturer is not built yet.");
        // Counts as run, so Commander still records a step although nothing was captured.
        return true;
    }
    // Passes the command itself, from which the capturer can read ImageParams().
    capturer->TreatWindowCaptureCommand(*this);
    return true;
}

// Inside this class, Settings is the UIParameters member and hides the settings record type of the
// same name.
UICommands::UICommands(std::shared_ptr<AbstractParameter> aParams, std::string aJsonParams)
    : AbstractCommand(aParams), Settings(RecordAs<UIParameters>(aParams)), mJsonParams(std::move(aJsonParams)) {}

// ---- not built yet ----

NotBuiltCommand::NotBuiltCommand(std::shared_ptr<AbstractParameter> aParams, std::string commandClass,
                                 std::string keyword)
    : AbstractCommand(std::move(aParams)), mCommandClass(std::move(commandClass)), mKeyword(std::move(keyword)) {}

bool NotBuiltCommand::Execute() {
    engine::Debug::LogWarning(mKeyword + ": " + mCommandClass + " is not built yet; nothing done.");
    // The refusal goes through CallOutcome because the return value below is true, which lets
    // Commander keep the step.
    engine::CallOutcome::Refuse();
    return true;
}
