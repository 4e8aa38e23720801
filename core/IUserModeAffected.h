/*
 * Lets objects be told of a new user mode.
 */
#pragma once
#include "core/GlobalSettings.h"

class IUserModeAffected {
public:
    virtual ~IUserModeAffected() = default;
    virtual void ChangeUserMode(EUserModes aMode) = 0;
};
