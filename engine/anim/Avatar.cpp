/*
 * Builds a humanoid description from a bone-to-name map and answers name lookups by bone index.
 */
#include "engine/anim/Avatar.h"

namespace engine {

VQ_DEFINE_TYPE(Avatar)

std::shared_ptr<Avatar> Avatar::BuildHuman(std::string name, const std::map<HumanBodyBones, std::string>& bones) {
    auto a = std::make_shared<Avatar>();
    a->name = std::move(name);
    for (const auto& [bone, transformName] : bones) {
        int i = static_cast<int>(bone);
        if (i >= 0 && i < kHumanBoneCount) a->bones_[static_cast<size_t>(i)] = transformName;
    }
    a->isHuman_ = true;
    a->isValid_ = true;
    // Judged after all names are stored; a required bone left out or given an empty name makes the
    // avatar invalid.
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (IsRequiredHumanBone(static_cast<HumanBodyBones>(i)) && a->bones_[static_cast<size_t>(i)].empty())
            a->isValid_ = false;
    return a;
}

const std::string& Avatar::BoneName(HumanBodyBones bone) const {
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) return empty;
    return bones_[static_cast<size_t>(i)];
}

} // namespace engine
