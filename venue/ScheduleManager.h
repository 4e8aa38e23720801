#pragma once
// Switches its items' buttons on once their moment has come; checks at once
// when enabled and then every 5 s while it stays enabled.
#include <vector>

#include "engine/core/Behaviour.h"
#include "venue/ScheduleItem.h"

class ScheduleManager : public engine::Behaviour {
    VQ_TYPE(ScheduleManager, engine::Behaviour)

public:
    static constexpr float kCheckInterval = 5.0f;

    std::vector<engine::Ref<ScheduleItem>> scheduleItems;
    engine::Coroutine CheckTimeCo;
    bool bRunning = false;

    void OnEnable() override;
    void OnDisable() override;
    void CheckTimes();

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine ContinuousTimeCheck();
};
