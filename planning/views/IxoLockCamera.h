#pragma once
// The camera lock button: while locked, the view manager ignores focus
// requests and keeps framing what it had.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
}
class VoskCamera;

class IxoLockCamera : public engine::Behaviour {
    VQ_TYPE(IxoLockCamera, engine::Behaviour)

public:
    IxoLockCamera() : engine::Behaviour(false) {}
    IxoLockCamera(const IxoLockCamera& other) = default;

    void Awake() override;
    void OnButtonDown();

    std::shared_ptr<engine::Sprite> locked, unlocked; // set in the scene
    engine::Ref<VoskCamera> mCamera;                  // set in the scene
    engine::Ref<engine::Image> buttonImage;

    static void Register(engine::TypeInfo& type);
};
