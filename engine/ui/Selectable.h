/*
 * Gives widgets a common base that holds interaction flags and a tint, and builds a button,
 * toggle, slider, dropdown and text field on it. Each widget adds the handler interfaces it needs,
 * and where it overrides a base handler it calls the base version too. Values sit in private
 * fields behind setters, and the WithoutNotify forms change them silently. The copy constructors
 * are written out so that settings and values carry over, while events and passing state such as
 * hover, press, focus or an open list start afresh.
 */
#pragma once
// Interactive widgets. A selectable tracks hover, press and selection and
// tints its target graphic by its colour block (instantly: nothing is drawn
// over time here).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Scales whichever state colour is chosen; 1 leaves it as given.
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// One state is shown at a time, though hover, press and selection can overlap;
// currentSelectionState decides between them.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    VQ_TYPE(Selectable, Behaviour)

public:
    // The base reacts to events alone, so it asks for no frame callbacks.
    Selectable() : Behaviour(false) {}
    // Leaves out the three interaction flags: a copy made while the original is pressed must not
    // start pressed, since the release goes to the original. A new setting added to the class has
    // to be listed here or copies lose it.
    Selectable(const Selectable& other)
        : Behaviour(other), colors(other.colors), targetGraphic(other.targetGraphic),
          interactable_(other.interactable_) {}
    static void Register(TypeInfo& type);

    // A plain field: assigning new colours does not retint the graphic until the next state change
    // calls UpdateVisuals.
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The handlers test this and not interactable(), so a widget on an inactive object or one that
    // is itself disabled does not respond either.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    void Select();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    void Awake() override;
    // A subclass that adds its own Ref fields has to override this, remap them and call this
    // version as well.
    void RemapReferences(const ObjectRemap& remap) override { remap(targetGraphic); }

protected:
    // Widgets that need Update pass true.
    explicit Selectable(bool receivesFrameCallbacks) : Behaviour(receivesFrameCallbacks) {}
    void UpdateVisuals();
    // These feed currentSelectionState; code that changes one must call UpdateVisuals afterwards,
    // or the tint goes stale.
    bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;

private:
    bool interactable_ = true;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    VQ_TYPE(Button, Selectable)

public:
    Button() = default;
    // onClick is not copied, so listeners have to be added to the copy again.
    Button(const Button& other) : Selectable(other) {}
    static void Register(TypeInfo& type);

    Event<> onClick;
    void OnPointerClick(PointerEventData& data) override;
    // Return on the selected button clicks it too.
    void OnSubmit(BaseEventData& data) override;
    // Clicks it as a pointer would, when interactable.
    void Press();
};

class Toggle : public Selectable, public IPointerClickHandler {
    VQ_TYPE(Toggle, Selectable)

public:
    Toggle() = default;
    // Takes over the graphic and the on state, but not the listeners of onValueChanged.
    Toggle(const Toggle& other) : Selectable(other), graphic(other.graphic), isOn_(other.isOn_) {}
    static void Register(TypeInfo& type);

    // Shown while on (the check mark).
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& data) override;
    void RemapReferences(const ObjectRemap& remap) override;

private:
    void Set(bool value, bool notify);
    // A new toggle starts on, so SetIsOn(true) on it changes nothing and raises no event.
    bool isOn_ = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    VQ_TYPE(Slider, Selectable)

public:
    Slider() = default;
    // Copies the value straight into the field, past Set, so no event is raised and no clamping is
    // done.
    Slider(const Slider& other)
        : Selectable(other), direction(other.direction), minValue_(other.minValue_), maxValue_(other.maxValue_),
          wholeNumbers_(other.wholeNumbers_), value_(other.value_) {}
    static void Register(TypeInfo& type);

    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    float value() const { return value_; }
    // Clamped to the range (and rounded with whole numbers); raises the event when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    // Dropping the threshold lets the value follow the pointer from its first movement, in keeping
    // with the jump already made on press.
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

private:
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& data);
    float minValue_ = 0.0f, maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

class Dropdown : public Selectable, public IPointerClickHandler {
    VQ_TYPE(Dropdown, Selectable)

public:
    struct OptionData {
        std::string text;
        // Shared ownership: copying the options, as the copy constructor does, shares the sprites
        // and does not duplicate them.
        std::shared_ptr<Sprite> image;
    };

    Dropdown() = default;
    // expanded_ is left out, so the copy of an open dropdown starts closed.
    Dropdown(const Dropdown& other)
        : Selectable(other), options(other.options), captionText(other.captionText), value_(other.value_) {}
    static void Register(TypeInfo& type);

    // Can be edited directly, but that updates neither the caption nor the value; call
    // RefreshShownValue afterwards.
    std::vector<OptionData> options;
    // Shows the chosen option's text (plain or rich).
    Ref<Text> captionText;
    Event<int> onValueChanged;

    int value() const { return value_; }
    // Clamped to 0..the last entry; raises the change event unless the asked
    // value equals the current one or there are no options.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    // The list of options: open while choosing; choosing closes it.
    bool isExpanded() const { return expanded_; }
    // Has no effect when the widget is not interactable or there is nothing to choose from.
    void Show();
    void Hide() { expanded_ = false; }
    // The index is clamped as in SetValue: with three options, 7 selects entry 2.
    void Choose(int index);

    void OnPointerClick(PointerEventData& data) override;
    void RemapReferences(const ObjectRemap& remap) override;

private:
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

// Decides what return does: it ends the edit in the first mode and adds '\n' to the text in the
// second.
enum class InputFieldLineType { SingleLine, MultiLineNewline };

// Text entry: typing goes in while focused (selected); return on a single
// line, Escape, or losing the selection ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
    VQ_TYPE(InputField, Selectable)

public:
    // Typing is read by polling in Update, so this widget asks for frame callbacks.
    InputField() : Selectable(true) {}
    // The copy keeps the text but not the focus, so typing does not go into both fields.
    InputField(const InputField& other)
        : Selectable(other), textComponent(other.textComponent), characterLimit(other.characterLimit),
          lineType(other.lineType), text_(other.text_) {}
    static void Register(TypeInfo& type);

    Ref<Text> textComponent;
    // Applied when text is set; lowering it does not shorten the present text until the next set.
    int characterLimit = 0; // characters; 0: none
    InputFieldLineType lineType = InputFieldLineType::SingleLine;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void Update() override;
    void RemapReferences(const ObjectRemap& remap) override;

private:
    void Set(std::string value, bool notify);
    std::string text_;
    // Separate from the selection flag: return ends the edit without deselecting the field, and a
    // click starts it again.
    bool focused_ = false;
};

} // namespace engine
