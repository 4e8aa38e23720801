/*
 * Turns gaze, or a pointer other than the mouse, into growth of the object's own scale, and full
 * growth into a message to a receiver. Entering sets isPressed and starts a routine on GazeDwell,
 * which is given callbacks that test that flag and compare the scale with startSize and growSize.
 * Leaving only clears the flag, so the routine learns of it at its next test. A mouse press
 * bypasses the growth and goes straight to SendMessage. Progress is held nowhere but in the
 * transform, so other code that scales this object also moves the progress.
 */
#include "venue/ui/CHWorldLookAtButton3D.h"

#include "core/Utilities.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "venue/ui/ButtonSound.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/GazeDwell.h"

VQ_DEFINE_TYPE(CHWorldLookAtButton3D)

void CHWorldLookAtButton3D::Register(engine::TypeInfo& type) {
    // The casts pick the overloads without arguments, since OnPointerEnter and OnPointerExit also
    // exist with event data.
    type.Field("target", &CHWorldLookAtButton3D::target)
        .Field("targetName", &CHWorldLookAtButton3D::targetName)
        .Field("functionName", &CHWorldLookAtButton3D::functionName)
        .Field("fillRate", &CHWorldLookAtButton3D::fillRate)
        .Field("growSize", &CHWorldLookAtButton3D::growSize)
        .Field("bSendSingleMessage", &CHWorldLookAtButton3D::bSendSingleMessage)
        .Field("resetFill", &CHWorldLookAtButton3D::resetFill)
        .Field("bEnabled", &CHWorldLookAtButton3D::bEnabled)
        .Field("bSendInt", &CHWorldLookAtButton3D::bSendInt)
        .Field("intValue", &CHWorldLookAtButton3D::intValue)
        .Field("bSendFloat", &CHWorldLookAtButton3D::bSendFloat)
        .Field("floatValue", &CHWorldLookAtButton3D::floatValue)
        .Field("bSendString", &CHWorldLookAtButton3D::bSendString)
        .Field("stringValue", &CHWorldLookAtButton3D::stringValue)
        .Field("bSendThis", &CHWorldLookAtButton3D::bSendThis)
        .Field("bSoundEnabled", &CHWorldLookAtButton3D::bSoundEnabled)
        .Field("bKeepMeshRenderOff", &CHWorldLookAtButton3D::bKeepMeshRenderOff)
        .Field("highlightObjPrefab", &CHWorldLookAtButton3D::highlightObjPrefab)
        .Method("OnPointerEnter",
                static_cast<void (CHWorldLookAtButton3D::*)()>(&CHWorldLookAtButton3D::OnPointerEnter))
        .Method("OnPointerExit", static_cast<void (CHWorldLookAtButton3D::*)()>(&CHWorldLookAtButton3D::OnPointerExit))
        .Method("SendMessage", &CHWorldLookAtButton3D::SendMessage);
}

void CHWorldLookAtButton3D::RemapReferences(const engine::ObjectRemap& remap) {
    remap(target), remap(highlightObjPrefab), remap(StoredHighlightObj), remap(enterSound), remap(selectedSound);
}

// Records the size that counts as empty, replacing the field's default. It has to run before the
// first enter, while the object still has its resting scale.
void CHWorldLookAtButton3D::Awake() { startSize = transform()->localScale(); }

void CHWorldLookAtButton3D::OnPointerEnter(engine::PointerEventData& data) {
    if (!CHWorldLookAtButton::IsMouse(data)) OnPointerEnter();
}

void CHWorldLookAtButton3D::OnPointerExit(engine::PointerEventData& data) {
    if (!CHWorldLookAtButton::IsMouse(data)) OnPointerExit();
}

// Searches by name only while target is empty and keeps what it finds. A name that finds nothing
// is searched for again on the next call, so the receiver may appear later than this button.
engine::GameObject* CHWorldLookAtButton3D::Receiver() {
    if (!target && !targetName.empty()) target = engine::GameObject::Find(targetName);
    return target.get();
}

void CHWorldLookAtButton3D::Play(engine::Ref<engine::AudioSource>& source, const char* clip) {
    if (bSoundEnabled) ButtonSound::Play(*gameObject(), source, clip);
}

void CHWorldLookAtButton3D::Highlight() {
    // Drops the earlier copy first, so that entering twice without an exit does not leave two
    // highlights.
    RemoveHighlight();
    if (!highlightObjPrefab) return;
    StoredHighlightObj = engine::Object::Instantiate(highlightObjPrefab.get(), transform());
    Utilities::CopyTransform(StoredHighlightObj->transform(), highlightObjPrefab->transform(), true);
}

void CHWorldLookAtButton3D::RemoveHighlight() {
    if (StoredHighlightObj) engine::Object::Destroy(StoredHighlightObj.get());
    StoredHighlightObj = nullptr;
}

// The old routine is stopped before a new one starts, as two at once would both change the scale
// in a frame. The scale is not reset here, so a gaze that returns early goes on from the size
// reached. Without a receiver the sound and highlight still come, but nothing grows.
void CHWorldLookAtButton3D::OnPointerEnter() {
    if (!bEnabled) return;
    isPressed = true;
    Play(enterSound, kEnterClip);
    if (mDwell.isRunning()) StopCoroutine(mDwell);
    Highlight();
    if (Receiver()) mDwell = StartCoroutine(OnButtonPress());
}

void CHWorldLookAtButton3D::OnPointerExit() {
    RemoveHighlight();
    // The routine is left running on purpose of the flag: it needs to go on after the gaze has
    // left in order to shrink the button again.
    isPressed = false;
}

// As the world button: a step after each frame of gaze, so the scale shows the
// time gazed; the message goes out in the frame the scale reaches full size.
engine::Routine CHWorldLookAtButton3D::OnButtonPress() {
    auto grow = [this](float by) {
        const engine::Vector3 s = transform()->localScale();
        transform()->SetLocalScale({s.x + by, s.y + by, s.z + by});
    };
    GazeDwell dwell;
    // The callbacks hold this and read the fields when called, so a changed fillRate or growSize
    // also affects a dwell already under way.
    dwell.gazed = [this] { return isPressed; };
    // growSize is a local scale, not a factor, and must lie above startSize.x. With a start of
    // 1.0, growSize 1.5 and fillRate 0.05 per second, the growth of 0.5 takes 10 seconds.
    dwell.full = [this] { return transform()->localScale().x >= growSize; };
    dwell.empty = [this] { return transform()->localScale().x <= startSize.x; };
    dwell.fill = [this, grow] { grow(fillRate * engine::Time::deltaTime()); };
    dwell.decay = [this] {
        const float shrunk = transform()->localScale().x - fillRate * engine::Time::deltaTime();
        transform()->SetLocalScale({shrunk, shrunk, shrunk});
    };
    // A shrinking step can end a little below the start, for instance at 0.999 instead of 1.0, so
    // the exact starting scale is put back. Completion uses the same reset.
    dwell.emptied = dwell.completed = [this] {
        transform()->SetLocalScale(startSize);
        RemoveHighlight();
    };
    dwell.singleMessage = [this] { return bSendSingleMessage; };
    dwell.send = [this] { SendMessage(); };
    dwell.afterFull = GazeDwell::AfterFull::None;
    return GazeDwell::Run(std::move(dwell));
}

// One argument is sent, and the first flag set wins in the order int, float, string: with bSendInt
// and bSendString both on and intValue 3, the receiver gets 3. With none of them on it gets an
// object, this button's own with bSendThis and otherwise the receiver itself. The sound comes
// after the early return, so a button with no receiver or no function name stays silent.
void CHWorldLookAtButton3D::SendMessage() {
    engine::GameObject* receiver = Receiver();
    if (!receiver || functionName.empty()) return;
    Play(selectedSound, kSelectedClip);
    engine::Value value;
    if (bSendInt)
        value = engine::Value(intValue);
    else if (bSendFloat)
        value = engine::Value(floatValue);
    else if (bSendString)
        value = engine::Value(stringValue);
    else
        value = engine::Value(engine::Ref<engine::Object>(bSendThis ? gameObject() : receiver));
    receiver->SendMessage(functionName, value, engine::SendMessageOptions::DontRequireReceiver);
}

void CHWorldLookAtButton3D::OnMouseDown() {
    Receiver();
    // Ends the gaze for a routine still running, so the press does not also let it fill on to a
    // message of its own.
    isPressed = false;
    if (resetFill) transform()->SetLocalScale(startSize);
    SendMessage();
    engine::Debug::Log("mouse down");
}
