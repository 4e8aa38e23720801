/*
 * Draws in immediate mode after the camera has rendered, reading the jobsite's list of registered
 * support-lines objects and sending two vertices per line. Without a jobsite nothing is drawn.
 */
#include "planning/supportlines/SupportLinesBackupCamera.h"

#include "engine/core/PerWorld.h"
#include "engine/render/GL.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/supportlines/SupportLinesLogic.h"

VQ_DEFINE_TYPE(SupportLinesBackupCamera)

void SupportLinesBackupCamera::Register(engine::TypeInfo&) {}

namespace {
struct LineMaterialState {
    std::shared_ptr<engine::Material> material;
};
} // namespace

const std::shared_ptr<engine::Material>& SupportLinesBackupCamera::lineMaterial() {
    LineMaterialState& state = engine::PerWorld<LineMaterialState>();
    // The material is kept in the per-world state, so later calls in the same world get the same
    // one back.
    if (!state.material) {
        std::shared_ptr<engine::Shader> shader = engine::Shader::Find("Lines/Colored Blended");
        state.material = std::make_shared<engine::Material>(shader);
        state.material->hideFlags = engine::HideFlags::HideAndDontSave;
    }
    return state.material;
}

void SupportLinesBackupCamera::OnPostRender() {
    Jobsite* jobsite = Jobsite::Instance();
    if (!jobsite) return;
    // The pass has to be bound before Begin, because the vertices are drawn with the current pass.
    lineMaterial()->SetPass(0);
    engine::GL::Begin(engine::GL::LINES);
    for (engine::Behaviour* registered : jobsite->SupportLines()) {
        // The jobsite's list holds plain behaviours; entries of another type are skipped.
        auto* lines = dynamic_cast<SupportLinesLogic*>(registered);
        if (!lines) continue;
        for (const auto& line : lines->Lines()) {
            // The colour applies to the vertices that follow it, so it is set before both ends.
            engine::GL::Color(line->LineColor());
            engine::GL::Vertex(line->StartPosition());
            engine::GL::Vertex(line->EndPosition());
        }
    }
    engine::GL::End();
}
