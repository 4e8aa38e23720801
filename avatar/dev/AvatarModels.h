#pragma once
// The avatar content built in code: the male body and the four female bodies
// (the test avatar's skeleton with the look's named mesh objects and the two
// name-tag labels), the look textures by name, and the hand poses. The
// avatar catalogue of the multiplayer library lists exactly these names.
#include <array>

namespace Kardel::Humanoid {
class HumanoidControl;
}

namespace Kardel::Dev {

struct AvatarModels {
    static constexpr const char* kMaleModel = "Avatar_MakeHuman_medium_TP";
    // By gender 1 to 4.
    static constexpr std::array<const char*, 4> kFemaleModels{"female001", "female002", "female003", "female004"};
    // The profile's default look; male: skin, shirt, trousers, shoes.
    static constexpr std::array<const char*, 4> kMaleTextures{"Skin_Type1", "Shirt_Striped_Blue", "Jeans_Blue",
                                                              "Shoes_Black"};
    // Female: eyes, hair, skin, shoes, outfit.
    static constexpr std::array<const char*, 5> kFemaleTextures{"blue_eye", "braid_black", "female001_skin_type1",
                                                                "flatshoes_basictex2", "blouseskirt_pattern_greytan"};
    // Further hair choices for the female bodies beside the default braid (kFemaleTextures[1]).
    static constexpr std::array<const char*, 1> kFemaleHairChoices{"braid_brown"};
    // The hand mixer's entries in order: closed, open and pointing for the
    // male body, then for the female bodies. Callers pick them by index
    // (entry 1 is the open rest pose).
    static constexpr std::array<const char*, 6> kHandPoses{"HandClosed",       "HandOpen",       "HandPointing",
                                                           "FemaleHandClosed", "FemaleHandOpen", "FemaleHandPointing"};

    // Registers the templates, textures and poses by name (once per world).
    static void Register();
    // The six hand poses as the mixer entries of both hands, all with weight 0:
    // the hands keep their shape until someone picks one.
    static void AddHandPoses(Humanoid::HumanoidControl* humanoid);
};

} // namespace Kardel::Dev
