/*
 * Keeps the table of reflected types and answers lookups on it by name, by inheritance and by
 * member. Types enter through Add, which files each one under its short name and its dotted
 * qualified name; Find then serves both spellings. A TypeInfo links to its base through base_, and
 * the IsA and Find... methods walk that chain from the derived type upwards. Clone functions sit
 * in a separate map keyed by TypeInfo address, filled through SetClone and read by CloneComponent.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {
// Built on first use, because types register while static objects of other source files are still
// being initialised and a plain global map might not exist yet.
std::map<const TypeInfo*, detail::CloneFn>& Clones() {
    static std::map<const TypeInfo*, detail::CloneFn> clones;
    return clones;
}
} // namespace

void detail::SetClone(TypeInfo& type, CloneFn fn) { Clones()[&type] = fn; }

// Looks up the exact dynamic type. A type with no clone function of its own gives null; its base's
// function is not tried, as that would copy only the base part.
std::unique_ptr<Component> CloneComponent(const Component& original) {
    auto it = Clones().find(&original.GetType());
    if (it == Clones().end()) return nullptr;
    return it->second(original);
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// Keeps what follows the last "::": "a::b::C" gives "C", and a name without "::" comes back whole.
std::string TypeRegistry::ShortName(std::string_view qualifiedName) {
    auto pos = qualifiedName.rfind("::");
    if (pos != std::string_view::npos) qualifiedName.remove_prefix(pos + 2);
    return std::string(qualifiedName);
}

std::string TypeRegistry::Dotted(std::string_view qualifiedName) {
    std::string out;
    for (size_t i = 0; i < qualifiedName.size(); ++i) {
        // Near the end compare sees fewer than two characters and cannot match, so the last
        // position needs no special case. The extra ++i skips the second colon.
        if (qualifiedName.compare(i, 2, "::") == 0) {
            out += '.';
            ++i;
        } else {
            out += qualifiedName[i];
        }
    }
    return out;
}

// Takes ownership and files the type under both names. With three types called C, the first gets
// the short name, the second takes it away from both, and the third is caught by
// sharedShortNames_.
TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    TypeInfo& ref = *type;
    // emplace leaves an existing entry alone, so on a duplicate the qualified name goes on finding
    // the first type.
    if (!byQualifiedName_.emplace(ref.qualifiedName(), &ref).second)
        Debug::LogWarning("Type name registered twice: " + ref.qualifiedName());
    // A short name two types share would find one of them by chance: neither keeps it.
    if (auto shared = sharedShortNames_.find(ref.name()); shared != sharedShortNames_.end()) {
        Debug::LogError("Type name " + ref.name() + " is shared by " + shared->second + " and " + ref.qualifiedName() +
                        "; use the qualified name");
    } else if (auto [it, inserted] = byName_.emplace(ref.name(), &ref); !inserted) {
        Debug::LogError("Type name " + ref.name() + " is shared by " + it->second->qualifiedName() + " and " +
                        ref.qualifiedName() + "; use the qualified name");
        // Remembered because the name is erased from byName_ next; without this a third type would
        // find the name free and claim it.
        sharedShortNames_.emplace(ref.name(), it->second->qualifiedName());
        byName_.erase(it);
    }
    // Moving the pointer does not move the TypeInfo, so ref and the pointers in both maps stay
    // valid.
    types_.push_back(std::move(type));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    auto it = byQualifiedName_.find(name);
    return it == byQualifiedName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

// Types are compared by address, and a type counts as its own kind.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    // The short name counts only while it names one type.
    const TypeInfo* named = TypeRegistry::Instance().Find(typeName);
    // named may be null, which matches nothing because t is never null inside the loop; the
    // comparison with the qualified name still applies then.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == named || t->qualifiedName_ == typeName) return true;
    return false;
}

// The most derived type is searched first, so its field hides one of the same name in a base. The
// other member lookups below follow the same order.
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

const TextListInfo* TypeInfo::FindTextList(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& l : t->textLists_)
            if (l.name == name) return &l;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, ValueKind argKind, const TypeInfo* argType) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_) {
            if (m.name != name || m.argKind != argKind) continue;
            // The argument type narrows the choice only for Object arguments and only when the
            // caller gives one. It must be the very same type: a method taking a base of argType
            // is passed over.
            if (argKind == ValueKind::Object && argType && (!m.argType || m.argType() != argType)) continue;
            return &m;
        }
    return nullptr;
}

// Prefers an overload whose kind equals the argument's, then settles for the first method of that
// name. An Int argument can thus still reach a method that is declared with Float.
const MethodInfo* TypeInfo::FindMethodFor(std::string_view name, const Value& arg) const {
    if (const MethodInfo* exact = FindMethod(name, KindOf(arg))) return exact;
    return FindMethod(name);
}

const JsonFieldInfo* TypeInfo::FindJsonField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->jsonFields_)
            if (f.name == name) return &f;
    return nullptr;
}

const AssetInfo* TypeInfo::FindAsset(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& a : t->assets_)
            if (a.name == name) return &a;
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
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "?";
}

} // namespace engine
