/*
 * Runs a scene object's calls once its conditions hold, and turns a note's object upward at start.
 * The JSON readers named in Register hand the two vectors to EventReader to be filled; Execute
 * walks those same vectors, and RemapReferences passes the object references in them through a
 * remap.
 */
#include "avatar/events/Script.h"

#include "avatar/events/EventReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace Kardel {

VQ_DEFINE_TYPE(Script)
VQ_DEFINE_TYPE(Comment)

void Script::Register(engine::TypeInfo& type) {
    type.Field("scriptName", &Script::scriptName);
    type.JsonField("conditions", &Script::ReadConditions);
    type.JsonField("functionCalls", &Script::ReadFunctionCalls);
    type.Method("Execute", &Script::Execute);
}

bool Script::ReadConditions(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadConditions(json, conditions, links, this);
}

bool Script::ReadFunctionCalls(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadCalls(json, functionCalls, links, this);
}

void Script::Execute() {
    for (Condition& condition : conditions)
        if (!condition.Check()) return;
    // One try block surrounds the whole loop, so a call that throws Failed skips the calls after
    // it, while the effects of the earlier ones stay.
    try {
        for (FunctionCall& call : functionCalls) {
            if (call.methodName == "Kardel.InteractionPointer/LaunchPrefab")
                engine::Debug::Log("Call " + call.methodName);
            call.Execute(FunctionCall::Networking::No);
        }
    } catch (const FunctionCall::Failed&) {
        // Logged by the call; the script ends there.
    }
}

void Script::RemapReferences(const engine::ObjectRemap& remap) {
    for (Condition& c : conditions) {
        remap(c.targetGameObject);
        // Cleared whether or not the target changed, so that a property looked up on the old
        // target is not used with the new one.
        c.propertyInfo = nullptr;
    }
    for (FunctionCall& call : functionCalls) call.RemapReferences(remap);
}

void Comment::Register(engine::TypeInfo& type) { type.Field("text", &Comment::text); }

void Comment::Start() {
    engine::Transform* t = transform();
    // The world-space turn stands on the left, so it acts after the current rotation: a forward
    // axis of (0, 0, 1) ends at (0, 1, 0).
    t->SetRotation(engine::Quaternion::FromToRotation(t->forward(), engine::Vector3::up) * t->rotation());
}

} // namespace Kardel
