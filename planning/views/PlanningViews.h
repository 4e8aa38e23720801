#pragma once
// The scene data of the planning views, added to the main scene after the
// planning environment: the main camera's orbit logic and projection
// switching, the overlay camera, the spin rig, the view rig with its markers,
// the dimension holder and the toolbar.
namespace engine {
class GameObject;
}

struct PlanningViews {
    // Needs the main camera "MainCamera" and the sun.
    static void Build();

    static constexpr const char* kViewRig = "ViewRig";
    static constexpr const char* kSpinRig = "SpinRig";
    static constexpr const char* kOverlayCamera = "OverlayCamera";
    static constexpr const char* kToolbar = "PlanningToolbar";
    // The options of the view dropdown, in order.
    static constexpr const char* kViewNames[] = {"Front",    "Back",   "Left", "Right", "Top",   "2D Top",
                                                 "2D Front", "Ground", "Spin", "Cab",   "Origin"};
};
