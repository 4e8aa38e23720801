#include "multiplayer/AvatarCatalogue.h"

#include <algorithm>

namespace Kardel::Humanoid {

namespace {

const std::vector<std::string>& Textures(AvatarCatalogue::Part part) {
    using Part = AvatarCatalogue::Part;
    // The profile's start value first: it is what an unknown name falls back
    // to. The development content's look textures are listed beside it.
    static const std::vector<std::string> skin{"Skin_Type1"};
    static const std::vector<std::string> shirt{"Shirt_Striped_Blue"};
    static const std::vector<std::string> pants{"Jeans_Blue"};
    static const std::vector<std::string> shoes{"Shoes_Black"};
    static const std::vector<std::string> eye{"blue_eye"};
    static const std::vector<std::string> hair{"braid_black"};
    static const std::vector<std::string> femaleSkin{"female001_skin_type1"};
    static const std::vector<std::string> femaleShoe{"flatshoes_basictex2"};
    static const std::vector<std::string> outfit{"blouseskirt_pattern_greytan"};
    switch (part) {
    case Part::Skin:
        return skin;
    case Part::Shirt:
        return shirt;
    case Part::Pants:
        return pants;
    case Part::Shoes:
        return shoes;
    case Part::FemaleEye:
        return eye;
    case Part::FemaleHair:
        return hair;
    case Part::FemaleSkin:
        return femaleSkin;
    case Part::FemaleShoe:
        return femaleShoe;
    case Part::FemaleOutfit:
        return outfit;
    }
    return skin;
}

} // namespace

const std::vector<std::string>& AvatarCatalogue::bodyTemplates() {
    static const std::vector<std::string> names{"Avatar_MakeHuman_medium_TP", "female001", "female002", "female003",
                                                "female004"};
    return names;
}

bool AvatarCatalogue::IsBodyTemplate(std::string_view name) {
    const auto& names = bodyTemplates();
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& AvatarCatalogue::textures(Part part) { return Textures(part); }

std::string AvatarCatalogue::TextureOrDefault(Part part, std::string_view name) {
    const auto& names = Textures(part);
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::string(name);
    return names.front();
}

int AvatarCatalogue::ParseGender(std::string_view text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '4') return 0;
    return text[0] - '0';
}

} // namespace Kardel::Humanoid
