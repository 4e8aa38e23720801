#pragma once
// A humanoid description: which transform (by name, under the animator's
// object) plays each humanoid bone.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Avatar : public Object {
    VQ_TYPE(Avatar, Object)

public:
    // Valid when every required bone has a transform name.
    static std::shared_ptr<Avatar> BuildHuman(std::string name, const std::map<HumanBodyBones, std::string>& bones);

    std::string name;
    std::string GetName() const override { return name; }
    bool isHuman() const { return isHuman_; }
    bool isValid() const { return isValid_; }
    // Empty when the bone is not mapped.
    const std::string& BoneName(HumanBodyBones bone) const;

private:
    std::array<std::string, kHumanBoneCount> bones_{};
    bool isHuman_ = false;
    bool isValid_ = false;
};

} // namespace engine
