#pragma once
// What the application calls to have the planning scene: Install once per run
// (the object record classes, read strictly from then on, and the routes of the
// object keywords in place of the core's stand-ins), Build after
// MainScene::BuildManagers in the main scene's builder.
#include "core/MainScene.h"

namespace engine {
class Scene;
}

struct PlanningScene {
    static void Install();
    // The jobsite registry on "Jobsite", the object factory, the function
    // delayer, the origin markers with their settings holder, the main camera
    // with its sky box, the sun, the sky and terrain holders and the shadow holder,
    // then the planning views (PlanningViews).
    static void Build(engine::Scene& scene);

    static constexpr const char* kFactoryObject = "LiftObjectFactory";
    static constexpr const char* kOriginObject = "JobSiteOrigin";
    static constexpr const char* kMainCamera = MainScene::kPlanningCamera;
    static constexpr const char* kTerrainObject = "BaseTerrain";
};
