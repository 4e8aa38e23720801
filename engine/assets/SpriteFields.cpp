/*
 * Turns scene JSON text into shared sprites, loading them through Resources by name. Read and
 * ReadList parse the text and pass the values to one strict converter. The two Into forms wrap
 * them and assign the field only on success, so a failed read leaves its old content alone.
 */
#include "engine/assets/SpriteFields.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"

namespace engine {

namespace {

std::optional<SpriteFields::SpritePtr> FromJson(const nlohmann::json& j) {
    // Exactly one key is accepted: {"sprite": "a", "x": 1} has size 2 and is turned down. The
    // contains test must precede j["sprite"], as indexing a const object by a missing key is
    // undefined.
    if (!j.is_object() || j.size() != 1 || !j.contains("sprite") || !j["sprite"].is_string()) return std::nullopt;
    SpriteFields::SpritePtr sprite = Resources::Load<Sprite>(j["sprite"].get<std::string>());
    if (!sprite) return std::nullopt; // logged by the resources
    return sprite;
}

} // namespace

std::optional<SpriteFields::SpritePtr> SpriteFields::Read(std::string_view json) {
    // With exceptions switched off, malformed text yields a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return FromJson(j);
}

std::optional<std::vector<SpriteFields::SpritePtr>> SpriteFields::ReadList(std::string_view json) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    // An empty array passes and gives an empty list, so ReadListInto then clears the field.
    std::vector<SpritePtr> sprites;
    for (const auto& item : j) {
        std::optional<SpritePtr> sprite = FromJson(item);
        if (!sprite) return std::nullopt; // the whole list or nothing
        sprites.push_back(std::move(*sprite));
    }
    return sprites;
}

bool SpriteFields::ReadInto(std::string_view json, SpritePtr& field) {
    std::optional<SpritePtr> sprite = Read(json);
    if (sprite) field = std::move(*sprite);
    return sprite.has_value();
}

bool SpriteFields::ReadListInto(std::string_view json, std::vector<SpritePtr>& field) {
    std::optional<std::vector<SpritePtr>> sprites = ReadList(json);
    if (sprites) field = std::move(*sprites);
    return sprites.has_value();
}

} // namespace engine
