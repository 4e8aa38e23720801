/*
 * Names and numbers the ten lists of one controller side, so that a list's id, its index in the
 * array and its label agree.
 */
#include "avatar/events/ControllerEventHandlers.h"

namespace Kardel {

// Indexed by EventHandler::Type and accepted by the event reader as eventType text: "On Press" is
// entry 1, which is OnStart.
const std::array<std::string, 7> ControllerEventHandlers::controllerEventTypeLabels = {
    "Never", "On Press", "On Release", "While Down", "While Up", "On Change", "Continuous"};

void ControllerEventHandlers::Clear() {
    if (!events.empty()) events.front()->eventType = EventHandler::Type::Never;
}

std::string ControllerEventHandlers::LayoutLabel(bool left, int id) {
    static const char* const kNames[10] = {"Vertical", "Horizontal", "Stick Button", "Button 1",  "Button 2",
                                           "Button 3", "Button 4",   "Trigger 1",    "Trigger 2", "Option"};
    // Id 7 on the left gives "Left Trigger 1"; an id outside 0 to 9 gives an empty text.
    if (id < 0 || id > 9) return {};
    return std::string(left ? "Left " : "Right ") + kNames[id];
}

std::array<ControllerEventHandlers, 10> ControllerEventHandlers::Layout(bool left) {
    std::array<ControllerEventHandlers, 10> lists;
    for (int i = 0; i < 10; ++i) {
        lists[i].id = i;
        lists[i].label = LayoutLabel(left, i);
    }
    return lists;
}

} // namespace Kardel
