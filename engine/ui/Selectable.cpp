/*
 * Runs the widgets' behaviour: pointer and selection events set flags, and UpdateVisuals reduces
 * these to one state and tints the graphic. The toggle, slider, dropdown and input field each pass
 * value changes through a private Set, which stores the value before raising the event, so
 * listeners already read the new one. Selection is held by the EventSystem; widgets ask it to
 * select them and note the outcome in OnSelect and OnDeselect. The input field also reads the
 * keyboard in Update while it is focused.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VQ_DEFINE_TYPE(Selectable)
VQ_DEFINE_TYPE(Button)
VQ_DEFINE_TYPE(Toggle)
VQ_DEFINE_TYPE(Slider)
VQ_DEFINE_TYPE(Dropdown)
VQ_DEFINE_TYPE(InputField)

// ---- Selectable ----

void Selectable::Register(TypeInfo& type) {
    type.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    type.Method("Select", &Selectable::Select);
}

void Selectable::Awake() {
    // A graphic assigned beforehand wins; otherwise the one on the same object is tinted.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    UpdateVisuals();
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // Drops the press and the selection, so that a widget enabled again later does not come back
    // looking pressed. The hover flag stays, since the pointer may still be over it.
    if (!value) {
        pointerDown_ = false;
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    UpdateVisuals();
}

// Several flags can be set at once, and the order of the tests is the priority: a widget both
// selected and hovered shows as Selected, and a disabled one ignores the rest.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisuals() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    // Overwrites the graphic's colour outright, so a colour set on it elsewhere lasts only until
    // the next state change.
    g->color = c * colors.colorMultiplier;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A request made while the event system is already changing the selection is dropped, not
    // queued.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisuals();
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisuals();
}
void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = data.eventSystem()) es->SetSelectedGameObject(gameObject(), data);
    }
    pointerDown_ = true;
    UpdateVisuals();
}
void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    pointerDown_ = false;
    UpdateVisuals();
}
void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateVisuals();
}
void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateVisuals();
}

// ---- Button ----

void Button::Register(TypeInfo& type) { type.Method("Press", &Button::Press); }

// Mouse clicks and submits both end in Press, which holds the one check for interactability.
void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle ----

void Toggle::Register(TypeInfo& type) { type.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn); }

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    // Setting the current value again raises nothing, so a listener that sets the toggle to the
    // value it was just given does not loop.
    if (isOn_ == value) return;
    isOn_ = value;
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::RemapReferences(const ObjectRemap& remap) {
    // The override replaces the base version, which must be called for targetGraphic to be
    // remapped as well.
    Selectable::RemapReferences(remap);
    remap(graphic);
}

// ---- Slider ----

void Slider::Register(TypeInfo& type) {
    type.Property("value", &Slider::value, &Slider::SetValue);
    type.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
    type.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
}

// Running the stored value through Set fits it to the new limits and reports a change: a value of
// 8 becomes 5 when the maximum drops from 10 to 5.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Ignores NaN and infinities; a NaN would pass through std::clamp and then differ from every
    // later value.
    if (!std::isfinite(v)) return;
    // The limits may be given in reverse, but std::clamp needs the lower one first: minimum 10 and
    // maximum 0 clamp to 0..10.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float clamped = std::clamp(v, lo, hi);
    if (wholeNumbers_) clamped = std::round(clamped);
    if (clamped == value_) return;
    value_ = clamped;
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below. Reversed ones work, as both signs flip: from 10 to
    // 0, the value 7 gives -3 / -10 = 0.3.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}
void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* rt = GetComponent<RectTransform>();
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, data.position, canvas->eventCamera(), local))
        return;
    Rect r = rt->rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float span = vertical ? r.height : r.width;
    if (span <= 0.0f) return;
    // In a rectangle from -100 to 100, a local x of 20 gives 120 / 200 = 0.6, or 0.4 from right to
    // left. Points past the ends are clamped by SetNormalizedValue.
    float t = vertical ? (local.y - r.yMin()) / span : (local.x - r.xMin()) / span;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

// The base call handles selection and the pressed tint; then the value jumps to the pointer at
// once, without waiting for a drag.
void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == InputButton::Left && IsInteractable()) UpdateDrag(data);
}
void Slider::OnDrag(PointerEventData& data) {
    if (data.button == InputButton::Left && IsInteractable()) UpdateDrag(data);
}

// ---- Dropdown ----

void Dropdown::Register(TypeInfo& type) { type.Property("value", &Dropdown::value, &Dropdown::SetValue); }

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::Set(int v, bool notify) {
    // With no options the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (v == value_ || options.empty()) return;
    value_ = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // The value can be without an entry, as 0 is after ClearOptions; the caption is then empty.
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[static_cast<size_t>(value_)].text
                                                                             : std::string();
}

// Adding to an empty list makes the current value 0 point at a real entry, so the caption needs
// refreshing though the value is unchanged.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// Resets the value directly, so no change event is raised.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Show() {
    if (IsInteractable() && !options.empty()) expanded_ = true;
}

// Closes the list first, so listeners of the change event find it closed. Choosing the current
// entry closes it without an event.
void Dropdown::Choose(int index) {
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button == InputButton::Left) Show();
}

void Dropdown::RemapReferences(const ObjectRemap& remap) {
    Selectable::RemapReferences(remap);
    remap(captionText);
}

// ---- InputField ----

void InputField::Register(TypeInfo& type) {
    type.Property("text", &InputField::text, &InputField::SetText);
    type.Method("ActivateInputField", &InputField::ActivateInputField);
    type.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

void InputField::SetText(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::Set(std::string value, bool notify) {
    if (characterLimit > 0) {
        // The limit counts characters, not UTF-8 bytes: cut before the first lead byte past it.
        int count = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            // Bytes of the form 10xxxxxx continue a character and are not counted. With limit 2,
            // "héé" is cut at byte 3, where the third character starts, leaving "hé".
            if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
            if (++count > characterLimit) {
                value.resize(i);
                break;
            }
        }
    }
    // Compared after the cut, so typing past the limit raises no event.
    if (value == text_) return;
    text_ = std::move(value);
    if (Text* t = textComponent.get()) t->text = text_;
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
    // Escape and a later deselect both come here; this check keeps onEndEdit to one call per edit.
    // The flag is cleared before the event, so a listener sees the edit as over.
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button == InputButton::Left) ActivateInputField();
}
void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    ActivateInputField();
}
void InputField::OnDeselect(BaseEventData& data) {
    // Ends the edit before the base clears the selection flag, so onEndEdit runs first.
    DeactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Escape keeps the text from earlier frames and does not restore the old one; characters typed
    // in this same frame are dropped.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
        return;
    }
    // Edits a copy, so a frame's typing goes through one SetText and raises at most one change
    // event.
    std::string next = text_;
    for (char c : Input::inputString()) {
        if (c == '\b') {
            // Back over one UTF-8 character.
            while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80) next.pop_back();
            if (!next.empty()) next.pop_back();
        } else if (c == '\n' || c == '\r') {
            if (lineType == InputFieldLineType::SingleLine) {
                // Stores what was typed before the return, so that onEndEdit receives it;
                // characters after it in the same frame are dropped.
                SetText(next);
                DeactivateInputField();
                return;
            }
            next += '\n';
        } else {
            next += c;
        }
    }
    SetText(std::move(next));
}

void InputField::RemapReferences(const ObjectRemap& remap) {
    Selectable::RemapReferences(remap);
    remap(textComponent);
}

} // namespace engine
