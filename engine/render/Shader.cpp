/*
 * Serves shaders from one process-wide table, filled on first use from a fixed list plus the error
 * shader. Lookups hand out the table's own shared objects, so two finds of one name give the same
 * Shader.
 */
#include "engine/render/Shader.h"

#include <map>

#include "engine/core/Debug.h"

namespace engine {

VQ_DEFINE_TYPE(Shader)

namespace {
struct Known {
    const char* name;
    bool transparent;
    bool lit;
    int queue;
};
// Geometry 2000, alpha test 2450, transparent 3000, overlay 4000.
constexpr Known kKnown[] = {
    {"Standard", false, true, 2000},
    {"VOSK/LitAlpha", true, true, 3000},
    {"Lines/Colored Blended", true, false, 3000},
    {"Legacy Shaders/Diffuse", false, true, 2000},
    {"Legacy Shaders/Transparent/Diffuse", true, true, 3000},
    {"Unlit/Color", false, false, 2000},
    {"Unlit/Texture", false, false, 2000},
    {"Unlit/Transparent", true, false, 3000},
    {"Sprites/Default", true, false, 3000},
    {"UI/Default", true, false, 3000},
    {"GUI/Text Shader", true, false, 3000},
    {"Skybox/Procedural", false, false, 1000},
    {"Skybox/6 Sided", false, false, 1000},
    {"Skybox/Panoramic", false, false, 1000},
    {"Hidden/Internal-Colored", true, false, 3000},
};

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Table() {
    // The static's initialiser runs once, on the first call. std::less<> lets a string_view be
    // looked up without first building a std::string.
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> table = [] {
        std::map<std::string, std::shared_ptr<Shader>, std::less<>> t;
        for (const Known& k : kKnown) t[k.name] = std::make_shared<Shader>(k.name, k.transparent, k.lit, k.queue);
        t[Shader::kErrorShaderName] = std::make_shared<Shader>(Shader::kErrorShaderName, false, false, 2000, false);
        return t;
    }();
    return table;
}
} // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& t = Table();
    if (auto it = t.find(name); it != t.end()) return it->second;
    // The miss is not stored, so asking again for the same unknown name warns again.
    Debug::LogWarning("Shader '" + std::string(name) + "' not found; using " + kErrorShaderName);
    return ErrorShader();
}

// Dereferences the result without a check because Table() inserts this name itself; removing that
// entry would break every failed Find.
std::shared_ptr<Shader> Shader::ErrorShader() { return Table().find(kErrorShaderName)->second; }

bool Shader::Exists(std::string_view name) { return Table().count(name) > 0; }

// Gives names in the map's sorted order, the error shader's included.
std::vector<std::string> Shader::KnownNames() {
    std::vector<std::string> out;
    for (const auto& [n, s] : Table()) out.push_back(n);
    return out;
}

} // namespace engine
