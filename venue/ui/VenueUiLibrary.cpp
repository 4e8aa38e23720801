#include "venue/ui/VenueUiLibrary.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/CameraSnapper.h"
#include "venue/ui/CardboadHudPositionManager.h"
#include "venue/ui/CardboardInputButton.h"
#include "venue/ui/ClientLogin.h"
#include "venue/ui/CompanyID.h"
#include "venue/ui/FaceCamera.h"
#include "venue/ui/HandButtonTriggerZone.h"
#include "venue/ui/HandButtonUI.h"
#include "venue/ui/HandKeyboardButton.h"
#include "venue/ui/HostLogin.h"
#include "venue/ui/HudPositionManager.h"
#include "venue/ui/IxoButtonMessenger.h"
#include "venue/ui/IxoButtonSwapButtomImage.h"
#include "venue/ui/IxoColorMessenger.h"
#include "venue/ui/IxoInputFieldMessenger.h"
#include "venue/ui/IxoRichDropDownMessenger.h"
#include "venue/ui/IxoSetActiveInactive.h"
#include "venue/ui/IxoSliderMessenger.h"
#include "venue/ui/IxoToggleMessenger.h"
#include "venue/ui/KeyboardManager.h"
#include "venue/ui/Magnifier.h"
#include "venue/ui/MobileJoystick.h"
#include "venue/ui/TiraloLoginMenuControl.h"
#include "venue/ui/VRLoadingBox.h"
#include "venue/ui/VRTiraloStartMenu.h"

void VenueUiLibrary::Install() {
    // Naming each type links its registration in (a static library drops unreferenced files).
    (void)ClientLogin::StaticType(), (void)CompanyID::StaticType(), (void)HandButtonTriggerZone::StaticType();
    (void)HandButtonUI::StaticType(), (void)HandKeyboardButton::StaticType(), (void)HostLogin::StaticType();
    (void)TiraloLoginMenuControl::StaticType(), (void)VRTiraloStartMenu::StaticType();
    (void)MobileJoystick::StaticType(), (void)CHWorldLookAtButton::StaticType();
    (void)IxoButtonMessenger::StaticType();
    (void)IxoInputFieldMessenger::StaticType();
    (void)IxoSliderMessenger::StaticType();
    (void)IxoRichDropDownMessenger::StaticType();
    (void)IxoToggleMessenger::StaticType();
    (void)IxoColorMessenger::StaticType();
    (void)IxoSetActiveInactive::StaticType();
    (void)IxoButtonSwapButtomImage::StaticType();
    (void)KeyboardManager::StaticType(), (void)Magnifier::StaticType();
    (void)HudPositionManager::StaticType(), (void)CardboadHudPositionManager::StaticType();
    (void)CameraSnapper::StaticType(), (void)FaceCamera::StaticType();
    (void)VRLoadingBox::StaticType(), (void)CardboardInputButton::StaticType();
    // The gaze buttons' dwell display: a filled image over the button's rectangle.
    engine::Resources::RegisterTemplate(CHWorldLookAtButton::kFillTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* image = root.AddComponent<engine::Image>();
        image->type = engine::ImageType::Filled;
        image->fillMethod = engine::FillMethod::Horizontal;
        image->raycastTarget = false;
        image->SetFillAmount(0.0f);
    });
}
