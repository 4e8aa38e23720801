#pragma once
// The planning tool's aids in the main scene: the support-lines manager and
// the lines' drawing on the main camera, the world-axes gizmo with its labels,
// interface camera and settings holder, the local gizmo, the tool menus and
// the load-target guide with its two line objects.
struct PlanningTools {
    // After the main camera exists.
    static void Build();

    static constexpr const char* kWorldGizmo = "WorldGizmo";
    static constexpr const char* kGizmoCamera = "GizmoCamera";
    static constexpr int kGizmoLayer = 5; // seen only by the gizmo camera
};
