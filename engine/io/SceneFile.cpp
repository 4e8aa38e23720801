/*
 * Turns JSON scene text into live game objects and registers scene files with the scene manager. A
 * build has two passes. The first walks the object tree, creating inactive objects and setting the
 * fields whose values stand alone, while references and event bindings are queued. The second
 * resolves that queue against the finished tree and only then applies each object's active state.
 * Bad entries are logged as warnings and skipped, so one mistake costs a field or an object and
 * not the whole scene. Templates, geometry and assets come from callbacks installed once and
 * shared by all builds.
 */
#include "engine/io/SceneFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneLinks.h"
#include "engine/core/SceneManager.h"
#include "engine/io/JsonRecord.h"

namespace engine {

namespace {

// Integers and floats both pass, so 1 and 1.0 read the same; a boolean or a quoted number gives
// none.
std::optional<float> Number(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    return j.get<float>();
}

// The size is checked before the elements are indexed, and one bad element rejects the whole
// vector: [1, 2] and [1, "2", 3] both give none.
std::optional<Vector3> Vec3(const Json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    auto x = Number(j[0]), y = Number(j[1]), z = Number(j[2]);
    if (!x || !y || !z) return std::nullopt;
    return Vector3(*x, *y, *z);
}

// The JSON value as the field's kind, or none when it does not fit.
std::optional<Value> ToValue(const Json& j, ValueKind kind) {
    // A case that does not fit breaks out to the shared empty result, which the caller turns into
    // a warning naming the expected kind. Object fields have no case here, as they need the
    // finished tree and are queued or linked instead.
    switch (kind) {
    case ValueKind::Bool:
        if (j.is_boolean()) return Value(j.get<bool>());
        break;
    case ValueKind::Int:
        // The range is tested as long long before narrowing, so 3000000000 is refused and not
        // wrapped into a negative int. A float such as 2.0 is not an integer here and is refused
        // too.
        if (j.is_number_integer() && j.get<long long>() >= INT32_MIN && j.get<long long>() <= INT32_MAX)
            return Value(j.get<int>());
        break;
    case ValueKind::Float:
        if (auto n = Number(j)) return Value(*n);
        break;
    case ValueKind::String:
        if (j.is_string()) return Value(j.get<std::string>());
        break;
    case ValueKind::Vector2:
        if (j.is_array() && j.size() == 2 && Number(j[0]) && Number(j[1]))
            return Value(Vector2(*Number(j[0]), *Number(j[1])));
        break;
    case ValueKind::Vector3:
        if (auto v = Vec3(j)) return Value(*v);
        break;
    case ValueKind::Quaternion:
        // A rotation is written as three Euler angles, not as four quaternion components.
        if (auto v = Vec3(j)) return Value(Quaternion::Euler(*v));
        break;
    case ValueKind::Color:
        if (j.is_array() && j.size() == 4 && Number(j[0]) && Number(j[1]) && Number(j[2]) && Number(j[3]))
            return Value(Color(*Number(j[0]), *Number(j[1]), *Number(j[2]), *Number(j[3])));
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The installed callbacks. Each may be empty, so code that uses one tests it first; an empty
// template or asset callback ends in the same warning as a name that was not found.
struct Hooks {
    SceneFile::TemplateResolver templates;
    SceneFile::GeometryBuilder geometry;
    SceneFile::AssetResolver assets;
};

// The static is created on first call, so a callback can be installed from another file's static
// initialiser without depending on initialisation order.
Hooks& H() {
    static Hooks hooks;
    return hooks;
}

// Holds the state of one build. Call Object for each root, then Finish once: the queue is not
// cleared, so a second Finish would add every event binding again.
class Builder {
public:
    // scene_ is declared before links_, so it is copied from the parameter before the parameter is
    // moved away. Swapping the two members would leave scene_ built from a moved-from string.
    Builder(std::string scene, bool asTemplate) : scene_(scene), asTemplate_(asTemplate), links_(std::move(scene)) {}

    // Object references and event bindings are resolved once every object is
    // there; objects are then activated children first, so creation steps run
    // with the whole tree built and every reference set.
    void Finish() {
        // Links go first, then the queued references and bindings. Both must come before the
        // activation loop, since activation is what lets creation steps run and read those fields.
        links_.Resolve();
        for (const Pending& p : pending_) Resolve(p);
        // built_ is in post-order: each root's activation wakes its tree in pre-order.
        for (const Built& b : built_)
            if (b.object) b.object->SetActive(b.active);
    }

    // Null when the root entry was rejected by Object and so nothing was created.
    GameObject* firstRoot() const { return roots_.empty() ? nullptr : roots_.front().get(); }

    // Builds one entry and, by recursion, its children. A rejected entry takes its whole subtree
    // with it, while a bad property inside an entry only loses that property.
    void Object(const Json& j, Transform* parent, int depth) {
        // Roots have depth 0, so an object at depth 64 is still built and one at 65 is dropped.
        // The limit bounds the recursion on deeply nested input.
        if (depth > 64) {
            Warn("objects nest deeper than 64 levels; the rest is left out");
            return;
        }
        if (!j.is_object()) {
            Warn("an object entry is not a JSON object");
            return;
        }
        std::string name = j.value("name", std::string(GameObject::kDefaultName));
        if (!j.value("name", Json()).is_string()) name = GameObject::kDefaultName;
        GameObject* go = asTemplate_ ? GameObject::CreateTemplate(name) : GameObject::Create(name);
        // Only parentless objects are listed, because a path in the file starts at a root.
        // Children are reached through their transforms.
        if (!parent) roots_.push_back(go);
        // Inactive until built, so creation steps see the whole object.
        bool active = true;
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                active = j["active"].get<bool>();
            else
                Warn("'" + name + "': active is not true or false");
        }
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent, false);
        if (j.contains("tag")) {
            if (j["tag"].is_string())
                go->tag = j["tag"].get<std::string>();
            else
                Warn("'" + name + "': tag is not a text");
        }
        if (j.contains("layer")) {
            if (j["layer"].is_number_integer() && j["layer"].get<int>() >= 0 && j["layer"].get<int>() <= 31)
                go->SetLayer(j["layer"].get<int>());
            else
                Warn("'" + name + "': layer is not a number from 0 to 31");
        }
        if (j.contains("static") && j["static"].is_boolean()) go->isStatic = j["static"].get<bool>();
        // The pose is set after the parent, and all three values are local, so they are read
        // relative to that parent.
        Pose(j, "position", name, [&](const Vector3& v) { go->transform()->SetLocalPosition(v); });
        Pose(j, "rotation", name, [&](const Vector3& v) { go->transform()->SetLocalEulerAngles(v); });
        Pose(j, "scale", name, [&](const Vector3& v) { go->transform()->SetLocalScale(v); });
        // Geometry is built before the component list, so those entries work on an object that
        // already has whatever the geometry builder gave it.
        if (j.contains("geometry")) Geometry(go, j["geometry"]);
        if (j.contains("components")) {
            if (j["components"].is_array())
                for (const auto& c : j["components"]) AddComponent(go, c);
            else
                Warn("'" + name + "': components is not a list");
        }
        if (j.contains("children")) {
            if (j["children"].is_array())
                for (const auto& child : j["children"]) Object(child, go->transform(), depth + 1);
            else
                Warn("'" + name + "': children is not a list");
        }
        // Pushed after the recursion into the children, which is what gives built_ its
        // children-first order. Moving this up would let a parent activate before its children
        // have their flags.
        built_.push_back({go, active});
    }

private:
    template <class Fn>
    void Pose(const Json& j, const char* key, const std::string& name, Fn apply) {
        if (!j.contains(key)) return;
        if (auto v = Vec3(j[key]))
            apply(*v);
        else
            Warn("'" + name + "': " + key + " is not three numbers");
    }

    // Adds one component and sorts its fields by how they are set: at once, through links_, or
    // through pending_ when the value may name an object that is not built yet.
    void AddComponent(GameObject* go, const Json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Warn("'" + go->name + "': a component entry has no type name");
            return;
        }
        const std::string type = c["type"].get<std::string>();
        // The object already has its transform, so a "Transform" entry sets fields on that one and
        // adds no second.
        Component* component = type == "Transform" ? go->transform() : go->AddComponent(type);
        if (!component) return; // AddComponent logged it
        if (!c.contains("fields")) return;
        if (!c["fields"].is_object()) {
            Warn("'" + go->name + "': fields of " + type + " are not a JSON object");
            return;
        }
        const TypeInfo& info = component->GetType();
        for (const auto& [key, value] : c["fields"].items()) {
            // The lookups run in a fixed order and the first match wins: event, reference list,
            // text list, asset, JSON field, plain field. A key registered in two of these tables
            // reaches only the earlier one.
            if (const EventInfo* event = info.FindEvent(key)) {
                Bindings(go, component, type, key, *event, value);
                continue;
            }
            if (const ListInfo* list = info.FindList(key)) {
                if (!value.is_array()) {
                    Warn("'" + go->name + "': " + type + "." + key + " takes a list of references");
                    continue;
                }
                // The initialiser stops before the last member, so list is filled in on its own.
                // The two nulls are field and event.
                Pending p{go, component, type, key, nullptr, nullptr, value, {}};
                p.list = list;
                pending_.push_back(std::move(p));
                continue;
            }
            if (const TextListInfo* texts = info.FindTextList(key)) {
                std::vector<std::string> items;
                // All or nothing: one element that is not a string clears fits, ends the loop and
                // leaves the component's list untouched. An empty array fits and sets an empty
                // list.
                bool fits = value.is_array();
                for (size_t i = 0; fits && i < value.size(); ++i) {
                    fits = value[i].is_string();
                    if (fits) items.push_back(value[i].get<std::string>());
                }
                if (fits)
                    texts->set(*component, std::move(items));
                else
                    Warn("'" + go->name + "': " + type + "." + key + " takes a list of texts");
                continue;
            }
            if (const AssetInfo* asset = info.FindAsset(key)) {
                AssetField(go->name, type, *component, *asset, value);
                continue;
            }
            // Only objects and arrays are offered to a JSON field. When the key has none, the
            // value falls through, which is how [1, 2, 3] reaches a vector field and {"path": ...}
            // an object field.
            if (value.is_object() || value.is_array()) {
                if (const JsonFieldInfo* json = info.FindJsonField(key)) {
                    // The reader gets links_ so that references inside the value can join those
                    // resolved in Finish.
                    if (!json->read(*component, value.dump(), links_))
                        Warn("'" + go->name + "': " + type + "." + key + " could not be read");
                    continue;
                }
            }
            const FieldInfo* field = info.FindField(key);
            // A bare string on an object field goes through links_, while {"path": ...},
            // {"template": ...} and null go through pending_ below. The two routes search for the
            // object in different ways.
            if (field && field->kind == ValueKind::Object && value.is_string()) {
                LinkField(go->name, type, *component, *field, value.get<std::string>());
                continue;
            }
            if (!field) {
                Warn("'" + go->name + "': " + type + " has no field '" + key + "'");
                continue;
            }
            if (field->kind == ValueKind::Object) {
                pending_.push_back({go, component, type, key, field, nullptr, value, {}});
                continue;
            }
            // Must come before ToValue, which would not accept an enumeration's name as a string
            // and would check a number only against the int range.
            if (!field->enumNames.empty()) {
                EnumField(go->name, type, *component, *field, value);
                continue;
            }
            auto v = ToValue(value, field->kind);
            if (!v || !field->set(*component, *v))
                Warn("'" + go->name + "': " + type + "." + key + " takes " + KindName(field->kind));
        }
    }

    // {"asset": "Materials/Valid"}: the resource of the field's type; null clears it.
    void AssetField(const std::string& objectName, const std::string& type, Component& component,
                    const AssetInfo& asset, const Json& value) {
        const std::string where = "'" + objectName + "': " + type + "." + asset.name;
        if (value.is_null()) {
            asset.set(component, nullptr);
            return;
        }
        // A missing key reads as a null Json, so the string test covers both absent and mistyped
        // values. Exactly one key is allowed: {"asset": "A", "x": 1} is refused.
        if (!value.is_object() || value.size() != 1 || !value.value("asset", Json()).is_string()) {
            Warn(where + " takes {\"asset\": \"<resource name>\"}");
            return;
        }
        const std::string name = value["asset"].get<std::string>();
        std::shared_ptr<engine::Object> found = H().assets ? H().assets(name, *asset.type()) : nullptr;
        if (!found) {
            Warn(where + ": no " + asset.type()->name() + " \"" + name + "\"");
            return;
        }
        // The setter has the last word on the type, even for a resource the callback did return.
        if (!asset.set(component, std::move(found)))
            Warn(where + ": \"" + name + "\" is not a " + asset.type()->name());
    }

    // An enumeration by name ("RailGrab") or by number.
    void EnumField(const std::string& objectName, const std::string& type, Component& component, const FieldInfo& field,
                   const Json& value) {
        std::optional<int> number;
        if (value.is_string()) {
            const auto& names = field.enumNames;
            // A name's position is its number: with the names None and RailGrab, "RailGrab" gives
            // 1. The number 1 is accepted as well, and 2 is refused because it equals the count.
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == value.get<std::string>()) number = static_cast<int>(i);
        } else if (value.is_number_integer() && value.get<long long>() >= 0 &&
                   value.get<long long>() < static_cast<long long>(field.enumNames.size())) {
            number = value.get<int>();
        }
        if (number && field.set(component, Value(*number))) return;
        std::string names;
        for (const auto& n : field.enumNames) names += (names.empty() ? "" : ", ") + n;
        Warn("'" + objectName + "': " + type + "." + field.name + " takes one of " + names);
    }

    // {"primitive": "Cube"} or {"model": "Models/Chair"}, with an optional
    // "material" for its renderer in place of the default; the asset library builds it.
    void Geometry(GameObject* go, const Json& g) {
        if (!g.is_object() || (!g.value("primitive", Json()).is_string() && !g.value("model", Json()).is_string())) {
            Warn("'" + go->name + "': geometry needs a primitive or a model name");
            return;
        }
        if (!H().geometry) {
            Warn("'" + go->name + "': no geometry builder is installed");
            return;
        }
        std::string primitive = g.value("primitive", Json()).is_string() ? g["primitive"].get<std::string>() : "";
        std::string model = g.value("model", Json()).is_string() ? g["model"].get<std::string>() : "";
        std::string material;
        if (g.contains("material")) {
            if (g["material"].is_string())
                material = g["material"].get<std::string>();
            else
                Warn("'" + go->name + "': geometry material is not a resource name");
        }
        switch (H().geometry(*go, primitive, model, material)) {
        case SceneFile::GeometryResult::Built:
            break;
        case SceneFile::GeometryResult::NoGeometry:
            Warn("'" + go->name + "': no geometry \"" + (primitive.empty() ? model : primitive) + "\"");
            break;
        case SceneFile::GeometryResult::NoMaterial:
            Warn("'" + go->name + "': no material \"" + material + "\"");
            break;
        }
    }

    // [{"target": "Path/To/Object", "method": "Name"}, ...]
    void Bindings(GameObject* go, Component* component, const std::string& type, const std::string& key,
                  const EventInfo& event, const Json& list) {
        if (!list.is_array()) {
            Warn("'" + go->name + "': " + type + "." + key + " takes a list of bindings");
            return;
        }
        for (const auto& b : list) {
            if (!b.is_object() || !b.value("target", Json()).is_string() || !b.value("method", Json()).is_string()) {
                Warn("'" + go->name + "': a binding of " + type + "." + key + " needs a target path and a method");
                continue;
            }
            pending_.push_back({go, component, type, key, nullptr, &event, b, {}});
        }
    }

    // One reference or binding waiting for Finish. Exactly one of field, event and list is set,
    // and Resolve picks its branch by that. They are plain pointers to type information, which
    // must therefore stay in place until Finish has run.
    struct Pending {
        Ref<GameObject> object;
        Ref<Component> component;
        std::string type, key;
        const FieldInfo* field;
        const EventInfo* event;
        Json value;
        std::string unused;
        const ListInfo* list = nullptr;
    };

    // A path names objects from a root of this file down ("Hall/Door 1");
    // a root name not in the file is looked up in the loaded scenes.
    GameObject* FindPath(const std::string& path) const {
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        GameObject* at = nullptr;
        for (const auto& root : roots_)
            if (root && root->name == head) {
                at = root.get();
                break;
            }
        // Templates skip this search, so a path inside a template can only name objects of its own
        // tree.
        if (!at && !asTemplate_) at = GameObject::Find(head);
        while (at && slash != std::string::npos) {
            size_t next = path.find('/', slash + 1);
            // For "Hall/Door 1/Knob", slash is 4 and next is 11, so the part is 6 characters from
            // index 5, "Door 1". The next round finds no further slash, takes "Knob" up to the end
            // and ends the loop.
            std::string part = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
            Transform* child = nullptr;
            for (Transform* c : at->transform()->children())
                if (c->gameObject()->name == part) {
                    child = c;
                    break;
                }
            at = child ? child->gameObject() : nullptr;
            slash = next;
        }
        return at;
    }

    // {"path": ...} or {"template": ...}; null (logged) when it names nothing.
    engine::Object* Reference(const Json& value, const std::string& where) {
        if (value.is_object() && value.value("path", Json()).is_string()) {
            engine::Object* found = FindPath(value["path"].get<std::string>());
            if (!found) Warn(where + ": no object at \"" + value["path"].get<std::string>() + "\"");
            return found;
        }
        if (value.is_object() && value.value("template", Json()).is_string()) {
            engine::Object* found = H().templates ? H().templates(value["template"].get<std::string>()) : nullptr;
            if (!found) Warn(where + ": no template \"" + value["template"].get<std::string>() + "\"");
            return found;
        }
        Warn(where + " takes {\"path\": ...} or {\"template\": ...}");
        return nullptr;
    }

    // Resolves each element, then sets the list as a whole. Elements that are not found or do not
    // fit are left out with a warning, so the later ones move up.
    void ResolveList(const Pending& p, Component& component, const std::string& where) {
        std::vector<engine::Object*> items;
        for (const auto& element : p.value) {
            engine::Object* found = Reference(element, where);
            if (!found) continue;
            // An element of a component type takes the object's first fitting component.
            engine::Object* chosen = p.list->set(component, {found}) ? found : nullptr;
            if (!chosen)
                if (auto* go = dynamic_cast<GameObject*>(found))
                    for (const auto& c : go->components())
                        if (p.list->set(component, {c.get()})) {
                            chosen = c.get();
                            break;
                        }
            if (chosen)
                items.push_back(chosen);
            else
                Warn(where + ": an element does not fit the list");
        }
        // Has to follow the loop, as it replaces what the trial calls left behind with the full
        // list. An empty array in the file therefore sets an empty list.
        p.list->set(component, items);
    }

    void Resolve(const Pending& p) {
        Component* component = p.component.get();
        // The component may be gone by the time the queue is worked through; its entry is then
        // dropped without a message.
        if (!component) return;
        const std::string where = "'" + (p.object ? p.object->name : std::string("?")) + "': " + p.type + "." + p.key;
        if (p.list) return ResolveList(p, *component, where);
        if (p.event) {
            const std::string target = p.value["target"].get<std::string>();
            GameObject* go = FindPath(target);
            if (!go) {
                Warn(where + ": no object at \"" + target + "\"");
                return;
            }
            p.event->get(*component)->AddBinding(go, p.value["method"].get<std::string>());
            return;
        }
        engine::Object* found = nullptr;
        // An explicit null clears the reference. It is handled before the shape tests, which would
        // otherwise report it as a malformed value.
        if (p.value.is_null()) {
            p.field->set(*component, Value(Ref<engine::Object>()));
            return;
        }
        if (p.value.is_object() && p.value.value("path", Json()).is_string()) {
            found = FindPath(p.value["path"].get<std::string>());
            if (!found) Warn(where + ": no object at \"" + p.value["path"].get<std::string>() + "\"");
        } else if (p.value.is_object() && p.value.value("template", Json()).is_string()) {
            if (H().templates) found = H().templates(p.value["template"].get<std::string>());
            if (!found) Warn(where + ": no template \"" + p.value["template"].get<std::string>() + "\"");
        } else {
            Warn(where + " takes {\"path\": ...} or {\"template\": ...}");
            return;
        }
        if (!found) return;
        // A component field takes the object's first component of a fitting type.
        if (!p.field->set(*component, Value(Ref<engine::Object>(found)))) {
            bool set = false;
            if (auto* go = dynamic_cast<GameObject*>(found))
                for (const auto& c : go->components())
                    if (p.field->set(*component, Value(Ref<engine::Object>(c.get())))) {
                        set = true;
                        break;
                    }
            if (!set) Warn(where + ": the object does not fit the field");
        }
    }

    // An object field named by path: the object itself, else the first of its
    // components the field takes.
    void LinkField(const std::string& objectName, const std::string& type, Component& component, const FieldInfo& field,
                   std::string path) {
        Ref<Component> owner(&component);
        std::string where = "'" + objectName + "': " + type + "." + field.name;
        // The callback keeps this and the address of field, so it has to run while the builder and
        // the type information exist; links_ is a member and Finish resolves it. The component is
        // held by Ref and tested again, as it may be gone by then.
        links_.Link(std::move(path), [owner, &field, where, this](GameObject* target) {
            if (!target || !owner) return;
            if (field.set(*owner, Value(Ref<engine::Object>(target)))) return;
            for (Component* c : target->GetComponents())
                if (field.set(*owner, Value(Ref<engine::Object>(c)))) return;
            Warn(where + " does not take " + target->name);
        });
    }

    // Logs and returns, so the caller decides what to skip.
    void Warn(const std::string& what) { Debug::LogWarning("Scene " + scene_ + ": " + what); }

    std::string scene_;
    bool asTemplate_;
    std::vector<Ref<GameObject>> roots_;
    struct Built {
        Ref<GameObject> object;
        bool active;
    };
    // Filled in post-order by Object and read front to back by Finish.
    std::vector<Built> built_;
    std::vector<Pending> pending_;
    SceneLinks links_;
};

} // namespace

// False means the text was not JSON or had no objects list, and nothing was created. True can
// still come with warnings about single entries, and an empty list also counts as success.
bool SceneFile::Build(std::string_view text, const std::string& sceneName) {
    std::string error;
    std::optional<Json> root = JsonRecord::Parse(text, &error);
    if (!root) {
        Debug::LogError("Scene " + sceneName + " is not a scene description: " + error);
        return false;
    }
    if (!root->is_object() || !root->contains("objects") || !(*root)["objects"].is_array()) {
        Debug::LogError("Scene " + sceneName + " is not a scene description (a JSON object with an objects list)");
        return false;
    }
    // One builder takes all the roots, so a path in one root can name an object in another,
    // whichever comes first in the list.
    Builder builder(sceneName, false);
    for (const auto& object : (*root)["objects"]) builder.Object(object, nullptr, 0);
    builder.Finish();
    return true;
}

GameObject* SceneFile::BuildTemplate(std::string_view text, const std::string& name) {
    std::string error;
    std::optional<Json> root = JsonRecord::Parse(text, &error);
    if (!root) {
        Debug::LogError("Template " + name + " is not a scene description: " + error);
        return nullptr;
    }
    // Points into root, which has to stay alive until Object has read it. It stays null unless the
    // list holds exactly one entry, since a template is returned as a single object.
    const Json* object = nullptr;
    if (root->is_object() && root->contains("objects") && (*root)["objects"].is_array() &&
        (*root)["objects"].size() == 1)
        object = &(*root)["objects"][0];
    if (!object) {
        Debug::LogError("Template " + name + " is not a scene description with one object");
        return nullptr;
    }
    Builder builder(name, true);
    builder.Object(*object, nullptr, 0);
    builder.Finish();
    return builder.firstRoot();
}

void SceneFile::SetTemplateResolver(TemplateResolver resolve) { H().templates = std::move(resolve); }
void SceneFile::SetGeometryBuilder(GeometryBuilder build) { H().geometry = std::move(build); }
void SceneFile::SetAssetResolver(AssetResolver resolve) { H().assets = std::move(resolve); }

void SceneFile::Register(std::string name, std::filesystem::path file) {
    // A copy for the callback, because name itself is moved into the registration call.
    std::string sceneName = name;
    SceneManager::RegisterScene(std::move(name), [file, sceneName](Scene&) {
        // The file is opened inside the callback, so its content is read each time the callback
        // runs and a missing file is reported then, not at registration.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Debug::LogError("Scene " + sceneName + " could not be read from " + file.string());
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        Build(text.str(), sceneName);
    });
}

// Registers the matching files directly in the folder, without entering subfolders, and returns
// how many. The scene name is the file name without the suffix: "Hall.scene.json" has 15
// characters, the suffix 11, which leaves "Hall".
int SceneFile::RegisterFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    int count = 0;
    const std::string suffix = ".scene.json";
    // With the error code passed in, a folder that cannot be opened gives an empty range, so the
    // result is 0 and not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string file = entry.path().filename().string();
        // Using <= also skips a file called just ".scene.json", whose scene name would be empty,
        // and keeps the subtraction that follows from going below zero.
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        Register(file.substr(0, file.size() - suffix.size()), entry.path());
        ++count;
    }
    return count;
}

} // namespace engine
