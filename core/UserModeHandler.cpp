/*
 * Tells the collected components about the user mode and remembers it in GlobalSettings. Start
 * gathers them and stores the start mode, and a routine sends the first change at the end of the
 * frame.
 */
#include "core/UserModeHandler.h"

#include "core/GameObjectHelpers.h"
#include "core/LastCreated.h"

VQ_DEFINE_TYPE(UserModeHandler)

void UserModeHandler::Register(engine::TypeInfo& type) { type.Field("startUserMode", &UserModeHandler::startUserMode); }

UserModeHandler* UserModeHandler::Instance() { return LastCreated<UserModeHandler>::Get(); }

void UserModeHandler::Awake() { LastCreated<UserModeHandler>::Set(this); }

void UserModeHandler::Start() {
    mUserModeAffected = GameObjectHelpers::GetAllInterfaceRefs<IUserModeAffected>();
    GlobalSettings::currentUserMode = startUserMode;
    StartCoroutine(StartMode());
}

engine::Routine UserModeHandler::StartMode() {
    co_yield engine::WaitForEndOfFrame();
    // A SetViewMode that arrived in between is the mode applied.
    ChangeMode(GlobalSettings::currentUserMode);
}

void UserModeHandler::ChangeMode(EUserModes aUserMode) {
    if (!started()) return;
    for (const auto& affected : mUserModeAffected)
        if (IUserModeAffected* live = affected.get()) live->ChangeUserMode(aUserMode);
    // Stored last, so a component reading GlobalSettings inside ChangeUserMode still sees the mode
    // stored before this call.
    GlobalSettings::currentUserMode = aUserMode;
}
