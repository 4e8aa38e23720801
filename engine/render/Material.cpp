/*
 * Stores property values in one map per kind, with "_Color" kept in a member of its own, and
 * answers whether the material blends. Reads never insert: a missing name falls through to a
 * default. Floats and ints back each other up, so a number set as one kind can be read as the
 * other.
 */
#include "engine/render/Material.h"

#include "engine/render/GL.h"

namespace engine {

VQ_DEFINE_TYPE(Material)

Material::Material(std::shared_ptr<Shader> shader) : shader_(shader ? std::move(shader) : Shader::ErrorShader()) {
    // Reads the member, as the parameter has been moved from by now.
    name = shader_->name;
}

// Shader and textures are shared with the original, while the value maps are copied. The list is
// written by hand, so a new field must be added here too.
Material::Material(const Material& other, std::string copyName)
    : Object(other), name(std::move(copyName)), hideFlags(other.hideFlags), mainTextureScale(other.mainTextureScale),
      mainTextureOffset(other.mainTextureOffset), shader_(other.shader_), color_(other.color_), colors_(other.colors_),
      floats_(other.floats_), ints_(other.ints_), textures_(other.textures_), keywords_(other.keywords_),
      renderQueue_(other.renderQueue_) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    shader_ = shader ? std::move(shader) : Shader::ErrorShader();
}

bool Material::HasProperty(std::string_view p) const {
    return colors_.count(p) || floats_.count(p) || ints_.count(p) || textures_.count(p) || p == "_Color" ||
           p == "_MainTex";
}

Color Material::GetColor(std::string_view p) const {
    if (p == "_Color") return color_;
    if (auto it = colors_.find(p); it != colors_.end()) return it->second;
    return Color::white;
}
void Material::SetColor(std::string_view p, const Color& c) {
    // GetColor and HasProperty treat "_Color" apart in the same way; a map entry under that name
    // would not be read.
    if (p == "_Color")
        color_ = c;
    else
        colors_[std::string(p)] = c;
}

// A float wins over an int of the same name, and GetInt prefers the int, so a name set both ways
// holds two values.
float Material::GetFloat(std::string_view p) const {
    if (auto it = floats_.find(p); it != floats_.end()) return it->second;
    if (auto it = ints_.find(p); it != ints_.end()) return static_cast<float>(it->second);
    return 0.0f;
}
void Material::SetFloat(std::string_view p, float v) { floats_[std::string(p)] = v; }

int Material::GetInt(std::string_view p) const {
    if (auto it = ints_.find(p); it != ints_.end()) return it->second;
    // The cast drops the fraction: 2.9 reads as 2.
    if (auto it = floats_.find(p); it != floats_.end()) return static_cast<int>(it->second);
    return 0;
}
void Material::SetInt(std::string_view p, int v) { ints_[std::string(p)] = v; }

std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    if (auto it = textures_.find(p); it != textures_.end()) return it->second;
    return nullptr;
}
void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
    if (t)
        textures_[std::string(p)] = std::move(t);
    else
        textures_.erase(std::string(p));
}

void Material::DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }

bool Material::isTransparent() const {
    if (shader_ && shader_->transparent()) return true;
    if (renderQueue() >= 3000) return true;
    // Goes through GetFloat's fallback, so SetInt("_Mode", 3) counts as 3.0.
    float mode = GetFloat("_Mode");
    return mode >= 2.0f;
}

bool Material::SetPass(int pass) const {
    if (pass != 0) return false;
    GL::SetMaterial(this);
    return true;
}

} // namespace engine
