#pragma once
// The routes of the planning keywords (objects, cranes and their data, the
// environment, views and snapshots), set in place of the core's stand-ins.
struct PlanningRoutes {
    static void Set();
};
