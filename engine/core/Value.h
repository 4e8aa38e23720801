/*
 * Defines the one variant in which reflected fields and arguments travel, and the conversions
 * between it and C++ types. ValueTraits<T>::To packs a value, and From unpacks it or returns
 * nullopt when the stored kind does not fit. The kind constant tells which ValueKind a type
 * travels as, so that callers can match a method before they convert. ValueKind and the variant's
 * alternatives share one order, which KindOf relies on.
 */
#pragma once
// A value passed by name: message arguments, bound-event arguments, fields read
// and written through the type registry.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Must list the kinds in the same order as the alternatives of Value. A float is alternative 3 and
// Float is 3; a kind inserted in only one of the two would shift the meaning of those after it.
enum class ValueKind { None, Bool, Int, Float, String, Vector2, Vector3, Quaternion, Color, Object };

using Value =
    std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Quaternion, Color, Ref<Object>>;

inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* KindName(ValueKind kind);

// How a C++ type maps onto a Value. Enums travel as ints; object pointers and
// handles as Ref<Object> checked by dynamic_cast on the way back.
template <class T, class = void>
struct ValueTraits;

// For types that are stored as they are: From accepts that very alternative and converts nothing.
#define VQ_VALUE_TRAITS(Type, Kind)                                                                                    \
    template <>                                                                                                        \
    struct ValueTraits<Type> {                                                                                         \
        static constexpr ValueKind kind = ValueKind::Kind;                                                             \
        static Value To(const Type& v) { return Value(v); }                                                            \
        static std::optional<Type> From(const Value& v) {                                                              \
            if (auto p = std::get_if<Type>(&v)) return *p;                                                             \
            return std::nullopt;                                                                                       \
        }                                                                                                              \
    };
VQ_VALUE_TRAITS(bool, Bool)
VQ_VALUE_TRAITS(std::string, String)
VQ_VALUE_TRAITS(Vector2, Vector2)
VQ_VALUE_TRAITS(Vector3, Vector3)
VQ_VALUE_TRAITS(Quaternion, Quaternion)
VQ_VALUE_TRAITS(Color, Color)
#undef VQ_VALUE_TRAITS

template <>
struct ValueTraits<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static Value To(int v) { return Value(v); }
    // A Float is refused, not truncated, and so is a Bool.
    static std::optional<int> From(const Value& v) {
        if (auto p = std::get_if<int>(&v)) return *p;
        return std::nullopt;
    }
};

template <>
struct ValueTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static Value To(float v) { return Value(v); }
    static std::optional<float> From(const Value& v) {
        if (auto p = std::get_if<float>(&v)) return *p;
        // An int widens, so 3 arrives as 3.0f. The reverse is refused by ValueTraits<int>.
        if (auto p = std::get_if<int>(&v)) return static_cast<float>(*p);
        return std::nullopt;
    }
};

// From returns an owning string, since a view into v would dangle once that value is gone. There
// is no To for a view.
template <>
struct ValueTraits<std::string_view> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::optional<std::string> From(const Value& v) { return ValueTraits<std::string>::From(v); }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ValueKind kind = ValueKind::Int;
    static Value To(E v) { return Value(static_cast<int>(v)); }
    static std::optional<E> From(const Value& v) {
        // The number is not checked against the enumerators: an int that names none still
        // converts.
        if (auto p = std::get_if<int>(&v)) return static_cast<E>(*p);
        return std::nullopt;
    }
};

// From has three outcomes: a pointer when the object is a T, an engaged optional holding null when
// the reference is empty, and nullopt when the value is no object or one of another type. Callers
// must test the optional before the pointer.
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static Value To(T* v) { return Value(Ref<Object>(v)); }
    static std::optional<T*> From(const Value& v) {
        if (auto p = std::get_if<Ref<Object>>(&v)) {
            Object* o = p->get();
            // The cast is needed to give an optional that holds a null pointer; a null reference
            // is a valid argument, not a mismatch.
            if (!o) return static_cast<T*>(nullptr);
            if (auto t = dynamic_cast<T*>(o)) return t;
        }
        return std::nullopt;
    }
};

template <class T>
struct ValueTraits<Ref<T>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static Value To(const Ref<T>& v) { return Value(Ref<Object>(v)); }
    // Follows the rules of the T* traits, so an empty reference comes back as an empty Ref and a
    // wrong type as nullopt.
    static std::optional<Ref<T>> From(const Value& v) {
        auto p = ValueTraits<T*>::From(v);
        if (!p) return std::nullopt;
        return Ref<T>(*p);
    }
};

} // namespace engine
