/*
 * Turns the record's ID into a wait for the matching object, whose callback keeps the object it is
 * handed for Selected() to return.
 */
#include "planning/commands/SelectObjectCommand.h"

#include "engine/core/GameObject.h"

SelectObjectCommand::SelectObjectCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mParams(RecordAs<SelectObjectParameter>(aParams)) {}

bool SelectObjectCommand::Execute() {
    if (!mParams) return false;
    if (mParams->ID == "0") return true; // nothing to wait for
    mWait.Start("SelectObject", mParams->ID, [this](engine::GameObject* object) { mSelected = object; });
    return true;
}
