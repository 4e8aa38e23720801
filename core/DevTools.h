#pragma once
// Scene components for trying things out during development. Nothing else
// calls them; they act only when placed in a scene.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color32.h"
#include "engine/net/RoomCallbacks.h"

namespace engine {
class Image;
class Text;
} // namespace engine

// Walks the local avatar with a game pad and shows which button went down.
class DebuggerScript : public engine::Behaviour {
    VQ_TYPE(DebuggerScript, engine::Behaviour)

public:
    void Awake() override;
    void Update() override;
    void OnMouseDown() override;

    engine::Ref<engine::Text> testText;
    bool isTurning = false;
    bool isWalking = false;
    engine::Ref<engine::GameObject> target;
};

// Paints interface images with a fixed palette (alpha 0).
class ForceInEditor : public engine::Behaviour {
    VQ_TYPE(ForceInEditor, engine::Behaviour)

public:
    void Update() override;
    static const std::vector<engine::Color32>& Palette();

    std::vector<engine::Ref<engine::GameObject>> objs;
    std::vector<engine::Color32> colors;
};

class Hit : public engine::Behaviour {
    VQ_TYPE(Hit, engine::Behaviour)

public:
    void HitMe();
    static void Register(engine::TypeInfo& type);
};

// Empty behaviours that scenes may carry.
class NewBehaviourScript : public engine::Behaviour {
    VQ_TYPE(NewBehaviourScript, engine::Behaviour)
};
class HoldTransform : public engine::Behaviour {
    VQ_TYPE(HoldTransform, engine::Behaviour)
};
class Windows8Fix : public engine::Behaviour {
    VQ_TYPE(Windows8Fix, engine::Behaviour)
};
class PCBuildManager : public engine::Behaviour {
    VQ_TYPE(PCBuildManager, engine::Behaviour)
};
class ServerInputController : public engine::RoomCallbackBehaviour {
    VQ_TYPE(ServerInputController, engine::RoomCallbackBehaviour)
};
