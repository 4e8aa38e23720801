/*
 * Issues the hall and its numbered booths as one "EXPO_HALL" room command as soon as the component
 * awakes, then starts the timer for the zones.
 */
#include "venue/ExpoHallRoomLoader.h"

#include "core/web/WebCallsUtil.h"
#include "venue/RoomCommands.h"

VQ_DEFINE_TYPE(ExpoHallRoomLoader)

void ExpoHallRoomLoader::Register(engine::TypeInfo& type) {
    type.Field("ExpoHallURL", &ExpoHallRoomLoader::ExpoHallURL)
        .Field("zones", &ExpoHallRoomLoader::zones)
        .Method("LoadRoom", &ExpoHallRoomLoader::LoadRoom);
}

void ExpoHallRoomLoader::LoadRoom() {
    RoomCommands::Issue("EXPO_HALL", [&](CommLineIn& entry) {
        WebCallsUtil::AddConferenceHall(entry, "Jobsite", 2, ExpoHallURL, 1);
        // Booths count from 1, not 0; the same n picks the booth's type and is passed on as its
        // number.
        for (int n = 1; n <= kBooths; ++n) WebCallsUtil::AddBooth(entry, "Jobsite", n, RoomCommands::BoothType(n), n);
    });
    StartCoroutine(TurnOnZone());
}

engine::Routine ExpoHallRoomLoader::TurnOnZone() {
    co_yield engine::WaitForSeconds(kZoneDelay);
    if (zones) zones->SetActive(true);
}
