/*
 * Turns gaze, pointer and mouse input into messages sent by name to a target object. Awake hooks
 * the object's event trigger: entering starts a dwell that fills an image and can end in
 * SendMessage, while a press or release reaches the same method through ClickImmediately. The
 * handlers and the dwell coroutine share isPressed and the fill, and leaving clears isPressed
 * instead of stopping the coroutine. Receiver looks the target up when it is needed, and SetActive
 * and ToggleActive change bEnabled together with the image colour.
 */
#include "venue/ui/CHWorldLookAtButton.h"

#include <algorithm>

#include "core/DoNotDestroyData.h"
#include "core/EventTriggerUtil.h"
#include "core/services/NeighbourServices.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "venue/VenueSettings.h"
#include "venue/ui/ButtonSound.h"
#include "venue/ui/GazeDwell.h"

VQ_DEFINE_TYPE(CHWorldLookAtButton)

void CHWorldLookAtButton::Register(engine::TypeInfo& type) {
    type.Field("target", &CHWorldLookAtButton::target)
        .Field("targetName", &CHWorldLookAtButton::targetName)
        .Field("functionName", &CHWorldLookAtButton::functionName)
        .TextList("functionNames", &CHWorldLookAtButton::functionNames)
        .Field("fillRate", &CHWorldLookAtButton::fillRate)
        .Field("fillColor", &CHWorldLookAtButton::fillColor)
        .Field("normalImage", &CHWorldLookAtButton::normalImage)
        .Field("pressedImage", &CHWorldLookAtButton::pressedImage)
        .Field("bClickOnly", &CHWorldLookAtButton::bClickOnly)
        .Field("bClickOnMouseUp", &CHWorldLookAtButton::bClickOnMouseUp)
        .Field("bSendSingleMessage", &CHWorldLookAtButton::bSendSingleMessage)
        .Field("resetFill", &CHWorldLookAtButton::resetFill)
        .Field("bEnabled", &CHWorldLookAtButton::bEnabled)
        .Field("bSendInt", &CHWorldLookAtButton::bSendInt)
        .Field("intValue", &CHWorldLookAtButton::intValue)
        .Field("bSendFloat", &CHWorldLookAtButton::bSendFloat)
        .Field("floatValue", &CHWorldLookAtButton::floatValue)
        .Field("bSendString", &CHWorldLookAtButton::bSendString)
        .Field("stringValue", &CHWorldLookAtButton::stringValue)
        .Field("bSendThis", &CHWorldLookAtButton::bSendThis)
        .Field("bSendOnExit", &CHWorldLookAtButton::bSendOnExit)
        .Field("exitfunctionName", &CHWorldLookAtButton::exitfunctionName)
        .Field("bSoundEnabled", &CHWorldLookAtButton::bSoundEnabled)
        .Field("bToggleImageColor", &CHWorldLookAtButton::bToggleImageColor)
        .Field("inactiveColor", &CHWorldLookAtButton::inactiveColor)
        .Field("activeColor", &CHWorldLookAtButton::activeColor)
        .Field("maxActivationDistance", &CHWorldLookAtButton::maxActivationDistance)
        .Method("OnPointerEnter", &CHWorldLookAtButton::OnPointerEnter)
        .Method("OnPointerExit", &CHWorldLookAtButton::OnPointerExit)
        .Method("ClickImmediately", &CHWorldLookAtButton::ClickImmediately)
        .Method("SendMessage", &CHWorldLookAtButton::SendMessage)
        .Method("SendExitMessage", &CHWorldLookAtButton::SendExitMessage)
        .Method("SetActive", &CHWorldLookAtButton::SetActive)
        .Method("ToggleActive", &CHWorldLookAtButton::ToggleActive);
}

// A new object reference needs its own call here, or remapping passes it by.
void CHWorldLookAtButton::RemapReferences(const engine::ObjectRemap& remap) {
    remap(target), remap(normalImage), remap(pressedImage), remap(enterSound), remap(selectedSound);
}

bool CHWorldLookAtButton::IsMouse(const engine::BaseEventData& data) {
    // The kind of input module decides, not the event; an event without a module gives null and
    // counts as not from a mouse.
    return dynamic_cast<engine::PointerInputModule*>(data.currentInputModule()) != nullptr;
}

void CHWorldLookAtButton::Awake() {
    // The button's own object is the target only when no name is given either; a given name is
    // left for Receiver to look up.
    if (!target && targetName.empty()) target = gameObject();
    if (!normalImage) normalImage = gameObject()->GetComponent<engine::Image>();
    if (!pressedImage) StartCoroutine(CreateFillImage());
    auto* trigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    // The listeners hold a Ref and test it on each event, as they are stored in the trigger and
    // not in this component.
    engine::Ref<CHWorldLookAtButton> self(this);
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerDown, [self](engine::BaseEventData& d) {
        if (self) self->OnMouseDown(d);
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerUp, [self](engine::BaseEventData& d) {
        if (self) self->OnMouseUp(d);
    });
    // Pointers and finger tips enter and leave it like the gaze; the mouse acts by clicks only.
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerEnter, [self](engine::BaseEventData& d) {
        if (self && !IsMouse(d)) self->OnPointerEnter();
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerExit, [self](engine::BaseEventData& d) {
        if (self && !IsMouse(d)) self->OnPointerExit();
    });
}

void CHWorldLookAtButton::OnDestroy() {
    // The dwell's callbacks capture this, so the coroutine must not run on after the component is
    // gone.
    if (mDwell.isRunning()) StopCoroutine(mDwell);
}

// The fill image arrives once the layout has given the button a size.
engine::Routine CHWorldLookAtButton::CreateFillImage() {
    for (;;) {
        auto* rect = gameObject()->GetComponent<engine::RectTransform>();
        // Both sides must be non-zero, because the size is copied once to the fill image and the
        // collider and not updated here later.
        if (rect && rect->size().x != 0.0f && rect->size().y != 0.0f) break;
        co_yield nullptr;
    }
    engine::Vector2 size = gameObject()->GetComponent<engine::RectTransform>()->size();
    engine::GameObject* filler = engine::Resources::LoadTemplate(kFillTemplate);
    if (!filler) co_return; // logged by the loader
    engine::GameObject* box = engine::Object::Instantiate(filler, transform());
    box->transform()->SetLocalPosition(engine::Vector3::zero);
    box->transform()->SetLocalEulerAngles(engine::Vector3::zero);
    box->transform()->SetLocalScale(engine::Vector3::one);
    if (auto* rect = box->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(size);
    pressedImage = box->GetComponent<engine::Image>();
    if (pressedImage) {
        pressedImage->color = fillColor;
        // A gaze may have begun before the image existed; mFill hands over the progress made so
        // far.
        pressedImage->SetFillAmount(mFill);
    }
    // Only this path adds a collider: a button with a preset pressedImage, or whose fill template
    // is not found, gets none here.
    if (!gameObject()->GetComponent<engine::BoxCollider>())
        gameObject()->AddComponent<engine::BoxCollider>()->SetSize({size.x, size.y, 0.001f});
}

// The image's own amount counts once there is one; mFill stands in until then.
float CHWorldLookAtButton::fill() const { return pressedImage ? pressedImage->fillAmount() : mFill; }

void CHWorldLookAtButton::SetFill(float value) {
    // Clamping makes the end values exact: 0.98 plus a step of 0.05 becomes 1, and 0.02 minus the
    // same step becomes 0.
    mFill = std::clamp(value, 0.0f, 1.0f);
    if (pressedImage) pressedImage->SetFillAmount(mFill);
}

engine::GameObject* CHWorldLookAtButton::Receiver() {
    // The found object is kept in target; a failed search is repeated at the next call, so the
    // target may appear later than the button.
    if (!target && !targetName.empty()) target = engine::GameObject::Find(targetName);
    return target.get();
}

bool CHWorldLookAtButton::WithinReach() const {
    // Zero or a negative distance switches the limit off. A missing avatar or body also counts as
    // within reach, so the button still works without one.
    if (maxActivationDistance <= 0.0f) return true;
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    engine::GameObject* root = avatar ? avatar->GetHumanoid() : nullptr;
    if (!root) return true;
    return engine::Vector3::Distance(root->transform()->position(), transform()->position()) <= maxActivationDistance;
}

void CHWorldLookAtButton::Play(engine::Ref<engine::AudioSource>& source, const char* clip) {
    if (bSoundEnabled) ButtonSound::Play(*gameObject(), source, clip);
}

void CHWorldLookAtButton::OnPointerEnter() {
    if (!bEnabled || bClickOnly || !WithinReach()) return;
    isPressed = true;
    Play(enterSound, kEnterClip);
    // Two dwells at once would both move the fill, so an older one is stopped first. The fill is
    // not reset here; the new dwell goes on from the amount reached.
    if (mDwell.isRunning()) StopCoroutine(mDwell);
    if (Receiver()) mDwell = StartCoroutine(OnButtonPress());
}

void CHWorldLookAtButton::OnPointerExit() {
    // The running dwell reads this flag through its gazed callback and so learns that the gaze has
    // left.
    isPressed = false;
    if (!bSendOnExit) return;
    if (bToggleImageColor) ToggleColor();
    SendExitMessage();
    if (resetFill) SetFill(0.0f);
}

// A step a frame, after the frame: 1 / fillRate seconds of steady gaze fill it.
engine::Routine CHWorldLookAtButton::OnButtonPress() {
    // The callbacks read the fields when they are called, not now, so a change to isPressed,
    // fillRate or bSendSingleMessage takes effect in a dwell already under way.
    GazeDwell dwell;
    dwell.gazed = [this] { return isPressed; };
    dwell.full = [this] { return fill() >= 1.0f; };
    dwell.empty = [this] { return fill() <= 0.0f; };
    // Scaling by the frame time makes the duration independent of the frame rate: with fillRate
    // 0.5, a frame of 0.02 s adds 0.01, so 100 such frames, or 2 s, fill it.
    dwell.fill = [this] { SetFill(fill() + fillRate * engine::Time::deltaTime()); };
    dwell.decay = [this] { SetFill(fill() - fillRate * engine::Time::deltaTime()); };
    dwell.emptied = [this] { SetFill(0.0f); };
    dwell.completed = [this] {
        if (bToggleImageColor) ToggleColor();
    };
    dwell.singleMessage = [this] { return bSendSingleMessage; };
    dwell.send = [this] { SendMessage(); };
    dwell.finished = [this] {
        if (resetFill) SetFill(0.0f);
    };
    // This is a plain function, not a coroutine: it hands back the routine that GazeDwell::Run
    // makes.
    return GazeDwell::Run(std::move(dwell));
}

void CHWorldLookAtButton::ToggleColor() {
    if (!normalImage) return;
    // Any colour other than inactiveColor turns into inactiveColor, so an image still in a third
    // colour becomes inactive at the first toggle.
    normalImage->color = normalImage->color == inactiveColor ? activeColor : inactiveColor;
}

void CHWorldLookAtButton::ClickImmediately() {
    if (!bEnabled) {
        // The executive key opens a disabled button only for a host.
        DoNotDestroyData* profile = DoNotDestroyData::Instance();
        // All three are needed: a profile, the key held down and a host role; otherwise the click
        // ends here without a message.
        if (!profile || !profile->IsExecutiveKeyDown() || !VenueSettings::SignedInIsHost()) return;
    }
    isPressed = false;
    Receiver();
    // Colour and fill are settled before the message goes out, so a receiver that calls SetActive
    // in reply has the last word on the colour.
    if (bToggleImageColor) ToggleColor();
    if (resetFill) SetFill(0.0f);
    SendMessage();
}

void CHWorldLookAtButton::SendMessage() {
    engine::GameObject* receiver = Receiver();
    // An empty functionName ends the call before the names in functionNames are looked at.
    if (!receiver || functionName.empty()) return;
    Play(selectedSound, kSelectedClip);
    auto send = [receiver](const std::string& name, const engine::Value& value) {
        receiver->SendMessage(name, value, engine::SendMessageOptions::DontRequireReceiver);
    };
    // The first flag set wins: with bSendInt and bSendString both on, only the integer is sent.
    // The extra functionNames go out only when none of the three is set.
    if (bSendInt)
        send(functionName, engine::Value(intValue));
    else if (bSendFloat)
        send(functionName, engine::Value(floatValue));
    else if (bSendString)
        send(functionName, engine::Value(stringValue));
    else {
        // The first message carries the receiver itself unless bSendThis is set; the extra ones
        // carry this button's object in either case.
        engine::GameObject* value = bSendThis ? gameObject() : receiver;
        send(functionName, engine::Value(engine::Ref<engine::Object>(value)));
        const engine::Value self = engine::Value(engine::Ref<engine::Object>(gameObject()));
        for (const std::string& name : functionNames) send(name, self);
    }
}

void CHWorldLookAtButton::SendExitMessage() {
    engine::GameObject* receiver = Receiver();
    if (!receiver || exitfunctionName.empty()) return;
    receiver->SendMessage(exitfunctionName, engine::Value(engine::Ref<engine::Object>(receiver)),
                          engine::SendMessageOptions::DontRequireReceiver);
}

void CHWorldLookAtButton::SetActive(bool isActive) {
    // Cleared for both values, so a gaze already resting on the button counts as gone until the
    // pointer enters again.
    isPressed = false;
    bEnabled = isActive;
    if (normalImage) normalImage->color = isActive ? activeColor : inactiveColor;
}

void CHWorldLookAtButton::ToggleActive() {
    // The state is read from the image colour, not from bEnabled; without an image it counts as
    // inactive, and the call enables the button.
    bool wasActive = normalImage && normalImage->color == activeColor;
    bEnabled = !wasActive;
    if (normalImage) normalImage->color = wasActive ? inactiveColor : activeColor;
    isPressed = false;
}

void CHWorldLookAtButton::OnMouseDown(engine::BaseEventData& data) {
    auto* pointer = dynamic_cast<engine::PointerEventData*>(&data);
    // Kept for OnMouseUp, which measures from here how far the pointer has moved.
    if (pointer) mousePos = pointer->position;
    if (!bClickOnMouseUp && WithinReach()) ClickImmediately();
}

void CHWorldLookAtButton::OnMouseUp(engine::BaseEventData& data) {
    auto* pointer = dynamic_cast<engine::PointerEventData*>(&data);
    if (!bClickOnMouseUp || !pointer) return;
    // The release must be over this same object and within kClickSlop of the press, so a drag
    // across the button is not taken for a click.
    bool over = pointer->pointerCurrentRaycast.gameObject.get() == gameObject();
    if (over && (pointer->position - mousePos).magnitude() <= kClickSlop && WithinReach()) ClickImmediately();
}
