/*
 * Holds fixed lists of body and texture names and checks received text against them. The checks
 * give back a listed value whatever they are handed: an unknown texture becomes the part's first
 * name and an unreadable gender becomes 0. The lists are built on first use and live until the
 * program ends, so the returned references stay valid.
 */
#include "multiplayer/AvatarCatalogue.h"

#include <algorithm>

#include "avatar/dev/AvatarModels.h"

namespace Kardel::Humanoid {

namespace {

const std::vector<std::string>& Textures(AvatarCatalogue::Part part) {
    using Part = AvatarCatalogue::Part;
    // The profile's start value first: it is what an unknown name falls back
    // to. These are the names the development content registers.
    using M = Dev::AvatarModels;
    static const std::vector<std::string> skin{M::kMaleTextures[0]};
    static const std::vector<std::string> shirt{M::kMaleTextures[1]};
    static const std::vector<std::string> pants{M::kMaleTextures[2]};
    static const std::vector<std::string> shoes{M::kMaleTextures[3]};
    static const std::vector<std::string> eye{M::kFemaleTextures[0]};
    // The one part with two choices; the first of them is the default.
    static const std::vector<std::string> hair{M::kFemaleTextures[1], M::kFemaleHairChoices[0]};
    static const std::vector<std::string> femaleSkin{M::kFemaleTextures[2]};
    static const std::vector<std::string> femaleShoe{M::kFemaleTextures[3]};
    static const std::vector<std::string> outfit{M::kFemaleTextures[4]};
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
    // Reached only by a value outside the enum, such as a cast integer; it still yields a valid
    // list.
    return skin;
}

} // namespace

const std::vector<std::string>& AvatarCatalogue::bodyTemplates() {
    using M = Dev::AvatarModels;
    static const std::vector<std::string> names{M::kMaleModel, M::kFemaleModels[0], M::kFemaleModels[1],
                                                M::kFemaleModels[2], M::kFemaleModels[3]};
    return names;
}

bool AvatarCatalogue::IsBodyTemplate(std::string_view name) {
    const auto& names = bodyTemplates();
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& AvatarCatalogue::textures(Part part) { return Textures(part); }

// The match is exact, including case. front() needs a list that is not empty, so every part must
// keep at least one name.
std::string AvatarCatalogue::TextureOrDefault(Part part, std::string_view name) {
    const auto& names = Textures(part);
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::string(name);
    return names.front();
}

// The length is tested first, so text[0] is never read from an empty string. "3" gives 3, while
// "7", "03" and "" give 0.
int AvatarCatalogue::ParseGender(std::string_view text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '4') return 0;
    return text[0] - '0';
}

} // namespace Kardel::Humanoid
