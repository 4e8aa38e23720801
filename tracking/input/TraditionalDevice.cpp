/*
 * Translates a pad's axes and buttons into the fields of one controller by walking a table of rows
 * chosen by pad model. SetControllerID must come first: it builds the axis names, records which of
 * them exist and binds the controller that UpdateGameController writes to. The update adds to what
 * the controller already holds and clears nothing, so the fields have to be reset elsewhere
 * between frames, or a held stick would build up to the limit.
 */
#include "tracking/input/TraditionalDevice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "avatar/tracking_data/Controllers.h"
#include "engine/input/Input.h"

namespace Kardel::Input {

namespace {

// Destinations within one controller side. The sticks and triggers are floats that add up; the
// rest are flags. Button0 to Button3 go to buttons[0] to buttons[3].
enum class Field {
    StickHorizontal,
    StickVertical,
    Trigger1,
    Trigger2,
    Option,
    Button0,
    Button1,
    Button2,
    Button3,
    StickButton,
    StickTouch
};
// Where a row reads its value: a named axis, a button of any joystick, or a button of joystick 1
// alone.
enum class From { Axis, Button, Joystick1Button };

// One source wired to one destination. In {R, Field::StickVertical, From::Axis, 3, -1, 3} axis
// index 3 is read, negated and added to the right stick, provided axis 3 is available.
struct Row {
    bool left;
    Field field;
    From from;
    // Zero-based, counting axes or buttons depending on the source. An axis index must stay below
    // kAxisCount, since it indexes axisName unchecked.
    int index;
    // Applies to float fields; flags ignore it.
    float sign = 1.0f;
    // Also an index into axisAvailable, so it has the same upper bound as an axis index. Button
    // rows leave it at -1 and are read unconditionally.
    int test = -1; // the axis that must be available; -1: none
};

// Short names for the left flag, to keep the tables readable.
constexpr bool L = true, R = false;

// Rows in the order they apply.
const std::vector<Row>& Map(GameControllers model) {
    // Each table is built on the first call and lives until the program ends, so returning a
    // reference to it is fine. Here the second triggers are analogue axes while the first triggers
    // are buttons that give 0 or 1.
    static const std::vector<Row> xbox = {{L, Field::StickHorizontal, From::Axis, 0, 1, 0},
                                          {L, Field::StickVertical, From::Axis, 1, 1, 1},
                                          {R, Field::StickHorizontal, From::Axis, 3, 1, 3},
                                          {R, Field::StickVertical, From::Axis, 4, 1, 4},
                                          {L, Field::Trigger2, From::Axis, 8, 1, 8},
                                          {R, Field::Trigger2, From::Axis, 9, 1, 9},
                                          {L, Field::Trigger1, From::Button, 4},
                                          {R, Field::Trigger1, From::Button, 5},
                                          {L, Field::Option, From::Button, 6},
                                          {R, Field::Option, From::Button, 7},
                                          {R, Field::Button0, From::Button, 0},
                                          {R, Field::Button1, From::Button, 1},
                                          {R, Field::Button2, From::Button, 2},
                                          {R, Field::Button3, From::Button, 3},
                                          {L, Field::StickButton, From::Button, 8},
                                          {R, Field::StickButton, From::Button, 9}};
    // Same layout of fields as the table above, but the right stick sits on axes 2 and 5 and the
    // face buttons are reordered: button 1 feeds Button0, 2 feeds Button1 and 0 feeds Button2.
    static const std::vector<Row> ps4 = {{L, Field::StickHorizontal, From::Axis, 0, 1, 0},
                                         {L, Field::StickVertical, From::Axis, 1, 1, 1},
                                         {R, Field::StickHorizontal, From::Axis, 2, 1, 2},
                                         {R, Field::StickVertical, From::Axis, 5, 1, 5},
                                         {L, Field::Trigger2, From::Axis, 3, 1, 3},
                                         {R, Field::Trigger2, From::Axis, 4, 1, 4},
                                         {L, Field::Trigger1, From::Button, 4},
                                         {R, Field::Trigger1, From::Button, 5},
                                         {L, Field::Option, From::Button, 8},
                                         {R, Field::Option, From::Button, 9},
                                         {R, Field::Button0, From::Button, 1},
                                         {R, Field::Button1, From::Button, 2},
                                         {R, Field::Button2, From::Button, 0},
                                         {R, Field::Button3, From::Button, 3},
                                         {L, Field::StickButton, From::Button, 10},
                                         {R, Field::StickButton, From::Button, 11}};
    // The left stick rows carry no test, so they are read whatever axisAvailable says. Only the
    // left side has an option row.
    static const std::vector<Row> steelseries = {{L, Field::StickHorizontal, From::Axis, 0},
                                                 {L, Field::StickVertical, From::Axis, 1},
                                                 {R, Field::StickHorizontal, From::Axis, 2, 1, 2},
                                                 {R, Field::StickVertical, From::Axis, 3, 1, 3},
                                                 {L, Field::Trigger2, From::Axis, 12, 1, 12},
                                                 {R, Field::Trigger2, From::Axis, 11, 1, 11},
                                                 {L, Field::Trigger1, From::Button, 4},
                                                 {R, Field::Trigger1, From::Button, 5},
                                                 {L, Field::Option, From::Button, 10},
                                                 {R, Field::Button0, From::Button, 0},
                                                 {R, Field::Button1, From::Button, 1},
                                                 {R, Field::Button2, From::Button, 2},
                                                 {R, Field::Button3, From::Button, 3},
                                                 {L, Field::StickButton, From::Button, 8},
                                                 {R, Field::StickButton, From::Button, 9}};
    // Both triggers of a side are buttons here, so they jump between 0 and 1. The right stick's
    // vertical axis is negated: a reading of 0.5 adds -0.5.
    static const std::vector<Row> gameSmart = {{L, Field::StickHorizontal, From::Axis, 0},
                                               {L, Field::StickVertical, From::Axis, 1},
                                               {R, Field::StickHorizontal, From::Axis, 2, 1, 2},
                                               {R, Field::StickVertical, From::Axis, 3, -1, 3},
                                               {L, Field::Trigger2, From::Button, 6},
                                               {R, Field::Trigger2, From::Button, 7},
                                               {L, Field::Trigger1, From::Button, 4},
                                               {R, Field::Trigger1, From::Button, 5},
                                               {L, Field::Option, From::Button, 8},
                                               {R, Field::Option, From::Button, 9},
                                               {R, Field::Button0, From::Button, 1},
                                               {R, Field::Button1, From::Button, 2},
                                               {R, Field::Button2, From::Button, 0},
                                               {R, Field::Button3, From::Button, 3},
                                               {L, Field::StickButton, From::Button, 10},
                                               {R, Field::StickButton, From::Button, 11}};
    // Shared by both headset models. All four triggers are axes, and each side has its own Button0
    // and Button1. The touch rows read joystick 1 alone, whichever controller is bound.
    static const std::vector<Row> headset = {{L, Field::StickHorizontal, From::Axis, 0},
                                             {L, Field::StickVertical, From::Axis, 1},
                                             {R, Field::StickHorizontal, From::Axis, 3, 1, 3},
                                             {R, Field::StickVertical, From::Axis, 4, -1, 4},
                                             {L, Field::Trigger1, From::Axis, 8, 1, 8},
                                             {R, Field::Trigger1, From::Axis, 9, 1, 9},
                                             {L, Field::Trigger2, From::Axis, 10, 1, 10},
                                             {R, Field::Trigger2, From::Axis, 11, 1, 11},
                                             {L, Field::Button0, From::Button, 2},
                                             {L, Field::Button1, From::Button, 3},
                                             {R, Field::Button0, From::Button, 0},
                                             {R, Field::Button1, From::Button, 1},
                                             {L, Field::Option, From::Button, 7},
                                             {L, Field::StickButton, From::Button, 8},
                                             {R, Field::StickButton, From::Button, 9},
                                             {L, Field::StickTouch, From::Joystick1Button, 16},
                                             {R, Field::StickTouch, From::Joystick1Button, 17}};
    // The smallest map: left stick and four right-hand buttons. Triggers, option and the right
    // stick get nothing from it.
    static const std::vector<Row> generic = {{L, Field::StickHorizontal, From::Axis, 0, 1, 0},
                                             {L, Field::StickVertical, From::Axis, 1, 1, 1},
                                             {R, Field::Button0, From::Button, 0},
                                             {R, Field::Button1, From::Button, 1},
                                             {R, Field::Button2, From::Button, 2},
                                             {R, Field::Button3, From::Button, 3}};
    // Falling back to the generic table means a caller gets a usable map even for a value outside
    // the enum.
    switch (model) {
    case GameControllers::Xbox:
        return xbox;
    case GameControllers::PS4:
        return ps4;
    case GameControllers::Steelseries:
        return steelseries;
    case GameControllers::GameSmart:
        return gameSmart;
    case GameControllers::Oculus:
    case GameControllers::OpenVR:
        return headset;
    default:
        return generic;
    }
}

void AddFloat(float& field, float value) { field = std::clamp(field + value, -1.0f, 1.0f); }

} // namespace

// Call again whenever the controller number changes, since the names, the availability flags and
// the bound controller all depend on it.
Controller* TraditionalDevice::SetControllerID(int controllerID) {
    for (int i = 0; i < kAxisCount; ++i) {
        // The first two axes have names of their own and the others count from one, so index 2 is
        // "Axis 3" and index 12 is "Axis 13".
        std::string name = i == 0 ? "Horizontal" : i == 1 ? "Vertical" : "Axis " + std::to_string(i + 1);
        // Controller 0 keeps the plain names. For controller 1 index 2 becomes "Axis 3[2]".
        if (controllerID >= 1) name += "[" + std::to_string(controllerID + 1) + "]";
        axisName[static_cast<size_t>(i)] = name;
        // Looked up once here and remembered, so the frame update can skip undefined axes without
        // asking again. An axis defined later is noticed only after another call.
        axisAvailable[static_cast<size_t>(i)] = engine::Input::IsAxisDefined(name);
    }
    controller = Controllers::GetController(controllerID);
    return controller;
}

void TraditionalDevice::UpdateGameController(GameControllers gameController) {
    if (!controller) return;
    for (const Row& row : Map(gameController)) {
        // Skips just this row; the others still apply, so a pad lacking one axis keeps its
        // remaining controls.
        if (row.test >= 0 && !axisAvailable[static_cast<size_t>(row.test)]) continue;
        float value = 0.0f;
        bool held = false;
        switch (row.from) {
        case From::Axis:
            // Uses the name built for the bound controller, so two devices with different numbers
            // read different axes.
            value = engine::Input::GetAxis(axisName[static_cast<size_t>(row.index)]);
            break;
        case From::Button:
            // Key codes for joystick buttons are consecutive, so the row's index is an offset from
            // button 0.
            held = engine::Input::GetKey(
                static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::JoystickButton0) + row.index));
            // A button can thus drive a float field too: a held trigger button adds a full 1.
            value = held ? 1.0f : 0.0f;
            break;
        case From::Joystick1Button:
            held = engine::Input::GetKey(
                static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Joystick1Button0) + row.index));
            value = held ? 1.0f : 0.0f;
            break;
        }
        // Gives axis rows a flag as well. It is taken before the sign is applied, and any
        // deflection counts, even a negative one.
        if (row.from == From::Axis) held = value != 0.0f;
        value *= row.sign;
        // A reference, so the additions below change the controller itself.
        ControllerSide& side = row.left ? controller->left : controller->right;
        switch (row.field) {
        case Field::StickHorizontal:
            AddFloat(side.stickHorizontal, value);
            break;
        case Field::StickVertical:
            AddFloat(side.stickVertical, value);
            break;
        case Field::Trigger1:
            AddFloat(side.trigger1, value);
            break;
        case Field::Trigger2:
            AddFloat(side.trigger2, value);
            break;
        case Field::Option:
            // Or-ing keeps a press that another source has already set; a plain assignment would
            // let a released pad button erase it.
            side.option = side.option || held;
            break;
        case Field::Button0:
            side.buttons[0] = side.buttons[0] || held;
            break;
        case Field::Button1:
            side.buttons[1] = side.buttons[1] || held;
            break;
        case Field::Button2:
            side.buttons[2] = side.buttons[2] || held;
            break;
        case Field::Button3:
            side.buttons[3] = side.buttons[3] || held;
            break;
        case Field::StickButton:
            side.stickButton = side.stickButton || held;
            break;
        case Field::StickTouch:
            side.stickTouch = side.stickTouch || held;
            break;
        }
    }
}

} // namespace Kardel::Input
