/*
 * Turns the loader's current room into a hall resource, instances it and has its doors, seats and
 * walls set up. Execute needs the room loader, and for a room with a hall also the jobsite; it
 * returns false when one of them is missing. The hall and the optional footprints are handed to
 * the loader with KeepWithRoomScene and also held by Ref, through which Undo destroys them.
 */
#include "venue/AddConferenceHallCommand.h"

#include "core/IxoSceneManager.h"
#include "engine/core/Debug.h"
#include "venue/RoomDressing.h"
#include "venue/RoomLoader.h"

AddConferenceHallCommand::AddConferenceHallCommand(std::shared_ptr<AbstractParameter> p)
    : AbstractCommand(p), mSettings(RecordAs<AddConferenceHallParameter>(p)) {}

namespace {
// Footprints and hall both go through here, so they share the jobsite's origin and line up with
// each other. The local scale is not touched.
void PlaceAtZero(engine::GameObject* go, engine::Transform* parent) {
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition({});
    go->transform()->SetLocalEulerAngles({});
}
} // namespace

bool AddConferenceHallCommand::Execute() {
    RoomLoader* loader = RoomLoader::Instance();
    if (!loader) return false;
    const char* hallName = nullptr;
    // Set for the two halls that have booths; it decides on both the footprints and the manager's
    // LoadScene call.
    bool footprints = false;
    switch (loader->currentRoom) {
    case RoomLoader::ROOMS::EXPO_HALL:
        hallName = "Expo_Hall";
        footprints = true;
        break;
    case RoomLoader::ROOMS::PRACTICE_ROOM:
        hallName = "Practice_Room";
        footprints = true;
        break;
    case RoomLoader::ROOMS::COCKTAIL_LOUNGE:
        hallName = "Cocktail_Lounge";
        break;
    // A room without a hall is not an error: it is logged and returns true before the jobsite is
    // even looked up.
    default:
        engine::Debug::Log(std::string("AddConferenceHall: no hall for room ") + RoomLoader::Name(loader->currentRoom));
        return true;
    }
    engine::Transform* jobsite = RoomDressing::Jobsite("AddConferenceHall");
    if (!jobsite) return false;
    // The footprints are optional. When they cannot be instanced, the hall is still built.
    if (footprints) {
        if (engine::GameObject* fp = RoomDressing::Instance("Conference_Hall_Footprints", "AddConferenceHall")) {
            PlaceAtZero(fp, jobsite);
            mFootprints = fp;
            loader->KeepWithRoomScene(fp);
        }
    }
    engine::GameObject* hall = RoomDressing::Instance(hallName, "AddConferenceHall");
    // Doors, seats and walls are all worked out from the hall's transform, so nothing below can
    // run without it.
    if (!hall) return false;
    if (footprints)
        if (IxoSceneManager* manager = IxoSceneManager::Instance()) manager->LoadScene();
    PlaceAtZero(hall, jobsite);
    mAddedObject = hall;
    loader->KeepWithRoomScene(hall);
    loader->CreateDoorAssignments(hall->transform());
    RoomDressing::SeatStep(hall->transform(), RoomLoader::ROOMS::EXPO_HALL, false);
    RoomDressing::WallStep(hall->transform(), {"Ceiling_Tile", "Ceiling_Tray", "Lounge_Carpet", "Wall_Sconce", "Chair",
                                               "Sofa", "Floor_Tile"});
    return true;
}

// Each object is tested on its own, as a lounge has no footprints. Clearing both Refs makes a
// second Undo do nothing.
void AddConferenceHallCommand::Undo() {
    if (mAddedObject) engine::Object::Destroy(mAddedObject.get());
    if (mFootprints) engine::Object::Destroy(mFootprints.get());
    mAddedObject = nullptr;
    mFootprints = nullptr;
}
