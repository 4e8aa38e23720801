#pragma once
// Reads calls, conditions and event lists from the JSON text of a scene
// field. Objects are named by path ("Stage/Zone/Counter") and resolved once
// the scene is built. An event's type may be given by number, by its name
// ("OnStart") or by the owner's label for it ("On Trigger Enter"). Keys a
// record does not have and values of the wrong kind fail the read, logged.
//
//   {"eventType": "On Trigger Enter", "boolInverse": false,
//    "functionCall": {"targetGameObject": "Stage/Counter", "methodName": "Counter/Increment",
//                     "parameters": [{"type": "Int", "intConstant": 1, "fromEvent": false}]}}
#include <array>
#include <string_view>
#include <vector>

#include "avatar/events/Condition.h"
#include "avatar/events/ControllerEventHandlers.h"
#include "avatar/events/EventHandlers.h"
#include "avatar/events/FunctionCall.h"

namespace engine {
class SceneLinks;
}

namespace Kardel::EventReader {

// `owner` guards the late reference assignments: a destroyed owner takes none.
bool ReadEvents(std::string_view json, BoolEventHandlers& list, engine::SceneLinks& links, engine::Component* owner);
bool ReadEvents(std::string_view json, IntEventHandlers& list, engine::SceneLinks& links, engine::Component* owner);
bool ReadEvents(std::string_view json, FloatEventHandlers& list, engine::SceneLinks& links, engine::Component* owner);
bool ReadEvents(std::string_view json, Vector3EventList& list, engine::SceneLinks& links, engine::Component* owner);
bool ReadEvents(std::string_view json, GameObjectEventHandlers& list, engine::SceneLinks& links,
                engine::Component* owner);
// An array of up to ten event arrays, by list id.
bool ReadControllerLists(std::string_view json, std::array<ControllerEventHandlers, 10>& lists,
                         engine::SceneLinks& links, engine::Component* owner);
// The mouse's six lists, the same way (by list id or by label).
bool ReadControllerLists(std::string_view json, std::array<ControllerEventHandlers, 6>& lists,
                         engine::SceneLinks& links, engine::Component* owner);
// One list per key: [{"key": "t", "events": [...]}], keys by their input names ("t", "left ctrl", "up").
bool ReadKeyboardLists(std::string_view json, std::vector<KeyboardEventHandlers>& lists, engine::SceneLinks& links,
                       engine::Component* owner);
bool ReadCalls(std::string_view json, std::vector<FunctionCall>& calls, engine::SceneLinks& links,
               engine::Component* owner);
bool ReadConditions(std::string_view json, std::vector<Condition>& conditions, engine::SceneLinks& links,
                    engine::Component* owner);

} // namespace Kardel::EventReader
