#include "engine/io/SceneFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/JsonRecord.h"

namespace engine {

namespace {

std::optional<float> Number(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    return j.get<float>();
}

std::optional<Vector3> Vec3(const Json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    auto x = Number(j[0]), y = Number(j[1]), z = Number(j[2]);
    if (!x || !y || !z) return std::nullopt;
    return Vector3(*x, *y, *z);
}

// The JSON value as the field's kind, or none when it does not fit.
std::optional<Value> ToValue(const Json& j, ValueKind kind) {
    switch (kind) {
    case ValueKind::Bool:
        if (j.is_boolean()) return Value(j.get<bool>());
        break;
    case ValueKind::Int:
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

class Builder {
public:
    explicit Builder(std::string scene) : scene_(std::move(scene)) {}

    void Object(const Json& j, Transform* parent, int depth) {
        if (depth > 64) {
            Warn("objects nest deeper than 64 levels; the rest is left out");
            return;
        }
        if (!j.is_object()) {
            Warn("an object entry is not a JSON object");
            return;
        }
        std::string name = j.value("name", std::string(GameObject::kDefaultName));
        GameObject* go = GameObject::Create(name);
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
        Pose(j, "position", name, [&](const Vector3& v) { go->transform()->SetLocalPosition(v); });
        Pose(j, "rotation", name, [&](const Vector3& v) { go->transform()->SetLocalEulerAngles(v); });
        Pose(j, "scale", name, [&](const Vector3& v) { go->transform()->SetLocalScale(v); });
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
        go->SetActive(active);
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

    void AddComponent(GameObject* go, const Json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Warn("'" + go->name + "': a component entry has no type name");
            return;
        }
        const std::string type = c["type"].get<std::string>();
        Component* component = type == "Transform" ? go->transform() : go->AddComponent(type);
        if (!component) return; // AddComponent logged it
        if (!c.contains("fields")) return;
        if (!c["fields"].is_object()) {
            Warn("'" + go->name + "': fields of " + type + " are not a JSON object");
            return;
        }
        const TypeInfo& info = component->GetType();
        for (const auto& [key, value] : c["fields"].items()) {
            const FieldInfo* field = info.FindField(key);
            if (!field) {
                Warn("'" + go->name + "': " + type + " has no field '" + key + "'");
                continue;
            }
            auto v = ToValue(value, field->kind);
            if (!v || !field->set(*component, *v))
                Warn("'" + go->name + "': " + type + "." + key + " takes " + KindName(field->kind));
        }
    }

    void Warn(const std::string& what) { Debug::LogWarning("Scene " + scene_ + ": " + what); }

    std::string scene_;
};

} // namespace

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
    Builder builder(sceneName);
    for (const auto& object : (*root)["objects"]) builder.Object(object, nullptr, 0);
    return true;
}

void SceneFile::Register(std::string name, std::filesystem::path file) {
    std::string sceneName = name;
    SceneManager::RegisterScene(std::move(name), [file, sceneName](Scene&) {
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

int SceneFile::RegisterFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    int count = 0;
    const std::string suffix = ".scene.json";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string file = entry.path().filename().string();
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        Register(file.substr(0, file.size() - suffix.size()), entry.path());
        ++count;
    }
    return count;
}

} // namespace engine
