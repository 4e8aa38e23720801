#pragma once
// The screen fader of a first-person camera: a plane named "Fader" just
// beyond the camera's near plane, facing it, without collider, drawn with a
// material "FadeMaterial" of transparent black on the "Standard" shader's
// fade mode. Whoever fades the view switches the renderer on and sets the
// material colour's alpha.
namespace engine {
class Renderer;
class Transform;
} // namespace engine

namespace Kardel {

class ScreenFader {
public:
    static constexpr const char* objectName = "Fader";
    static constexpr const char* materialName = "FadeMaterial";

    // A new fader under the camera's transform, its renderer switched off.
    static engine::Renderer* Create(engine::Transform* cameraTransform, float nearClipPlane);
    // The camera's direct child "Fader", or none.
    static engine::Transform* Find(engine::Transform* cameraTransform);
};

} // namespace Kardel
