#pragma once
// Asks for the microphone when it is not granted, and explains why in a
// dialog until it is. One dialog: closed by "Yes", it stays closed.
#include "engine/core/Behaviour.h"

class PermissionsRationaleDialog : public engine::Behaviour {
    VQ_TYPE(PermissionsRationaleDialog, engine::Behaviour)

public:
    static constexpr int kDialogWidth = 300;
    static constexpr int kDialogHeight = 100;
    static constexpr const char* kTitle = "Permissions Request Dialog";

    bool windowOpen = true;
    void OnGUI() override;
};

class MobilePermissionsRequest : public engine::Behaviour {
    VQ_TYPE(MobilePermissionsRequest, engine::Behaviour)

public:
    static constexpr const char* kHolderName = "Permissions Rationale";

    engine::Ref<engine::GameObject> dialog;

    void Start() override;
    void OnGUI() override;
};
