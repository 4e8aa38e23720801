#pragma once
// The four animator-parameter setters a "SetAnimatorParameter/<name>" call
// binds to on its target object (the humanoid implements them).
#include <string_view>

namespace Kardel {

class IAnimatorParameters {
public:
    virtual ~IAnimatorParameters() = default;
    virtual void SetAnimationParameterTrigger(std::string_view name) = 0;
    virtual void SetAnimationParameterFloat(std::string_view name, float value) = 0;
    virtual void SetAnimationParameterInt(std::string_view name, int value) = 0;
    virtual void SetAnimationParameterBool(std::string_view name, bool value) = 0;
};

} // namespace Kardel
