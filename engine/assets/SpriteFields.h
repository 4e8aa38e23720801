#pragma once
// Sprite values in scene data: {"sprite": "Imgs/Hair_Black"} names a sprite
// resource; a list field takes an array of those. A type reads them through a
// JSON field whose reader hands the text to ReadInto / ReadListInto. A value
// that names no sprite leaves the field as it was and reads as false (the
// scene reader logs the field, the resources the missing name).
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class SpriteFields {
public:
    using SpritePtr = std::shared_ptr<Sprite>;

    // The sprite a value names; none when the text is not such a value.
    static std::optional<SpritePtr> Read(std::string_view json);
    static std::optional<std::vector<SpritePtr>> ReadList(std::string_view json);

    static bool ReadInto(std::string_view json, SpritePtr& field);
    static bool ReadListInto(std::string_view json, std::vector<SpritePtr>& field);
};

} // namespace engine
