/*
 * Turns JSON text into event lists, function calls and conditions. Each public function hands
 * Parse a callback, which walks the document with a Reader; the Reader fills the records, keeps
 * the first error and collects object references as paths. When the walk ends without an error,
 * Parse gives those paths to the scene links, which assign the objects later. The records must
 * therefore stay at the same address from the read until the links have run. An error is logged as
 * one warning and makes the function return false.
 */
#include "avatar/events/EventReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/SceneLinks.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel::EventReader {

namespace {

using Json = nlohmann::json;

// The state of one parse. Its methods return true to go on and false once an error is recorded, so
// calls can be chained with && and stop at the first failure.
struct Reader {
    engine::SceneLinks& links;
    // Copied into each late assignment as the sign that the record it writes to still exists.
    engine::Ref<engine::Component> owner;
    std::string error;
    // Handed to the links only when the whole read succeeded, so no
    // assignment points into a record that was dropped.
    std::vector<std::pair<std::string, engine::SceneLinks::Assign>> pending;

    // Keeps the first message, which is the one nearest the cause, and returns false so that a
    // caller can report and leave in one statement.
    bool Fail(std::string what) {
        if (error.empty()) error = std::move(what);
        return false;
    }

    // An absent key counts as success and leaves the default in out. The same holds for Bool, Text
    // and Object, so a document needs to name only what differs from the defaults.
    template <class T>
    bool Number(const Json& j, const char* key, T& out) {
        if (!j.contains(key)) return true;
        const Json& v = j[key];
        // An int field refuses 3.0, which JSON parsing stores as a float, while a float field
        // accepts 3. The int value is checked as a long long first, so 3000000000 is reported
        // instead of being narrowed.
        if constexpr (std::is_same_v<T, int>) {
            if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
                return Fail(std::string(key) + " is not a 32-bit integer");
        } else if (!v.is_number()) {
            return Fail(std::string(key) + " is not a number");
        }
        out = v.get<T>();
        return true;
    }

    bool Bool(const Json& j, const char* key, bool& out) {
        if (!j.contains(key)) return true;
        // Strict on purpose of the type: 0, 1 and "true" are refused. A null is refused too,
        // unlike in Object.
        if (!j[key].is_boolean()) return Fail(std::string(key) + " is not true or false");
        out = j[key].get<bool>();
        return true;
    }

    bool Text(const Json& j, const char* key, std::string& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_string()) return Fail(std::string(key) + " is not a text");
        out = j[key].get<std::string>();
        return true;
    }

    // Stores no object yet. The path goes into pending together with a function that writes the
    // reference once the links have found the object. A null is treated like an absent key, so the
    // reference keeps its present value.
    template <class T>
    bool Object(const Json& j, const char* key, engine::Ref<T>& out) {
        if (!j.contains(key) || j[key].is_null()) return true;
        if (!j[key].is_string()) return Fail(std::string(key) + " is not an object path");
        engine::Ref<engine::Component> guard = owner;
        // A raw address inside the record being filled. Whoever calls Object must make sure the
        // record is not moved or reallocated afterwards; that is why the lists are sized before
        // their elements are read.
        engine::Ref<T>* slot = &out;
        pending.emplace_back(j[key].get<std::string>(), [guard, slot](engine::GameObject* go) {
            // Runs after the Reader is gone, so it relies only on its own copies. Without a live
            // owner the slot may no longer exist and must not be touched; without an object the
            // reference stays as it was. A read with a null owner thus leaves its references
            // unassigned.
            if (!guard || !go) return;
            if constexpr (std::is_same_v<T, engine::GameObject>)
                *slot = go;
            else
                *slot = go->GetComponent<T>();
        });
        return true;
    }

    // Stops at the first key that is not in the list and hands it back for the message.
    static bool Only(const Json& j, std::initializer_list<const char*> keys, std::string& unknown) {
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) {
                unknown = key;
                return false;
            }
        }
        return true;
    }

    // Also proves that j is an object, which the key lookups after it depend on. Refusing unknown
    // fields means that a misspelt key such as "intConstnt" is reported rather than silently
    // leaving a default.
    bool Keys(const Json& j, std::initializer_list<const char*> keys, const char* what) {
        if (!j.is_object()) return Fail(std::string(what) + " is not a JSON object");
        std::string unknown;
        if (!Only(j, keys, unknown)) return Fail(std::string(what) + " has no field '" + unknown + "'");
        return true;
    }

    bool Parameter(const Json& j, FunctionCall::Parameter& p) {
        if (!Keys(j,
                  {"fromEvent", "localProperty", "type", "floatConstant", "intConstant", "boolConstant",
                   "stringConstant", "vector3Constant", "gameObjectConstant", "rigidbodyConstant"},
                  "a parameter"))
            return false;
        // The type may be a number or a name. The position in kNames becomes the enum value
        // through the cast, so "Bool" and 3 mean the same, and the table must keep the order of
        // ParameterType.
        if (j.contains("type")) {
            static const char* const kNames[] = {"Void",    "Float",      "Int",       "Bool",
                                                 "Vector3", "GameObject", "Rigidbody", "String"};
            const Json& t = j["type"];
            int type = -1;
            if (t.is_number_integer()) type = t.get<int>();
            if (t.is_string())
                for (int i = 0; i < 8; ++i)
                    if (t.get<std::string>() == kNames[i]) type = i;
            // The starting -1 survives when the name is unknown or the JSON value is neither a
            // number nor a text, so one test covers these cases and a number such as 8.
            if (type < 0 || type > 7) return Fail("type is not a parameter type");
            p.type = static_cast<FunctionCall::ParameterType>(type);
        }
        // A JSON record as a text constant is kept as its text.
        if (j.contains("stringConstant") && (j["stringConstant"].is_object() || j["stringConstant"].is_array()))
            p.stringConstant = j["stringConstant"].dump();
        else if (!Text(j, "stringConstant", p.stringConstant))
            return false;
        if (j.contains("vector3Constant")) {
            const Json& v = j["vector3Constant"];
            // The size is tested before the elements, since indexing a constant JSON array past
            // its end is undefined.
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                return Fail("vector3Constant is not three numbers");
            p.vector3Constant = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        }
        // The constants are read whatever the type is, so a parameter may carry values that its
        // type does not use.
        return Bool(j, "fromEvent", p.fromEvent) && Text(j, "localProperty", p.localProperty) &&
               Number(j, "floatConstant", p.floatConstant) && Number(j, "intConstant", p.intConstant) &&
               Bool(j, "boolConstant", p.boolConstant) && Object(j, "gameObjectConstant", p.gameObjectConstant) &&
               Object(j, "rigidbodyConstant", p.rigidbodyConstant);
    }

    bool Call(const Json& j, FunctionCall& call) {
        if (!Keys(j, {"targetGameObject", "methodName", "parameters"}, "a function call")) return false;
        if (!Object(j, "targetGameObject", call.targetGameObject) || !Text(j, "methodName", call.methodName))
            return false;
        if (j.contains("parameters")) {
            if (!j["parameters"].is_array()) return Fail("parameters is not a list");
            // Sized before the loop: Parameter records the addresses of object references inside
            // the elements, and growing the vector later would move them.
            call.parameters.resize(j["parameters"].size());
            for (size_t i = 0; i < call.parameters.size(); ++i)
                if (!Parameter(j["parameters"][i], call.parameters[i])) return false;
        }
        return true;
    }

    // Accepts a number, the enum name or the label that the list shows for that position. In a
    // controller list 1, "OnStart" and "On Press" all give OnStart; in the counter's list the
    // label for 1 is "On Min".
    bool Type(const Json& j, const std::array<std::string, 7>& labels, EventHandler::Type& out) {
        if (!j.contains("eventType")) return true;
        static const char* const kNames[] = {"Never",         "OnStart",  "OnEnd",     "WhileActive",
                                             "WhileInactive", "OnChange", "Continuous"};
        const Json& t = j["eventType"];
        int type = -1;
        if (t.is_number_integer()) type = t.get<int>();
        if (t.is_string())
            for (int i = 0; i < 7; ++i)
                if (t.get<std::string>() == kNames[i] || t.get<std::string>() == labels[i]) type = i;
        if (type < 0 || type > 6) return Fail("eventType is not an event type");
        out = static_cast<EventHandler::Type>(type);
        return true;
    }

    // The fields shared by all event kinds. It does not check for unknown keys: each Event
    // overload does that first, with the keys its own kind allows.
    bool Base(const Json& j, EventHandler& e, const std::array<std::string, 7>& labels) {
        if (!Type(j, labels, e.eventType) || !Bool(j, "boolInverse", e.boolInverse) ||
            !Bool(j, "eventNetworking", e.eventNetworking))
            return false;
        // An event without a functionCall is accepted and keeps its empty call.
        return !j.contains("functionCall") || Call(j["functionCall"], e.functionCall);
    }

    bool Event(const Json& j, BoolEvent& e, const std::array<std::string, 7>& labels) {
        return Keys(j, {"eventType", "boolInverse", "eventNetworking", "functionCall"}, "an event") &&
               Base(j, e, labels);
    }
    // The overloads are chosen by the event type of the list. A new field needs both its name in
    // Keys and a read below; with the read alone, a document using it would be refused.
    bool Event(const Json& j, IntEventHandler& e, const std::array<std::string, 7>& labels) {
        return Keys(j,
                    {"eventType", "boolInverse", "eventNetworking", "functionCall", "minValue", "maxValue",
                     "intTriggerLow", "intTriggerHigh", "multiplicationFactor"},
                    "an event") &&
               Base(j, e, labels) && Number(j, "minValue", e.minValue) && Number(j, "maxValue", e.maxValue) &&
               Number(j, "intTriggerLow", e.intTriggerLow) && Number(j, "intTriggerHigh", e.intTriggerHigh) &&
               Number(j, "multiplicationFactor", e.multiplicationFactor);
    }
    // Controller events come here as well, through their base class FloatEvent. The key "label" is
    // allowed but its value is not stored.
    bool Event(const Json& j, FloatEvent& e, const std::array<std::string, 7>& labels) {
        return Keys(j,
                    {"eventType", "boolInverse", "eventNetworking", "functionCall", "floatTriggerLow",
                     "floatTriggerHigh", "multiplicationFactor", "label"},
                    "an event") &&
               Base(j, e, labels) && Number(j, "floatTriggerLow", e.floatTriggerLow) &&
               Number(j, "floatTriggerHigh", e.floatTriggerHigh) &&
               Number(j, "multiplicationFactor", e.multiplicationFactor);
    }
    bool Event(const Json& j, Vector3Event& e, const std::array<std::string, 7>& labels) {
        return Keys(j, {"eventType", "boolInverse", "eventNetworking", "functionCall"}, "an event") &&
               Base(j, e, labels);
    }
    bool Event(const Json& j, GameObjectEvent& e, const std::array<std::string, 7>& labels) {
        return Keys(j, {"eventType", "boolInverse", "eventNetworking", "functionCall"}, "an event") &&
               Base(j, e, labels);
    }

    // The events are built in a local vector and replace the list's own only when all of them were
    // read, so a bad element leaves this list as it was. The list's eventTypeLabels must be set
    // beforehand, as Type compares against them.
    template <class T>
    bool Events(const Json& j, EventHandlers<T>& list) {
        if (!j.is_array()) return Fail("an event list is not a list");
        std::vector<std::shared_ptr<T>> events;
        for (const auto& item : j) {
            // Each event has its own heap allocation, so the addresses kept in pending stay valid
            // when the vector grows or is moved.
            auto e = std::make_shared<T>();
            if (!Event(item, *e, list.eventTypeLabels)) return false;
            events.push_back(std::move(e));
        }
        list.events = std::move(events);
        return true;
    }

    // Inside Reader this method hides the class of the same name, hence the qualified
    // Kardel::Condition.
    bool Condition(const Json& j, Kardel::Condition& c) {
        if (!Keys(j,
                  {"targetGameObject", "fullPropertyName", "propertyType", "operandIndex", "intConstant",
                   "floatConstant"},
                  "a condition"))
            return false;
        // Works as for parameters: a name or its position, here 0 to 4. An absent key leaves
        // Unsupported in a fresh condition.
        if (j.contains("propertyType")) {
            static const char* const kNames[] = {"Unsupported", "Bool", "Int", "Float", "Object"};
            const Json& t = j["propertyType"];
            int type = -1;
            if (t.is_number_integer()) type = t.get<int>();
            if (t.is_string())
                for (int i = 0; i < 5; ++i)
                    if (t.get<std::string>() == kNames[i]) type = i;
            if (type < 0 || type > 4) return Fail("propertyType is not a property type");
            c.propertyType = static_cast<Kardel::Condition::PropertyType>(type);
        }
        return Object(j, "targetGameObject", c.targetGameObject) && Text(j, "fullPropertyName", c.fullPropertyName) &&
               Number(j, "operandIndex", c.operandIndex) && Number(j, "intConstant", c.intConstant) &&
               Number(j, "floatConstant", c.floatConstant);
    }
};

// The frame shared by all reads: parse, let the callback fill the records, then either hand over
// the references or log the error. The callback's result is not used; success is judged by whether
// an error was recorded, so a callback has to report through Fail.
template <class Fn>
bool Parse(std::string_view text, engine::SceneLinks& links, engine::Component* owner, Fn read) {
    // The last argument turns exceptions off; malformed text gives a discarded value, tested
    // below.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    Reader reader{links, owner, {}, {}};
    if (j.is_discarded())
        reader.Fail("not JSON");
    else
        read(reader, j);
    if (reader.error.empty()) {
        // Reached only after the whole walk, so an error in the last element also keeps the
        // references of the earlier ones from being linked.
        for (auto& [path, assign] : reader.pending) links.Link(std::move(path), std::move(assign));
        return true;
    }
    // The owner's text is put in front so that the warning can be traced to a component; a null
    // owner is allowed and gives the bare message.
    engine::Debug::LogWarning((owner ? owner->ToString() + ": " : std::string()) + reader.error);
    return false;
}

template <class List>
bool ReadList(std::string_view json, List& list, engine::SceneLinks& links, engine::Component* owner) {
    return Parse(json, links, owner, [&](Reader& r, const Json& j) { r.Events(j, list); });
}

} // namespace

// The public overloads give each list type a plain function, while the templates behind them stay
// private to this source.
bool ReadEvents(std::string_view json, BoolEventHandlers& list, engine::SceneLinks& links, engine::Component* owner) {
    return ReadList(json, list, links, owner);
}
bool ReadEvents(std::string_view json, IntEventHandlers& list, engine::SceneLinks& links, engine::Component* owner) {
    return ReadList(json, list, links, owner);
}
bool ReadEvents(std::string_view json, FloatEventHandlers& list, engine::SceneLinks& links, engine::Component* owner) {
    return ReadList(json, list, links, owner);
}
bool ReadEvents(std::string_view json, Vector3EventList& list, engine::SceneLinks& links, engine::Component* owner) {
    return ReadList(json, list, links, owner);
}
bool ReadEvents(std::string_view json, GameObjectEventHandlers& list, engine::SceneLinks& links,
                engine::Component* owner) {
    return ReadList(json, list, links, owner);
}

namespace {

// Fills a fixed set of lists in one of two forms: an object keyed by label, or an array matched by
// position. Lists that the document does not mention keep their events.
template <size_t N>
bool ReadLabelledLists(std::string_view json, std::array<ControllerEventHandlers, N>& lists, engine::SceneLinks& links,
                       engine::Component* owner) {
    return Parse(json, links, owner, [&](Reader& r, const Json& j) {
        // By the lists' labels: {"Trigger 1": [...], "Button 1": [...]}.
        if (j.is_object()) {
            for (const auto& [label, events] : j.items()) {
                // The lists need their labels before the read, for instance from
                // ControllerEventHandlers::Layout. The match is exact and case-sensitive, and an
                // unknown label ends the read.
                auto list = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.label == label; });
                if (list == lists.end()) {
                    r.Fail("no controller list \"" + label + "\"");
                    return;
                }
                if (!r.Events(events, *list)) return;
            }
            return;
        }
        // A shorter array is fine: with three entries only lists 0 to 2 are replaced. More entries
        // than lists would index past the array below.
        if (!j.is_array() || j.size() > N) {
            r.Fail("controller lists are not a list of up to " + std::to_string(N) +
                   " event lists nor an object of lists by label");
            return;
        }
        for (size_t i = 0; i < j.size(); ++i)
            if (!r.Events(j[i], lists[i])) return;
    });
}

} // namespace

// One overload per array size in use, so that callers need not see the template.
bool ReadControllerLists(std::string_view json, std::array<ControllerEventHandlers, 10>& lists,
                         engine::SceneLinks& links, engine::Component* owner) {
    return ReadLabelledLists(json, lists, links, owner);
}

bool ReadControllerLists(std::string_view json, std::array<ControllerEventHandlers, 6>& lists,
                         engine::SceneLinks& links, engine::Component* owner) {
    return ReadLabelledLists(json, lists, links, owner);
}

bool ReadKeyboardLists(std::string_view json, std::vector<KeyboardEventHandlers>& lists, engine::SceneLinks& links,
                       engine::Component* owner) {
    // Read into a separate vector, so a document with an error leaves the caller's lists
    // unchanged.
    std::vector<KeyboardEventHandlers> read;
    const bool ok = Parse(json, links, owner, [&](Reader& r, const Json& j) {
        if (!j.is_array()) {
            r.Fail("keyboard lists are not a list");
            return;
        }
        // Sized first: the late reference assignments point into the lists' events.
        read.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& item = j[i];
            // Each entry must be an object with a text "key"; this is tested first, as the loop
            // over its fields and the lookups below rely on it.
            if (!item.is_object() || !item.contains("key") || !item["key"].is_string()) {
                r.Fail("a keyboard list has no key name");
                return;
            }
            for (const auto& [key, value] : item.items())
                if (key != "key" && key != "events") {
                    r.Fail("a keyboard list has no field \"" + key + "\"");
                    return;
                }
            const std::string name = item["key"].get<std::string>();
            // The name has to be one the input system knows; an unknown one ends the read instead
            // of giving a list that no key could trigger.
            std::optional<engine::KeyCode> code = engine::KeyCodeFromInputName(name);
            if (!code) {
                r.Fail("no key \"" + name + "\"");
                return;
            }
            // The id is the position in the document, while the key itself goes into keyCode.
            read[i].id = static_cast<int>(i);
            read[i].label = name;
            read[i].keyCode = static_cast<int>(*code);
            // "events" is optional, and without it the key gets an empty list. These lists are
            // fresh, so eventType is given as a number or an enum name here or as one of the
            // controller labels their constructor sets.
            if (item.contains("events") && !r.Events(item["events"], read[i])) return;
        }
    });
    // Moved, not copied: copying a list clones its events, and the references already handed to
    // the links would then be written into the originals instead of the clones.
    if (ok) lists = std::move(read);
    return ok;
}

bool ReadCalls(std::string_view json, std::vector<FunctionCall>& calls, engine::SceneLinks& links,
               engine::Component* owner) {
    return Parse(json, links, owner, [&](Reader& r, const Json& j) {
        if (!j.is_array()) {
            r.Fail("function calls are not a list");
            return;
        }
        // Sized first: the late reference assignments point into the list.
        calls.assign(j.size(), FunctionCall{});
        // Each call is filled in place. The caller's vector has to keep its elements where they
        // are until the links have assigned the targets.
        for (size_t i = 0; i < j.size(); ++i)
            if (!r.Call(j[i], calls[i])) return;
    });
}

bool ReadConditions(std::string_view json, std::vector<Condition>& conditions, engine::SceneLinks& links,
                    engine::Component* owner) {
    return Parse(json, links, owner, [&](Reader& r, const Json& j) {
        if (!j.is_array()) {
            r.Fail("conditions are not a list");
            return;
        }
        // Replaces earlier conditions with defaults and fixes the size before reading, because
        // each targetGameObject is assigned later through its address in this vector. Adding or
        // removing elements before then would break those addresses.
        conditions.assign(j.size(), Condition{});
        for (size_t i = 0; i < j.size(); ++i)
            if (!r.Condition(j[i], conditions[i])) return;
    });
}

} // namespace Kardel::EventReader
