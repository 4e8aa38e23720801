/*
 * Finds the command entry object and runs a loader's commands under the room's name. The scene
 * manager's entry is preferred, with a scene search as fallback.
 */
#include "venue/RoomCommands.h"

#include "core/IxoSceneManager.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/CommandSource.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/core/Debug.h"

CommLineIn* RoomCommands::Entry(const std::string& room) {
    IxoSceneManager* manager = IxoSceneManager::Instance();
    CommLineIn* entry = manager && manager->mCommandLineIn ? manager->mCommandLineIn.get() : nullptr;
    if (!entry) entry = engine::FindObjectOfType<CommLineIn>();
    if (!entry) engine::Debug::LogError("Room " + room + ": there is no command entry object; the room is not built");
    return entry;
}

bool RoomCommands::Issue(const std::string& room, const std::function<void(CommLineIn&)>& issue) {
    CommLineIn* entry = Entry(room);
    if (!entry) return false;
    // Named so that it lives until the function returns; an unnamed temporary would be gone before
    // issue runs. Commands must therefore be issued inside the callback, not later.
    CommandSource source(CommandSource::RoomOrigin(room), false);
    issue(*entry);
    return true;
}

int RoomCommands::BoothType(int boothNumber) {
    for (const BoothConfig& config : BoothLayouts::boothConfigs())
        if (config.Number == boothNumber) return config.Layout;
    return 0;
}
