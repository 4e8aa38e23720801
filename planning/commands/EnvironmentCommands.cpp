/*
 * Moves the sun light, swaps the sky box and waits for a camera target, each as a command. The sun
 * and sky commands save the present state in mBefore before they change it; an empty mBefore tells
 * Undo that nothing was applied. The camera command changes nothing in the scene itself and just
 * keeps the object its wait finds.
 */
#include "planning/commands/EnvironmentCommands.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"

SetSunPositionCommand::SetSunPositionCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mParams(RecordAs<SunPositionParameter>(aParams)) {
    // The light is looked up once, here; Execute and Undo rely on this reference.
    if (engine::GameObject* sun = engine::GameObject::Find(kLightObject)) mLight = sun->GetComponent<engine::Light>();
}

bool SetSunPositionCommand::Execute() {
    if (!mParams) return false;
    if (!mLight) {
        engine::Debug::LogWarning("ChangeSunPosition: there is no light on \"Sun_LightObject\"; nothing done.");
        return true;
    }
    engine::Transform* light = mLight->transform();
    mBefore = Placement{light->position(), light->rotation()};
    // Metres, the record's z as it is; the angle sets the sun's height only.
    light->SetPosition({static_cast<float>(mParams->PositionX), 0.0f, static_cast<float>(mParams->PositionZ)});
    // Looking along a zero direction is no rotation.
    if (light->position() == engine::Vector3::zero)
        light->SetRotation(engine::Quaternion::identity);
    else
        light->LookAt(engine::Vector3::zero, engine::Vector3::up);
    const engine::Vector3 angles = light->eulerAngles();
    // LookAt has to come first: it sets the heading towards the origin, and then the x angle alone
    // is replaced. With X 3, Z 4 and Angle 30 the light stands at (3, 0, 4), faces the origin's
    // side and has an x angle of 30.
    light->SetEulerAngles({static_cast<float>(mParams->Angle), angles.y, angles.z});
    return true;
}

void SetSunPositionCommand::Undo() {
    if (!mLight || !mBefore) return;
    mLight->transform()->SetPosition(mBefore->position);
    mLight->transform()->SetRotation(mBefore->rotation);
}

AddSkyboxCommand::AddSkyboxCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mParams(RecordAs<SkyboxParameter>(aParams)) {}

bool AddSkyboxCommand::Execute() {
    if (!mParams) return false;
    SkyboxHandler* handler = SkyboxHandler::Instance();
    if (!handler) return false;
    // Taken before LoadSkybox, which would otherwise leave Undo the new sky to restore.
    mBefore = handler->Current();
    handler->LoadSkybox(mParams);
    return true;
}

void AddSkyboxCommand::Undo() {
    if (!mBefore) return;
    if (SkyboxHandler* handler = SkyboxHandler::Instance()) handler->Restore(*mBefore);
}

SetCameraSelectionCommand::SetCameraSelectionCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mSettings(RecordAs<SelectObjectParameter>(aParams)) {}

bool SetCameraSelectionCommand::Execute() {
    if (!mSettings) return false;
    mWait.Start("SetCameraTarget", mSettings->ID, [this](engine::GameObject* object) { mNewSelection = object; });
    return true;
}
