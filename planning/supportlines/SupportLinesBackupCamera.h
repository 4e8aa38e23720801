#pragma once
// On a camera: after it has rendered, draws every registered support-lines
// object's lines as coloured segments with one shared material.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

class SupportLinesBackupCamera : public engine::Behaviour {
    VQ_TYPE(SupportLinesBackupCamera, engine::Behaviour)

public:
    void OnPostRender() override;

    // Made on first use ("Lines/Colored Blended", hidden and never saved); one per world.
    static const std::shared_ptr<engine::Material>& lineMaterial();

    static void Register(engine::TypeInfo& type);
};
