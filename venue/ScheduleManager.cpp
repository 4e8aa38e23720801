/*
 * Each pass asks every item it reaches for its button and hands it ButtonDue's answer, so a button
 * is also switched off while its item is not due. OnEnable makes one direct pass before the
 * coroutine takes over with the repeats.
 */
#include "venue/ScheduleManager.h"

#include "venue/IScheduleButton.h"
#include "venue/VenueLog.h"

VQ_DEFINE_TYPE(ScheduleManager)

void ScheduleManager::Register(engine::TypeInfo& type) {
    type.List("scheduleItems", &ScheduleManager::scheduleItems).Method("CheckTimes", &ScheduleManager::CheckTimes);
}

void ScheduleManager::OnEnable() {
    CheckTimes();
    // Set before the coroutine starts, since its loop ends as soon as it finds bRunning false.
    bRunning = true;
    CheckTimeCo = StartCoroutine(ContinuousTimeCheck());
}

void ScheduleManager::OnDisable() {
    if (CheckTimeCo) {
        StopCoroutine(CheckTimeCo);
        CheckTimeCo = {};
        bRunning = false;
    }
}

engine::Routine ScheduleManager::ContinuousTimeCheck() {
    while (bRunning) {
        co_yield engine::WaitForSeconds(kCheckInterval);
        CheckTimes();
    }
}

void ScheduleManager::CheckTimes() {
    for (const auto& item : scheduleItems) {
        if (!item) continue;
        auto now = ScheduleItem::ConferenceNow();
        // Without a conference time no item can be judged, so the pass ends and the remaining
        // buttons keep their state.
        if (!now) return;
        IScheduleButton* button = item->ItemButton();
        if (!button) {
            VenueLog::MissingOnce("CHWorldLookAtButton", "schedule buttons");
            continue;
        }
        button->SetActive(item->ButtonDue(*now));
    }
}
