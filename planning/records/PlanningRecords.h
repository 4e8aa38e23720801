#pragma once
// The planning record classes, registered by name once per run so that the
// command routes and stored scenes read them strictly.
struct PlanningRecords {
    static void Register();
};
