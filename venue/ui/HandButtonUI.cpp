/*
 * Turns the contacts of two trigger zones into a press with two halves. Start listens to both
 * zones; entering the action zone arms the button through isInAction, and leaving the proximity
 * zone sends the message, starts the cooldown and settles the colour. The lock and cooldown flags
 * live in Ixo_OvrInputUtility and are shared between buttons. isActionColorOn holds the selected
 * state: arming changes it, and another button's deActivationList can clear it.
 */
#include "venue/ui/HandButtonUI.h"

#include "core/IxoSceneManager.h"
#include "core/services/MultiplayerServices.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

VQ_DEFINE_TYPE(HandButtonUI)

void HandButtonUI::Register(engine::TypeInfo& type) {
    type.Field("target", &HandButtonUI::target)
        .Field("targetName", &HandButtonUI::targetName)
        .Field("functionName", &HandButtonUI::functionName)
        .Field("bSendInt", &HandButtonUI::bSendInt)
        .Field("intValue", &HandButtonUI::intValue)
        .Field("bSendFloat", &HandButtonUI::bSendFloat)
        .Field("floatValue", &HandButtonUI::floatValue)
        .Field("bSendString", &HandButtonUI::bSendString)
        .Field("stringValue", &HandButtonUI::stringValue)
        .Field("_image", &HandButtonUI::_image)
        .Field("_buttonActionColor", &HandButtonUI::_buttonActionColor)
        .Field("isKeepActionColor", &HandButtonUI::isKeepActionColor)
        .Field("isKeepActionColorPermanent", &HandButtonUI::isKeepActionColorPermanent)
        .Field("isActionColorOn", &HandButtonUI::isActionColorOn)
        .Field("bSoundEnabled", &HandButtonUI::bSoundEnabled)
        .Field("bIgnoreClickSoundWhileActive", &HandButtonUI::bIgnoreClickSoundWhileActive)
        .Field("bDestroyThis", &HandButtonUI::bDestroyThis)
        .Field("bOverrideLock", &HandButtonUI::bOverrideLock)
        .Field("bStartInAction", &HandButtonUI::bStartInAction)
        .Field("_proximityZone", &HandButtonUI::_proximityZone)
        .Field("_actionZone", &HandButtonUI::_actionZone)
        .List("deActivationList", &HandButtonUI::deActivationList)
        .Field("activeInactiveTarget", &HandButtonUI::activeInactiveTarget)
        .Field("activeInactiveMsg", &HandButtonUI::activeInactiveMsg)
        .Method("SendMessage", &HandButtonUI::SendMessage)
        .Method("DeActivateButton", &HandButtonUI::DeActivateButton);
}

// Each object reference the class holds is passed on here, list entries included, so a new
// reference field needs its own call.
void HandButtonUI::RemapReferences(const engine::ObjectRemap& remap) {
    remap(target), remap(_image), remap(enterSound), remap(_proximityZone), remap(_actionZone);
    remap(activeInactiveTarget);
    for (auto& button : deActivationList) remap(button);
}

void HandButtonUI::Start() {
    if (!activeInactiveTarget) activeInactiveTarget = gameObject();
    // Read before bStartInAction can paint the image, so the default is the image's own colour.
    // With an image set, this replaces a default given earlier through SetButtonDefaultColor.
    if (_image) mDefaultColor = _image->color;
    isInAction = false;
    if (_proximityZone) StartCoroutine(FitZones());
    for (auto* zoneObject : {_proximityZone.get(), _actionZone.get()}) {
        // Without a proximity zone neither zone is wired: an action zone alone could arm the
        // button but never release it.
        if (!_proximityZone || !zoneObject) continue;
        if (auto* zone = zoneObject->GetComponent<HandButtonTriggerZone>()) {
            // The listeners hold a Ref and test it before use, because the button may be gone when
            // a zone raises its event.
            engine::Ref<HandButtonUI> self(this);
            zone->onEnter.AddListener([self](HandButtonTriggerZone* z) {
                if (self) self->EnterZone(z);
            });
            zone->onExit.AddListener([self](HandButtonTriggerZone* z) {
                if (self) self->ExitZone(z);
            });
        }
    }
    if (bStartInAction) {
        UpdateColor(_buttonActionColor);
        isActionColorOn = true;
    }
}

// The zones take the button's size once its layout has given the rectangle one.
engine::Routine HandButtonUI::FitZones() {
    // Looks again each frame while either side is zero.
    for (;;) {
        auto* rect = gameObject()->GetComponent<engine::RectTransform>();
        if (rect && rect->size().x != 0.0f && rect->size().y != 0.0f) break;
        co_yield nullptr;
    }
    engine::Vector2 size = gameObject()->GetComponent<engine::RectTransform>()->size();
    for (auto* zoneObject : {_proximityZone.get(), _actionZone.get()}) {
        if (!zoneObject) continue;
        // Only width and height follow the rectangle; the box keeps the depth it was made with.
        if (auto* box = zoneObject->GetComponent<engine::BoxCollider>()) box->SetSize({size.x, size.y, box->size().z});
    }
}

void HandButtonUI::EnterZone(HandButtonTriggerZone* zone) {
    if (!zone || zone->triggerZone != HandButtonTriggerZone::TriggerZone::ACTION) return;
    if (Ixo_OvrInputUtility::isHandButtonUILocked && !bOverrideLock) return;
    // An armed button ignores further entries, so a finger that dips in and out of the action zone
    // without leaving the proximity zone makes one press.
    if (isInAction || Ixo_OvrInputUtility::isHandButtonUIOnCooldown) return;
    UpdateColor(_buttonActionColor);
    // Has to come before isActionColorOn changes, because PlayPressSound reads the old state to
    // stay silent on a button that is already selected.
    PlayPressSound();
    isInAction = true;
    // A permanent button is on after any press; otherwise presses alternate on and off. The flag
    // flips even without isKeepActionColor, though ExitZone then ignores it when choosing the
    // colour.
    isActionColorOn = isKeepActionColorPermanent ? true : !isActionColorOn;
}

void HandButtonUI::ExitZone(HandButtonTriggerZone* zone) {
    if (!zone || zone->triggerZone != HandButtonTriggerZone::TriggerZone::PROXIMITY) return;
    if (Ixo_OvrInputUtility::isHandButtonUILocked && !bOverrideLock) return;
    if (isInAction) {
        // SendMessage can destroy this button, through bDestroyThis or through what the receiver
        // does, so the Ref is tested before any member is touched again.
        engine::Ref<HandButtonUI> self(this);
        SendMessage();
        if (IxoSceneManager* manager = IxoSceneManager::Instance()) manager->StartHandButtonUICoolDown();
        if (!self) return;
    }
    isInAction = false;
    // With isKeepActionColor set and the flag off at first, the first press leaves the action
    // colour showing and the second brings the default back.
    bool keep = isKeepActionColorPermanent || (isKeepActionColor && isActionColorOn);
    UpdateColor(keep ? _buttonActionColor : mDefaultColor);
}

void HandButtonUI::PlayPressSound() {
    if (!bSoundEnabled || Ixo_OvrInputUtility::isHandButtonUIOnCooldown) return;
    if (bIgnoreClickSoundWhileActive && isActionColorOn) return;
    // The audio source is made at the first audible press and reused afterwards. If the clip can't
    // be loaded, the press is silent.
    if (!enterSound) {
        enterSound = gameObject()->AddComponent<engine::AudioSource>();
        enterSound->playOnAwake = false;
        enterSound->clip = engine::Resources::Load<engine::AudioClip>(kPressClip);
    }
    if (enterSound->clip) enterSound->Play();
}

engine::GameObject* HandButtonUI::Receiver() {
    // The name is looked up only while target is empty, and a hit is kept. A miss is tried again
    // at the next press, so the receiver may appear later than the button.
    if (!target && !targetName.empty()) target = engine::GameObject::Find(targetName);
    return target.get();
}

void HandButtonUI::SendMessage() {
    engine::GameObject* receiver = Receiver();
    if (!receiver || functionName.empty()) return;
    // Clears the group before the message goes out. This button's own flag was already set in
    // EnterZone, so it should not be in its own list if it is to stay selected.
    for (auto& other : deActivationList)
        if (other) other->DeActivateButton();
    engine::Value value;
    // When several flags are set, int wins over float and float over string. With none set, the
    // receiver itself is the value.
    if (bSendInt)
        value = engine::Value(intValue);
    else if (bSendFloat)
        value = engine::Value(floatValue);
    else if (bSendString)
        value = engine::Value(stringValue);
    else
        value = engine::Value(engine::Ref<engine::Object>(receiver));
    receiver->SendMessage(functionName, value, engine::SendMessageOptions::DontRequireReceiver);
    if (!activeInactiveMsg.empty() && activeInactiveTarget)
        activeInactiveTarget->SendMessage(activeInactiveMsg,
                                          engine::Value(engine::Ref<engine::Object>(activeInactiveTarget.get())),
                                          engine::SendMessageOptions::DontRequireReceiver);
    // Comes after both messages, because the second one goes to this very object when no other
    // activeInactiveTarget was given.
    if (bDestroyThis) engine::Object::Destroy(gameObject());
}

// Changes only the colour and the selected state: no message is sent, and a press in progress
// stays armed.
void HandButtonUI::DeActivateButton() {
    UpdateColor(mDefaultColor);
    isActionColorOn = false;
}

void HandButtonUI::UpdateColor(const engine::Color& color) {
    if (_image) _image->color = color;
}
