#pragma once
// The avatar bodies and look textures a peer may name. Remote avatars load
// templates and textures by name from what a peer sent; only the names listed
// here are loaded, so a peer cannot make us instance a networked player, a
// presence object or any other resource.
#include <string>
#include <string_view>
#include <vector>

namespace Kardel::Humanoid {

class AvatarCatalogue {
public:
    // The parts of a body that take a look texture.
    enum class Part { Skin, Shirt, Pants, Shoes, FemaleEye, FemaleHair, FemaleSkin, FemaleShoe, FemaleOutfit };

    // The shipped body templates: the male body and the four female bodies.
    static const std::vector<std::string>& bodyTemplates();
    static bool IsBodyTemplate(std::string_view name);
    // The texture names a part may take; the first is the part's default.
    static const std::vector<std::string>& textures(Part part);
    // The name when the part may take it, else the part's default.
    static std::string TextureOrDefault(Part part, std::string_view name);
    // The body number: a decimal 0..4, anything else 0 (the male body).
    static int ParseGender(std::string_view text);
};

} // namespace Kardel::Humanoid
