/*
 * Awake starts a short coroutine whose heightSet flag holds Update back. From then on each frame
 * tests the eye's sideways offset and either shows the recenter text or clears it and starts the
 * login.
 */
#include "multiplayer/local_avatar/OculusCenteredCheck.h"

#include <cmath>

#include "core/GameStateManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(OculusCenteredCheck)

void OculusCenteredCheck::RemapReferences(const engine::ObjectRemap& remap) {
    Behaviour::RemapReferences(remap);
    remap(parentContainer);
    remap(centerEye);
    remap(warningText);
}

void OculusCenteredCheck::Awake() {
    // A main camera replaces any centerEye wired in the scene; without one the wired transform
    // stays in use.
    if (engine::Camera* camera = engine::Camera::main()) centerEye = camera->transform();
    StartCoroutine(SetHeight());
}

engine::Routine OculusCenteredCheck::SetHeight() {
    co_yield engine::WaitForSeconds(kHeightDelay);
    heightSet = true;
    if (parentContainer && centerEye) {
        engine::Vector3 at = parentContainer->position();
        at.y = centerEye->position().y;
        parentContainer->SetPosition(at);
    }
}

void OculusCenteredCheck::Update() {
    if (!heightSet || !centerEye) return;
    // Local x is measured from the eye's parent, to either side: with offset 0.08, x = -0.1 asks
    // to recenter and x = 0.05 passes.
    showText = std::fabs(centerEye->localPosition().x) > offset;
    if (showText) {
        if (warningText) warningText->text = kRecenterText;
        return;
    }
    if (warningText) warningText->text.clear();
    // Once: a later game state must not be put back to the login.
    if (loginStarted_) return;
    loginStarted_ = true;
    if (GameStateManager* states = GameStateManager::Instance())
        states->SetGamestate(GameStateManager::GameState::COMPANY_LOGIN);
}
