#pragma once
// "Bob": an avatar announcement whose looks are all in the catalogue, for the
// tests and the flood benchmark that play another attendee.
#include <cstdint>

#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace mptest {

inline Kardel::Humanoid::HumanoidNetworking::InstantiateHumanoid CatalogueBob(uint64_t nwId, uint8_t humanoidId) {
    Kardel::Humanoid::HumanoidNetworking::InstantiateHumanoid m;
    m.nwId = nwId;
    m.humanoidId = humanoidId;
    m.name = "Bob";
    m.avatarPrefabName = "Avatar_MakeHuman_medium_TP";
    m.nameTag = "Bob Builder";
    m.companyNameTag = "Cranes Ltd";
    m.gender = "0";
    m.skinColor = "Skin_Type1";
    m.shirtColor = "Shirt_Striped_Blue";
    m.pantsColor = "Jeans_Blue";
    m.shoesColor = "Shoes_Black";
    m.femaleEyeColor = "blue_eye";
    m.femaleHairStyle = "braid_black";
    m.femaleSkinColor = "female001_skin_type1";
    m.femaleShoeColor = "flatshoes_basictex2";
    m.femaleOutfit = "blouseskirt_pattern_greytan";
    return m;
}

} // namespace mptest
