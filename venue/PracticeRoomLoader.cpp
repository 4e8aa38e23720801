/*
 * Issues the hall first and then the booths, all within one Issue call, so they share the same
 * room source.
 */
#include "venue/PracticeRoomLoader.h"

#include "core/web/WebCallsUtil.h"
#include "venue/RoomCommands.h"

VQ_DEFINE_TYPE(PracticeRoomLoader)

void PracticeRoomLoader::Register(engine::TypeInfo& type) {
    type.Field("ExpoHallURL", &PracticeRoomLoader::ExpoHallURL)
        .Field("BoothURL", &PracticeRoomLoader::BoothURL)
        .Field("BoothImageURL", &PracticeRoomLoader::BoothImageURL)
        .Method("LoadRoom", &PracticeRoomLoader::LoadRoom);
}

void PracticeRoomLoader::LoadRoom() {
    struct Booth {
        int number, placeholder;
    };
    static constexpr Booth booths[] = {{0, 25}, {25, 26}, {28, 35}, {36, 36}};
    RoomCommands::Issue("PRACTICE_ROOM", [&](CommLineIn& entry) {
        WebCallsUtil::AddConferenceHall(entry, "Jobsite", 2, ExpoHallURL, 1);
        // The layout type is looked up by booth number; the placeholder is independent of it, so
        // booth 25 keeps its own layout while standing on 26.
        for (const Booth& b : booths)
            WebCallsUtil::AddBooth(entry, "Jobsite", b.number, RoomCommands::BoothType(b.number), b.placeholder);
    });
}
