#include "venue/ui/VenueUiLibrary.h"

#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/CHWorldLookAtButton3D.h"
#include "venue/ui/CameraSnapper.h"
#include "venue/ui/CardboadHudPositionManager.h"
#include "venue/ui/CardboardInputButton.h"
#include "venue/ui/ClientLogin.h"
#include "venue/ui/CompanyID.h"
#include "venue/ui/ConnectFloatingMenu.h"
#include "venue/ui/FaceCamera.h"
#include "venue/ui/FloatingMenuManager.h"
#include "venue/ui/FloatingScreenActions.h"
#include "venue/ui/HandButtonTriggerZone.h"
#include "venue/ui/HandButtonUI.h"
#include "venue/ui/HandKeyboardButton.h"
#include "venue/ui/HighlightableOccluder.h"
#include "venue/ui/HostLogin.h"
#include "venue/ui/HudPositionManager.h"
#include "venue/ui/IgnoreUiRaycastWhenInactive.h"
#include "venue/ui/IxoAvatarTypeMessenger.h"
#include "venue/ui/IxoButtonMessenger.h"
#include "venue/ui/IxoButtonSwapButtomImage.h"
#include "venue/ui/IxoColorMessenger.h"
#include "venue/ui/IxoInputFieldMessenger.h"
#include "venue/ui/IxoRichDropDownMessenger.h"
#include "venue/ui/IxoSetActiveInactive.h"
#include "venue/ui/IxoSliderMessenger.h"
#include "venue/ui/IxoToggleMessenger.h"
#include "venue/ui/KeyboardManager.h"
#include "venue/ui/LookAtButton.h"
#include "venue/ui/LookAtKeyboard.h"
#include "venue/ui/Magnifier.h"
#include "venue/ui/MobileHUD.h"
#include "venue/ui/MobileJoystick.h"
#include "venue/ui/PanelSlider.h"
#include "venue/ui/SubMenuManager.h"
#include "venue/ui/TiraloLoginMenuControl.h"
#include "venue/ui/ToggleMenu.h"
#include "venue/ui/ToggleSection.h"
#include "venue/ui/ToolTip.h"
#include "venue/ui/VRLoadingBox.h"
#include "venue/ui/VRTiraloStartMenu.h"
#include "venue/ui/vrButtonToolTip.h"

void VenueUiLibrary::Install() {
    // Naming each type links its registration in (a static library drops unreferenced files).
    (void)ClientLogin::StaticType(), (void)CompanyID::StaticType(), (void)HandButtonTriggerZone::StaticType();
    (void)HandButtonUI::StaticType(), (void)HandKeyboardButton::StaticType(), (void)HostLogin::StaticType();
    (void)TiraloLoginMenuControl::StaticType(), (void)VRTiraloStartMenu::StaticType();
    (void)MobileJoystick::StaticType(), (void)MobileHUD::StaticType(), (void)CHWorldLookAtButton::StaticType();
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
    (void)SubMenuManager::StaticType();
    (void)ToggleMenu::StaticType();
    (void)ToggleSection::StaticType();
    (void)PanelSlider::StaticType();
    (void)ToolTip::StaticType();
    (void)IgnoreUiRaycastWhenInactive::StaticType();
    (void)vrButtonToolTip::StaticType();
    (void)LookAtButton::StaticType(), (void)LookAtKeyboard::StaticType();
    (void)FloatingMenuManager::StaticType(), (void)ConnectFloatingMenu::StaticType();
    (void)FloatingScreenActions::StaticType(), (void)HighlightableOccluder::StaticType();
    (void)CHWorldLookAtButton3D::StaticType(), (void)IxoAvatarTypeMessenger::StaticType();

    // The gaze buttons' dwell display: a filled image over the button's rectangle.
    engine::Resources::RegisterTemplate(CHWorldLookAtButton::kFillTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* image = root.AddComponent<engine::Image>();
        image->type = engine::ImageType::Filled;
        image->fillMethod = engine::FillMethod::Horizontal;
        image->raycastTarget = false;
        image->SetFillAmount(0.0f);
    });
    // The hover tooltip: a panel with an icon and, second, the message label.
    engine::Resources::RegisterTemplate("ToolTipMenu", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Image>()->raycastTarget = false;
        for (const char* name : {"Icon", "Message"}) {
            engine::GameObject* child = engine::GameObject::CreateTemplate(name);
            child->transform()->SetParent(root.transform(), false);
            child->AddComponent<engine::RectTransform>();
            if (std::string_view(name) == "Message") child->AddComponent<engine::Text>();
        }
    });
}
