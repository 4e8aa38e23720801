#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {
std::map<const TypeInfo*, detail::CloneFn>& Clones() {
    static std::map<const TypeInfo*, detail::CloneFn> clones;
    return clones;
}
} // namespace

void detail::SetClone(TypeInfo& type, CloneFn fn) { Clones()[&type] = fn; }

std::unique_ptr<Component> CloneComponent(const Component& original) {
    auto it = Clones().find(&original.GetType());
    if (it == Clones().end()) return nullptr;
    return it->second(original);
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

std::string TypeRegistry::ShortName(std::string_view qualifiedName) {
    auto pos = qualifiedName.rfind("::");
    if (pos != std::string_view::npos) qualifiedName.remove_prefix(pos + 2);
    return std::string(qualifiedName);
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    TypeInfo& ref = *type;
    auto [it, inserted] = byName_.emplace(ref.name(), &ref);
    if (!inserted) Debug::LogWarning("Type name registered twice: " + ref.name());
    types_.push_back(std::move(type));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->name_ == typeName) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

const EventInfo* TypeInfo::FindEvent(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& e : t->events_)
            if (e.name == name) return &e;
    return nullptr;
}

const ListInfo* TypeInfo::FindList(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& l : t->lists_)
            if (l.name == name) return &l;
    return nullptr;
}

const char* KindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::None:
        return "none";
    case ValueKind::Bool:
        return "bool";
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::String:
        return "string";
    case ValueKind::Vector2:
        return "Vector2";
    case ValueKind::Vector3:
        return "Vector3";
    case ValueKind::Quaternion:
        return "Quaternion";
    case ValueKind::Color:
        return "Color";
    case ValueKind::Object:
        return "Object";
    }
    return "?";
}

} // namespace engine
