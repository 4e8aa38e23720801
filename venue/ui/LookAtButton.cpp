/*
 * Runs a button worked by gaze: a pointer that stays on it fills an image step by step, and a full
 * one sends a message to the receiver. Pointer enter sets isPressed and starts a dwell coroutine;
 * pointer exit only clears the flag, which the dwell reads through the callbacks built in Dwell.
 * The fill is read from the image, or from mFill while there is no image yet.
 */
#include "venue/ui/LookAtButton.h"

#include <algorithm>

#include "core/EventTriggerUtil.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "venue/ui/ButtonSound.h"
#include "venue/ui/GazeDwell.h"

VQ_DEFINE_TYPE(LookAtButton)

void LookAtButton::Register(engine::TypeInfo& type) {
    type.Field("target", &LookAtButton::target)
        .Field("targetName", &LookAtButton::targetName)
        .Field("functionName", &LookAtButton::functionName)
        .Field("fillRate", &LookAtButton::fillRate)
        .Field("fillColor", &LookAtButton::fillColor)
        .Field("pressedImage", &LookAtButton::pressedImage)
        .Field("bSendSingleMessage", &LookAtButton::bSendSingleMessage)
        .Field("resetFill", &LookAtButton::resetFill)
        .Field("bEnabled", &LookAtButton::bEnabled)
        .Field("bSendInt", &LookAtButton::bSendInt)
        .Field("intValue", &LookAtButton::intValue)
        .Field("bSendFloat", &LookAtButton::bSendFloat)
        .Field("floatValue", &LookAtButton::floatValue)
        .Field("bSendString", &LookAtButton::bSendString)
        .Field("stringValue", &LookAtButton::stringValue)
        .Field("bSoundEnabled", &LookAtButton::bSoundEnabled)
        .Method("SendMessage", &LookAtButton::SendMessage);
}

void LookAtButton::RemapReferences(const engine::ObjectRemap& remap) {
    remap(target), remap(pressedImage), remap(enterSound), remap(selectedSound);
}

void LookAtButton::Awake() {
    // The first child's Image serves when none is assigned; if that child has none, one is created
    // below.
    if (!pressedImage && transform()->childCount() > 0)
        pressedImage = transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    // Creation runs as a coroutine since it may have to wait for a size; the pointer listeners are
    // attached without waiting for it.
    if (pressedImage)
        pressedImage->color = fillColor;
    else
        StartCoroutine(CreateFillImage(true));
    AddPointerListeners();
}

void LookAtButton::AddPointerListeners() {
    auto* trigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    // Each listener tests this handle, as the trigger may still fire after the component is gone.
    engine::Ref<LookAtButton> self(this);
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerEnter, [self](engine::BaseEventData&) {
        if (self) self->OnPointerEnter();
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerExit, [self](engine::BaseEventData&) {
        if (self) self->OnPointerExit();
    });
}

engine::Routine LookAtButton::CreateFillImage(bool waitForSize) {
    // The box copies this object's size below, so the loop yields until both sides are non-zero:
    // 100 by 0 still waits, and so does a missing RectTransform.
    for (; waitForSize;) {
        auto* rect = gameObject()->GetComponent<engine::RectTransform>();
        if (rect && rect->size().x != 0.0f && rect->size().y != 0.0f) break;
        co_yield nullptr;
    }
    engine::GameObject* filler = engine::Resources::LoadTemplate("FillerBox");
    // Without the template there is no image, and the fill is counted in mFill alone.
    if (!filler) co_return;
    engine::GameObject* box = engine::Object::Instantiate(filler, transform());
    box->transform()->SetLocalPosition(engine::Vector3::zero);
    box->transform()->SetLocalEulerAngles(engine::Vector3::zero);
    box->transform()->SetLocalScale(engine::Vector3::one);
    if (auto* own = gameObject()->GetComponent<engine::RectTransform>())
        if (auto* rect = box->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(own->size());
    pressedImage = box->GetComponent<engine::Image>();
    // A late fill image takes the fill colour too.
    if (pressedImage) {
        pressedImage->color = fillColor;
        // Fill gained while waiting shows at once: with mFill at 0.3 the new image starts at 0.3.
        pressedImage->SetFillAmount(mFill);
    }
}

// The image wins over mFill, so an amount set on it by other code counts as progress.
float LookAtButton::fill() const { return pressedImage ? pressedImage->fillAmount() : mFill; }

void LookAtButton::SetFill(float value) {
    // The clamp lets a step land exactly on an end: 0.98 plus 0.05 gives 1, and 0.02 minus 0.05
    // gives 0.
    mFill = std::clamp(value, 0.0f, 1.0f);
    if (pressedImage) pressedImage->SetFillAmount(mFill);
}

engine::GameObject* LookAtButton::Receiver() {
    if (!target && !targetName.empty()) target = engine::GameObject::Find(targetName);
    return target.get();
}

void LookAtButton::Play(engine::Ref<engine::AudioSource>& source, const char* clip) {
    if (bSoundEnabled) ButtonSound::Play(*gameObject(), source, clip);
}

void LookAtButton::OnPointerEnter() {
    // bEnabled is tested only on entry; clearing it later does not stop a dwell from here.
    if (!bEnabled) return;
    isPressed = true;
    Play(enterSound, kEnterClip);
    // A dwell still running from an earlier visit is stopped first, so that two coroutines do not
    // change the fill at the same time. The fill itself is not reset here.
    if (mDwell.isRunning()) StopCoroutine(mDwell);
    // Without a receiver no dwell starts, although isPressed is set and the enter sound was
    // requested.
    if (Receiver()) mDwell = StartCoroutine(OnButtonPress());
}

// The coroutine is left running, so that it can let the fill run down.
void LookAtButton::OnPointerExit() { isPressed = false; }

// The callbacks read the members when they are called, so a change to fillRate or
// bSendSingleMessage counts in a running dwell. They and stepSeconds point into this object, so
// the dwell must not outlive it.
GazeDwell LookAtButton::Dwell() {
    GazeDwell dwell;
    dwell.gazed = [this] { return isPressed; };
    dwell.full = [this] { return fill() >= 1.0f; };
    dwell.empty = [this] { return fill() <= 0.0f; };
    dwell.fill = [this] { SetFill(fill() + fillRate); };
    dwell.decay = [this] { SetFill(fill() - fillRate); };
    dwell.emptied = [this] { SetFill(0.0f); };
    dwell.singleMessage = [this] { return bSendSingleMessage; };
    dwell.send = [this] { SendMessage(); };
    dwell.finished = [this] {
        if (resetFill) SetFill(0.0f);
    };
    // fillRate is both the amount and the seconds of a step, so a small rate alters the smoothness
    // more than the total time: 0.1 gives 10 steps of 0.1 s, again one second.
    dwell.stepSeconds = &fillRate;
    // A step up waits first; a step down comes first, so a button left loses a step at once.
    dwell.decayOrder = GazeDwell::Order::StepThenWait;
    dwell.afterFull = GazeDwell::AfterFull::Step;
    return dwell;
}

// Steps of `fillRate`: 20 steps of 0.05 s by default, a second in all.
engine::Routine LookAtButton::OnButtonPress() { return GazeDwell::Run(Dwell()); }

void LookAtButton::SendMessage() {
    engine::GameObject* receiver = Receiver();
    // Returns before the sound, so a button with no receiver or method name stays silent.
    if (!receiver || functionName.empty()) return;
    Play(selectedSound, kSelectedClip);
    engine::Value value;
    // The first flag set wins: with bSendInt and bSendFloat both true only intValue is sent. With
    // none set the value is the receiver's own object, whereas IxoButtonMessenger sends the
    // button's.
    if (bSendInt)
        value = engine::Value(intValue);
    else if (bSendFloat)
        value = engine::Value(floatValue);
    else if (bSendString)
        value = engine::Value(stringValue);
    else
        value = engine::Value(engine::Ref<engine::Object>(receiver));
    receiver->SendMessage(functionName, value, engine::SendMessageOptions::DontRequireReceiver);
}
