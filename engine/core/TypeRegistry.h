/*
 * Turns a class declaration into an entry of the type registry. VQ_DEFINE_TYPE gives the class a
 * StaticType, whose first call runs Define: that registers the base, derives the names, installs
 * the create and clone functions the class can support, and lets Register add members. The macro
 * also forces this call during static initialisation, so a type can be found by name even if no
 * code mentions it.
 */
#pragma once
// One place that knows every type reachable by name. A class declares itself
// with VQ_TYPE(Class, Base) in its body and VQ_DEFINE_TYPE(Class) in its source;
// an optional `static void Register(engine::TypeInfo&)` lists its fields and
// methods next to the declaration.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // By short name ("ArmSensor") or dotted qualified name
    // ("Kardel.Humanoid.ArmSensor"); a short name two types share finds neither.
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

    template <class T>
    TypeInfo& Define(std::string_view qualifiedName);

private:
    TypeInfo& Add(std::unique_ptr<TypeInfo> type);
    static std::string ShortName(std::string_view qualifiedName);
    // "a::b::C" as "a.b.C".
    static std::string Dotted(std::string_view qualifiedName);

    // Owns the types in order of registration; the maps below only point to them.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // std::less<> lets Find search with a string_view without building a std::string.
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::string, TypeInfo*, std::less<>> byQualifiedName_;
    std::map<std::string, std::string, std::less<>> sharedShortNames_; // short name -> first owner
};

namespace detail {
// The compiler's spelling of T with its namespaces, "a::b::C".
template <class T>
constexpr std::string_view QualifiedTypeName() {
    // GCC and Clang put the template argument into this text, as in "[with T = a::b::C; ...]" or
    // "[T = a::b::C]". The name is cut out from after "T = " up to the first ";" or "]".
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("T = ");
    // An empty result makes Define fall back on the name it was given.
    if (start == std::string_view::npos) return {};
    start += 4;
    auto end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}
using CloneFn = std::unique_ptr<Component> (*)(const Component&);
void SetClone(TypeInfo& type, CloneFn fn);
} // namespace detail

template <class T>
TypeInfo& TypeRegistry::Define(std::string_view qualifiedName) {
    const TypeInfo* base = nullptr;
    // Asking the base for its StaticType registers it first, whichever source file is initialised
    // first. Object is the root and has no base to ask.
    if constexpr (!std::is_same_v<T, Object>) base = &T::Super::StaticType();
    std::string_view full = detail::QualifiedTypeName<T>();
    if (full.empty()) full = qualifiedName;
    TypeInfo& type = Add(std::make_unique<TypeInfo>(ShortName(qualifiedName), base, Dotted(full)));
    // Only concrete components can be made or copied; an abstract type is still registered so that
    // IsA and Find know it.
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
        if constexpr (std::is_default_constructible_v<T>)
            type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (std::is_copy_constructible_v<T>)
            detail::SetClone(type, [](const Component& c) {
                // The cast holds because CloneComponent picks this function by the exact type of
                // its argument.
                return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
            });
    }
    if constexpr (requires(TypeInfo & t) { T::Register(t); }) {
        bool own = true;
        // T::Register also names a Register inherited from the base. Equal addresses mean T has
        // none of its own, and running it again would list the base's members a second time on T,
        // although lookups reach them through the base anyway.
        if constexpr (!std::is_same_v<T, Object>)
            if constexpr (requires(TypeInfo & t) { T::Super::Register(t); }) own = &T::Register != &T::Super::Register;
        if (own) T::Register(type);
    }
    return type;
}

} // namespace engine

// Leaves the class body in public access, so private members after it need their own label.
#define VQ_TYPE(Class, Base)                                                                                           \
public:                                                                                                                \
    using Super = Base;                                                                                                \
    static ::engine::TypeInfo& StaticType();                                                                           \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }

// The extra level makes the preprocessor expand __LINE__ before pasting; pasted directly, the name
// would contain the word __LINE__ itself.
#define VQ_CONCAT_INNER(a, b) a##b
#define VQ_CONCAT(a, b) VQ_CONCAT_INNER(a, b)

// The static reference makes Define run once per class. The constant after it calls StaticType at
// start-up, and its line number in the name lets one source file define several types.
#define VQ_DEFINE_TYPE(Class)                                                                                          \
    ::engine::TypeInfo& Class::StaticType() {                                                                          \
        static ::engine::TypeInfo& type = ::engine::TypeRegistry::Instance().Define<Class>(#Class);                    \
        return type;                                                                                                   \
    }                                                                                                                  \
    namespace {                                                                                                        \
    [[maybe_unused]] const bool VQ_CONCAT(vqTypeRegistered, __LINE__) = (Class::StaticType(), true);                   \
    }
