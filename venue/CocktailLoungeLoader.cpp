/*
 * Issues the command that builds the cocktail lounge as soon as the component wakes, and again
 * whenever LoadRoom is called.
 */
#include "venue/CocktailLoungeLoader.h"

#include "core/web/WebCallsUtil.h"
#include "venue/RoomCommands.h"

VQ_DEFINE_TYPE(CocktailLoungeLoader)

void CocktailLoungeLoader::Register(engine::TypeInfo& type) {
    type.Field("ExpoHallURL", &CocktailLoungeLoader::ExpoHallURL).Method("LoadRoom", &CocktailLoungeLoader::LoadRoom);
}

void CocktailLoungeLoader::LoadRoom() {
    RoomCommands::Issue("COCKTAIL_LOUNGE", [&](CommLineIn& entry) {
        WebCallsUtil::AddConferenceHall(entry, "Jobsite", 2, ExpoHallURL, 1);
    });
}
