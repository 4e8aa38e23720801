/*
 * Holds the prefab, the container and the repeat flag from which the room buttons are built and
 * rebuilt.
 */
#pragma once
// The session's network rooms as touch buttons, rebuilt every 5 s.
#include "engine/core/Behaviour.h"

class ClientLogin : public engine::Behaviour {
    VQ_TYPE(ClientLogin, engine::Behaviour)

public:
    // With both delays the rebuilds come about 2, 7 and 12 seconds after Awake, and so on.
    static constexpr float kFirstDelay = 2.0f;
    static constexpr float kRefreshDelay = 5.0f;

    ClientLogin() = default;
    // bUpdateList is not copied, so a copy starts with it on even if the source had it off.
    ClientLogin(const ClientLogin& other)
        : engine::Behaviour(other), loginButtonPrefab(other.loginButtonPrefab),
          loginButtonContainer(other.loginButtonContainer) {}

    engine::Ref<engine::GameObject> loginButtonPrefab;
    engine::Ref<engine::GameObject> loginButtonContainer;
    bool bUpdateList = true;

    void Awake() override;
    void OnDestroy() override { bUpdateList = false; }
    void CreateRoomsList();
    void RefreshRoomsList();
    // Removes every child of the container, so nothing but these buttons should be placed in it.
    void DeleteButtons();

    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(loginButtonPrefab), remap(loginButtonContainer);
    }
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine UpdateList();
};
