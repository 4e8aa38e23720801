#pragma once
// A scene author's script: when it runs it tests its conditions in order
// and, when all hold, runs its calls in order. It runs once at start where
// it is enabled, and whenever a function call targets it.
#include <string>
#include <vector>

#include "avatar/events/Condition.h"
#include "avatar/events/FunctionCall.h"
#include "engine/core/Behaviour.h"

namespace engine {
class SceneLinks;
}

namespace Kardel {

class Script : public engine::Behaviour {
    VQ_TYPE(Script, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);

    std::string scriptName; // a caption
    std::vector<Condition> conditions;
    std::vector<FunctionCall> functionCalls;

    void Start() override { Execute(); }
    void Execute();

    void RemapReferences(const engine::ObjectRemap& remap) override;

    bool ReadConditions(std::string_view json, engine::SceneLinks& links);
    bool ReadFunctionCalls(std::string_view json, engine::SceneLinks& links);
};

// An author's note; at start its object turns its forward axis to world up.
class Comment : public engine::Behaviour {
    VQ_TYPE(Comment, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);

    std::string text;

    void Start() override;
};

} // namespace Kardel
