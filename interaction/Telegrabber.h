#pragma once
// A pointer whose click makes its hand grab the rigid body in focus at any
// distance, or let go of what the hand holds. The scene binds the click list
// to GrabObject ("clickEvent" in scene data).
#include <string_view>

#include "interaction/pointers/InteractionPointer.h"

namespace engine {
class SceneLinks;
}

namespace Kardel {

class Telegrabber : public InteractionPointer {
    VQ_TYPE(Telegrabber, InteractionPointer)

public:
    static void Register(engine::TypeInfo& type);

    void Awake() override;
    void GrabObject();

private:
    bool ReadClickEvent(std::string_view json, engine::SceneLinks& links);
};

} // namespace Kardel
