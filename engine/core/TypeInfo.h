#pragma once
// Names the system reaches at run time: each registered type has a name, a
// base, a factory, fields and methods. Nothing unregistered is reachable.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Component;

struct FieldInfo {
    std::string name;
    ValueKind kind = ValueKind::None;
    std::function<Value(const Object&)> get;
    std::function<bool(Object&, const Value&)> set;
    // An enumeration's names by value (0, 1, …): scene data may give the name or the number.
    std::vector<std::string> enumNames;
};

// A field holding a shared asset (a material, a hand pose…) that scene files
// name by resource; `type` is the asset type the field takes.
struct AssetInfo {
    std::string name;
    const TypeInfo* (*type)() = nullptr;
    // False when the asset is not of the field's type.
    std::function<bool(Object&, std::shared_ptr<Object>)> set;
};

class SceneEvent;

// An event that scene files bind to methods by name.
struct EventInfo {
    std::string name;
    std::function<SceneEvent*(Object&)> get;
};

// A list of object references that scene files set as a whole; false when an element does not fit.
struct ListInfo {
    std::string name;
    std::function<bool(Object&, const std::vector<Object*>&)> set;
};

// A field of texts (method names, keys) that scene files set as a whole from an array of strings.
struct TextListInfo {
    std::string name;
    std::function<void(Object&, std::vector<std::string>)> set;
    std::function<std::vector<std::string>(const Object&)> get;
};

struct MethodInfo {
    std::string name;
    ValueKind argKind = ValueKind::None; // None: takes no argument
    // For an object argument, its registered type (scene object, rigid body,
    // a component type); asked lazily so a type may take itself.
    const TypeInfo* (*argType)() = nullptr;
    bool returnsVoid = true;
    // False when the argument does not fit the parameter.
    std::function<bool(Object&, const Value&)> invoke;
};

class SceneLinks;

// A field whose scene data is a JSON object or array: the type's reader gets
// the JSON text, and queues object references by path on the links.
struct JsonFieldInfo {
    std::string name;
    std::function<bool(Object&, std::string_view json, SceneLinks& links)> read;
};

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base, std::string qualifiedName = {})
        : name_(std::move(name)), qualifiedName_(qualifiedName.empty() ? name_ : std::move(qualifiedName)),
          base_(base) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& name() const { return name_; }
    // Namespaces joined by dots: "Kardel.Humanoid.ArmSensor".
    const std::string& qualifiedName() const { return qualifiedName_; }
    const TypeInfo* base() const { return base_; }
    bool IsA(const TypeInfo& other) const;
    bool IsA(std::string_view typeName) const;

    // Empty for abstract types.
    std::function<std::unique_ptr<Component>()> create;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const std::vector<EventInfo>& events() const { return events_; }
    const std::vector<ListInfo>& lists() const { return lists_; }
    const std::vector<TextListInfo>& textLists() const { return textLists_; }
    const std::vector<AssetInfo>& assets() const { return assets_; }
    const JsonFieldInfo* FindJsonField(std::string_view name) const;
    const AssetInfo* FindAsset(std::string_view name) const;
    // Searched from this type up through its bases.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const EventInfo* FindEvent(std::string_view name) const;
    const ListInfo* FindList(std::string_view name) const;
    const TextListInfo* FindTextList(std::string_view name) const;
    // The overload with exactly that argument kind (and, for an object
    // argument, exactly that registered type; null accepts any object type).
    const MethodInfo* FindMethod(std::string_view name, ValueKind argKind, const TypeInfo* argType = nullptr) const;
    // The overload that fits the argument, else the first of that name.
    const MethodInfo* FindMethodFor(std::string_view name, const Value& arg) const;
    // Components that must stay on the object while one of this type is there.
    const std::vector<const TypeInfo*>& required() const { return required_; }

    template <class T, class F>
    TypeInfo& Field(std::string name, F T::*member) {
        using Traits = ValueTraits<F>;
        fields_.push_back({std::move(name), Traits::kind,
                           [member](const Object& o) { return Traits::To(static_cast<const T&>(o).*member); },
                           [member](Object& o, const Value& v) {
                               auto value = Traits::From(v);
                               if (!value) return false;
                               static_cast<T&>(o).*member = *value;
                               return true;
                           },
                           {}});
        return *this;
    }

    // An enum field with its names in value order.
    template <class T, class E>
    requires std::is_enum_v<E> TypeInfo& EnumField(std::string name, E T::*member, std::vector<std::string> names) {
        Field(std::move(name), member);
        fields_.back().enumNames = std::move(names);
        return *this;
    }

    template <class T, class A>
    TypeInfo& Asset(std::string name, std::shared_ptr<A> T::*member) {
        assets_.push_back({std::move(name), [] { return static_cast<const TypeInfo*>(&A::StaticType()); },
                           [member](Object& o, std::shared_ptr<Object> asset) {
                               auto typed = std::dynamic_pointer_cast<A>(asset);
                               if (asset && !typed) return false;
                               static_cast<T&>(o).*member = std::move(typed);
                               return true;
                           }});
        return *this;
    }

    template <class T, class G, class S>
    TypeInfo& Property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        using Traits = ValueTraits<std::remove_cvref_t<G>>;
        using SetTraits = ValueTraits<std::remove_cvref_t<S>>;
        fields_.push_back({std::move(name), Traits::kind,
                           [getter](const Object& o) { return Traits::To((static_cast<const T&>(o).*getter)()); },
                           [setter](Object& o, const Value& v) {
                               auto value = SetTraits::From(v);
                               if (!value) return false;
                               (static_cast<T&>(o).*setter)(*value);
                               return true;
                           },
                           {}});
        return *this;
    }

    template <class T, class R>
    TypeInfo& Method(std::string name, R (T::*fn)()) {
        methods_.push_back(
            {std::move(name), ValueKind::None, nullptr, std::is_void_v<R>, [fn](Object& o, const Value&) {
                 (static_cast<T&>(o).*fn)();
                 return true;
             }});
        return *this;
    }

    template <class T, class R, class A>
    TypeInfo& Method(std::string name, R (T::*fn)(A)) {
        using Traits = ValueTraits<std::remove_cvref_t<A>>;
        methods_.push_back(
            {std::move(name), Traits::kind, ArgTypeOf<A>(), std::is_void_v<R>, [fn](Object& o, const Value& v) {
                 auto arg = Traits::From(v);
                 if (!arg) return false;
                 (static_cast<T&>(o).*fn)(*arg);
                 return true;
             }});
        return *this;
    }

    template <class T, class R>
    TypeInfo& Method(std::string name, R (T::*fn)() const) {
        methods_.push_back(
            {std::move(name), ValueKind::None, nullptr, std::is_void_v<R>, [fn](Object& o, const Value&) {
                 (static_cast<const T&>(o).*fn)();
                 return true;
             }});
        return *this;
    }

    template <class T, class R, class A>
    TypeInfo& Method(std::string name, R (T::*fn)(A) const) {
        using Traits = ValueTraits<std::remove_cvref_t<A>>;
        methods_.push_back(
            {std::move(name), Traits::kind, ArgTypeOf<A>(), std::is_void_v<R>, [fn](Object& o, const Value& v) {
                 auto arg = Traits::From(v);
                 if (!arg) return false;
                 (static_cast<const T&>(o).*fn)(*arg);
                 return true;
             }});
        return *this;
    }

    // reader(json, links): false when the text does not fit (logged by the reader).
    template <class T>
    TypeInfo& JsonField(std::string name, bool (T::*reader)(std::string_view, SceneLinks&)) {
        jsonFields_.push_back({std::move(name), [reader](Object& o, std::string_view json, SceneLinks& links) {
                                   return (static_cast<T&>(o).*reader)(json, links);
                               }});
        return *this;
    }

    template <class T>
    TypeInfo& Event(std::string name, SceneEvent T::*member) {
        events_.push_back({std::move(name), [member](Object& o) { return &(static_cast<T&>(o).*member); }});
        return *this;
    }

    // A field of Ref<E> elements (E an object or component type).
    template <class T, class E>
    TypeInfo& List(std::string name, std::vector<Ref<E>> T::*member) {
        lists_.push_back({std::move(name), [member](Object& o, const std::vector<Object*>& items) {
                              std::vector<Ref<E>> out;
                              for (Object* item : items) {
                                  E* e = dynamic_cast<E*>(item);
                                  if (!e) return false;
                                  out.push_back(Ref<E>(e));
                              }
                              static_cast<T&>(o).*member = std::move(out);
                              return true;
                          }});
        return *this;
    }

    template <class T>
    TypeInfo& TextList(std::string name, std::vector<std::string> T::*member) {
        textLists_.push_back(
            {std::move(name),
             [member](Object& o, std::vector<std::string> texts) { static_cast<T&>(o).*member = std::move(texts); },
             [member](const Object& o) { return static_cast<const T&>(o).*member; }});
        return *this;
    }

    template <class T>
    TypeInfo& Requires() {
        required_.push_back(&T::StaticType());
        return *this;
    }

private:
    using ArgTypeFn = const TypeInfo* (*)();
    template <class A>
    static constexpr ArgTypeFn ArgTypeOf() {
        using P = std::remove_cvref_t<A>;
        if constexpr (std::is_pointer_v<P>) {
            using T = std::remove_cv_t<std::remove_pointer_t<P>>;
            if constexpr (requires { T::StaticType(); })
                return [] { return static_cast<const TypeInfo*>(&T::StaticType()); };
        } else if constexpr (requires { typename P::element_type; }) {
            using T = typename P::element_type;
            if constexpr (requires { T::StaticType(); })
                return [] { return static_cast<const TypeInfo*>(&T::StaticType()); };
        }
        return nullptr;
    }

    std::string name_;
    std::string qualifiedName_;
    const TypeInfo* base_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<EventInfo> events_;
    std::vector<ListInfo> lists_;
    std::vector<TextListInfo> textLists_;
    std::vector<JsonFieldInfo> jsonFields_;
    std::vector<AssetInfo> assets_;
    std::vector<const TypeInfo*> required_;
};

} // namespace engine
