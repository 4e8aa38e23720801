#pragma once
// The scene-wide access to every support-lines object.
#include "core/IxoSingleton.h"

class SupportLinesManager : public IxoSingleton<SupportLinesManager> {
    VQ_TYPE(SupportLinesManager, IxoSingleton<SupportLinesManager>)

public:
    SupportLinesManager() = default;
    SupportLinesManager(const SupportLinesManager& other) = default;

    // Every support-lines object in the scene recomputes its ends from its levels.
    void UpdateAllLineEnds();
    // Raises the world end of every line hanging from the load level (16) or
    // above by `amount` metres, without recomputing from the levels.
    void UpdateLinesOnLoad(float amount);

    static void Register(engine::TypeInfo& type);
};
