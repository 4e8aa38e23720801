#pragma once
// Names the system reaches at run time: each registered type has a name, a
// base, a factory, fields and methods. Nothing unregistered is reachable.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Component;

struct FieldInfo {
    std::string name;
    ValueKind kind = ValueKind::None;
    std::function<Value(const Object&)> get;
    std::function<bool(Object&, const Value&)> set;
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

struct MethodInfo {
    std::string name;
    ValueKind argKind = ValueKind::None; // None: takes no argument
    // False when the argument does not fit the parameter.
    std::function<bool(Object&, const Value&)> invoke;
};

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    bool IsA(const TypeInfo& other) const;
    bool IsA(std::string_view typeName) const;

    // Empty for abstract types.
    std::function<std::unique_ptr<Component>()> create;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const std::vector<EventInfo>& events() const { return events_; }
    const std::vector<ListInfo>& lists() const { return lists_; }
    // Searched from this type up through its bases.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const EventInfo* FindEvent(std::string_view name) const;
    const ListInfo* FindList(std::string_view name) const;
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
                           }});
        return *this;
    }

    template <class T, class R>
    TypeInfo& Method(std::string name, R (T::*fn)()) {
        methods_.push_back({std::move(name), ValueKind::None, [fn](Object& o, const Value&) {
                                (static_cast<T&>(o).*fn)();
                                return true;
                            }});
        return *this;
    }

    template <class T, class R, class A>
    TypeInfo& Method(std::string name, R (T::*fn)(A)) {
        using Traits = ValueTraits<std::remove_cvref_t<A>>;
        methods_.push_back({std::move(name), Traits::kind, [fn](Object& o, const Value& v) {
                                auto arg = Traits::From(v);
                                if (!arg) return false;
                                (static_cast<T&>(o).*fn)(*arg);
                                return true;
                            }});
        return *this;
    }

    template <class T, class R>
    TypeInfo& Method(std::string name, R (T::*fn)() const) {
        methods_.push_back({std::move(name), ValueKind::None, [fn](Object& o, const Value&) {
                                (static_cast<const T&>(o).*fn)();
                                return true;
                            }});
        return *this;
    }

    template <class T, class R, class A>
    TypeInfo& Method(std::string name, R (T::*fn)(A) const) {
        using Traits = ValueTraits<std::remove_cvref_t<A>>;
        methods_.push_back({std::move(name), Traits::kind, [fn](Object& o, const Value& v) {
                                auto arg = Traits::From(v);
                                if (!arg) return false;
                                (static_cast<const T&>(o).*fn)(*arg);
                                return true;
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
    TypeInfo& Requires() {
        required_.push_back(&T::StaticType());
        return *this;
    }

private:
    std::string name_;
    const TypeInfo* base_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<EventInfo> events_;
    std::vector<ListInfo> lists_;
    std::vector<const TypeInfo*> required_;
};

} // namespace engine
