#pragma once
// Shaders are known by name. The offscreen renderer reads only how a shader
// blends (opaque or alpha) and whether it is lit.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Shader : public Object {
    VQ_TYPE(Shader, Object)

public:
    static constexpr const char* kErrorShaderName = "Hidden/InternalErrorShader";

    Shader(std::string shaderName, bool transparent, bool lit, int renderQueue, bool supported = true)
        : name(std::move(shaderName)), transparent_(transparent), lit_(lit), renderQueue_(renderQueue),
          supported_(supported) {}

    const std::string name;
    std::string GetName() const override { return name; }
    bool transparent() const { return transparent_; }
    bool lit() const { return lit_; }
    int renderQueue() const { return renderQueue_; }
    // False only for the error shader.
    bool isSupported() const { return supported_; }

    // A name that is not known gives the error shader ("Hidden/InternalErrorShader"), logged.
    static std::shared_ptr<Shader> Find(std::string_view name);
    static std::shared_ptr<Shader> ErrorShader();
    static bool Exists(std::string_view name);
    static std::vector<std::string> KnownNames();

private:
    bool transparent_;
    bool lit_;
    int renderQueue_;
    bool supported_;
};

} // namespace engine
