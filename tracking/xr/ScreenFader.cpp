#include "tracking/xr/ScreenFader.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Kardel {

engine::Transform* ScreenFader::Find(engine::Transform* cameraTransform) {
    return cameraTransform ? cameraTransform->Find(objectName) : nullptr;
}

engine::Renderer* ScreenFader::Create(engine::Transform* cameraTransform, float nearClipPlane) {
    if (!cameraTransform) return nullptr;
    engine::GameObject* plane = engine::CreatePrimitive(engine::PrimitiveType::Plane);
    plane->name = objectName;
    engine::Transform* t = plane->transform();
    t->SetParent(cameraTransform, false);
    // The plane faces +y; turned, it faces the camera just beyond its near plane.
    t->SetLocalEulerAngles(engine::Vector3(-90.0f, 0.0f, 0.0f));
    t->SetLocalPosition(engine::Vector3(0.0f, 0.0f, nearClipPlane + 0.01f));
    if (auto* collider = plane->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    auto* renderer = plane->GetComponent<engine::Renderer>();
    if (!renderer) return nullptr;
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    material->name = materialName;
    material->SetFloat("_Mode", 2.0f);
    material->SetInt("_SrcBlend", 5);
    material->SetInt("_DstBlend", 10);
    material->SetInt("_ZWrite", 0);
    material->DisableKeyword("_ALPHATEST_ON");
    material->EnableKeyword("_ALPHABLEND_ON");
    material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
    material->SetRenderQueue(3000);
    material->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetEnabled(false);
    return renderer;
}

} // namespace Kardel
