#pragma once
// A shader with its property values. "_Color" is the main colour and
// "_MainTex" the main texture.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

enum class HideFlags { None = 0, HideInHierarchy = 1, DontSave = 52, HideAndDontSave = 61 };

class Material : public Object {
    VQ_TYPE(Material, Object)

public:
    // A null shader means the error shader.
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other) = default;
    // A copy under another name.
    Material(const Material& other, std::string copyName);

    std::string name;
    std::string GetName() const override { return name; }
    HideFlags hideFlags = HideFlags::None;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    Vector2 mainTextureScale{1.0f, 1.0f};
    Vector2 mainTextureOffset{0.0f, 0.0f};

    bool HasProperty(std::string_view property) const;
    // Unset colours read white, unset floats and ints 0, unset textures null.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& c);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    int GetInt(std::string_view property) const;
    void SetInt(std::string_view property, int value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);

    void EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }
    const std::set<std::string>& shaderKeywords() const { return keywords_; }

    // -1 means the shader's queue.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->renderQueue() : 2000); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    // Blends with what is behind: a transparent shader, a queue of 3000 or
    // more, or the "Standard" fade/transparent modes ("_Mode" 2 or 3).
    bool isTransparent() const;

    // Activates pass 0 for immediate drawing; false for other passes.
    bool SetPass(int pass) const;

private:
    std::shared_ptr<Shader> shader_;
    // "_Color" apart: every renderer's own copy sets it, and a node in the
    // map would be an allocation each.
    Color color_ = Color::white;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::set<std::string> keywords_;
    int renderQueue_ = -1;
};

} // namespace engine
