/*
 * Refers to the StaticType of each venue component so that the linker keeps the files that
 * register them, then has VenueRoutes set the keyword commands. Scene components and keywords thus
 * become available through one call.
 */
#include "venue/VenueLibrary.h"

#include "venue/BoothVideo.h"
#include "venue/CocktailLoungeLoader.h"
#include "venue/ConferenceServerLoader.h"
#include "venue/CredentialsChecker.h"
#include "venue/DoorMessenger.h"
#include "venue/ExpoHallPathing.h"
#include "venue/ExpoHallRoomLoader.h"
#include "venue/IxoSitInChair.h"
#include "venue/IxoSitInSofa.h"
#include "venue/IxoStandAtPodium.h"
#include "venue/IxoTeleporter.h"
#include "venue/LobbyRoomLoader.h"
#include "venue/MeetingRoomLoader.h"
#include "venue/PamphletBooklet.h"
#include "venue/PamphletRack.h"
#include "venue/PathingNode.h"
#include "venue/PracticeRoomLoader.h"
#include "venue/RelayRoomZone.h"
#include "venue/RoomEnvironment.h"
#include "venue/RoomLoader.h"
#include "venue/RoomZone.h"
#include "venue/ScheduleItem.h"
#include "venue/ScheduleManager.h"
#include "venue/SponsorBoardManager.h"
#include "venue/VenueRoutes.h"
#include "venue/VideoManager.h"
#include "venue/WalkTowardPoint.h"

// A new component type needs its own mention here. Leaving it out still compiles, but if nothing
// else refers to its file, the type can be missing from the program when a scene asks for it by
// name. The casts to void show that the results are dropped on purpose; only the reference counts.
void VenueLibrary::Install() {
    // Naming each type links its registration in (a static library drops unreferenced files).
    (void)BoothVideo::StaticType(), (void)CocktailLoungeLoader::StaticType(),
        (void)ConferenceServerLoader::StaticType(), (void)CredentialsChecker::StaticType();
    (void)DoorMessenger::StaticType(), (void)ExpoHallPathing::StaticType(), (void)ExpoHallRoomLoader::StaticType();
    (void)IxoSitInChair::StaticType(), (void)IxoSitInSofa::StaticType(), (void)IxoStandAtPodium::StaticType();
    (void)IxoTeleporter::StaticType(), (void)LobbyRoomLoader::StaticType(), (void)MeetingRoomLoader::StaticType();
    (void)PamphletBooklet::StaticType(), (void)PamphletRack::StaticType(), (void)PathingNode::StaticType();
    (void)PracticeRoomLoader::StaticType(), (void)RelayRoomZone::StaticType(), (void)RoomLoader::StaticType();
    (void)RoomEnvironment::StaticType(), (void)RoomZone::StaticType(), (void)ScheduleItem::StaticType(),
        (void)ScheduleManager::StaticType();
    (void)SponsorBoardManager::StaticType(), (void)VideoManager::StaticType(), (void)WalkTowardPoint::StaticType();
    // The keyword commands need no mention above, because this call already refers to the file
    // that sets them.
    VenueRoutes::Install();
}
