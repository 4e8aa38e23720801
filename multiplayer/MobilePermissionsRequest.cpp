/*
 * Start asks for the microphone once and, if it was not already granted, creates an empty holder
 * object. OnGUI then gives that holder the dialog component, and destroys the holder as soon as
 * the permission is found granted.
 */
#include "multiplayer/MobilePermissionsRequest.h"

#include "engine/media/Permission.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

VQ_DEFINE_TYPE(PermissionsRationaleDialog)
VQ_DEFINE_TYPE(MobilePermissionsRequest)

void PermissionsRationaleDialog::OnGUI() {
    if (!windowOpen) return;
    // Centres the dialog: on a 1920 by 1080 screen its corner is at 960 - 150 = 810 and 540 - 50 =
    // 490.
    engine::Rect rect(static_cast<float>(engine::Screen::width() / 2 - kDialogWidth / 2),
                      static_cast<float>(engine::Screen::height() / 2 - kDialogHeight / 2), kDialogWidth,
                      kDialogHeight);
    engine::GUI::ModalWindow(
        0, rect,
        [this](int) {
            engine::GUI::Label(engine::Rect(10, 20, kDialogWidth - 20, kDialogHeight - 50),
                               "Please let me use the microphone.");
            engine::GUI::Button(engine::Rect(10, kDialogHeight - 30, 100, 20), "No");
            if (engine::GUI::Button(engine::Rect(kDialogWidth - 110, kDialogHeight - 30, 100, 20), "Yes")) {
                engine::Permission::RequestUserPermission(engine::Permission::Microphone);
                windowOpen = false;
            }
        },
        kTitle);
}

void MobilePermissionsRequest::Start() {
    if (engine::Permission::HasUserAuthorizedPermission(engine::Permission::Microphone)) return;
    engine::Permission::RequestUserPermission(engine::Permission::Microphone);
    dialog = engine::GameObject::Create(kHolderName);
}

void MobilePermissionsRequest::OnGUI() {
    if (!dialog) return;
    if (engine::Permission::HasUserAuthorizedPermission(engine::Permission::Microphone)) {
        engine::Object::Destroy(dialog.get());
        dialog = nullptr;
        return;
    }
    // The component stays on the holder after "Yes", so this check also keeps a closed dialog from
    // being followed by a new, open one.
    if (!dialog->GetComponent<PermissionsRationaleDialog>()) dialog->AddComponent<PermissionsRationaleDialog>();
}
