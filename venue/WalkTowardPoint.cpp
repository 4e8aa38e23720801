/*
 * Entering starts a waiting coroutine and leaving stops it, so a glance shorter than the dwell
 * reports nothing. beginSelectionCo links the two: while it runs, entering again starts no second
 * wait.
 */
#include "venue/WalkTowardPoint.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

VQ_DEFINE_TYPE(WalkTowardPoint)

void WalkTowardPoint::Register(engine::TypeInfo& type) {
    type.Event("onEnter", &WalkTowardPoint::onEnter)
        .Event("onExit", &WalkTowardPoint::onExit)
        .Method("OnCursorEnter", &WalkTowardPoint::OnCursorEnter)
        .Method("OnCursorExit", &WalkTowardPoint::OnCursorExit);
}

void WalkTowardPoint::OnCursorEnter() {
    if (beginSelectionCo.isRunning()) return;
    beginSelectionCo = StartCoroutine(BeginSelection());
}

void WalkTowardPoint::OnCursorExit() {
    if (beginSelectionCo) StopCoroutine(beginSelectionCo);
    beginSelectionCo = {};
}

engine::Routine WalkTowardPoint::BeginSelection() {
    engine::Debug::Log("begin selection");
    co_yield engine::WaitForSeconds(kDwell);
    // The point passes itself along, so one handler can serve several points and tell them apart.
    onEnter.Invoke(engine::Value(engine::Ref<engine::Object>(this)));
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    // A renderer or collider that is not on this object is simply skipped.
    if (auto* collider = gameObject()->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    engine::Debug::Log("selection made");
    beginSelectionCo = {};
}
