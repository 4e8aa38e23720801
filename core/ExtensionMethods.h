#pragma once
// Operations that read as members of the engine's types: per-axis vector
// arithmetic, feet and metres, the world box of a hierarchy, crane lookups,
// character-reference decoding and interface searches.
#include <functional>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/SerializableVector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

enum class ZoomDirection { Out = 1, In = -1 };

namespace engine {
class Camera;
class EventSystem;
class RectTransform;
class Text;
} // namespace engine

struct ExtensionMethods {
    using ComputeConditionDelegate = std::function<bool(engine::GameObject*)>;

    // ---- JSON forms (no axis changed) ----
    static SerializableQuaternion ToSerializable(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    static SerializableVector2 ToSerializable(const engine::Vector2& v) { return {v.x, v.y}; }
    static SerializableVector3 ToSerializable(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

    // ---- vectors (per component) ----
    static engine::Vector3 DivideValuesBy(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector3 DivideValuesBy(const engine::Vector3& a, float x, float y, float z);
    static engine::Vector3 MultiplyValuesBy(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector3 MultiplyValuesBy(const engine::Vector3& a, float x, float y, float z);
    // The largest absolute component.
    static float HighestValue(const engine::Vector3& v);
    static engine::Vector3 ToMeters(const engine::Vector3& feet);
    static engine::Vector3 ToFeet(const engine::Vector3& meters);
    static engine::Vector3 RotateAround(const engine::Vector3& point, const engine::Vector3& pivot,
                                        const engine::Quaternion& rotation);

    // ---- boxes ----
    // The world box of the object's hierarchy grown from its world position
    // (plus the offset); children tagged "Remove From Bounds" or failing a
    // condition are left out with their subtrees.
    static engine::Bounds ComputeBounds(engine::GameObject* object,
                                        const std::vector<ComputeConditionDelegate>& conditions = {});
    static engine::Bounds ComputeBounds(engine::GameObject* object, const engine::Vector3& startOffset,
                                        const std::vector<ComputeConditionDelegate>& conditions = {});
    // Left/Right: x min/max; Bottom/Top: y min/max; Front/Back: z min/max.
    static engine::Vector3 BottomFrontLeft(const engine::Bounds& b);
    static engine::Vector3 BottomFrontRight(const engine::Bounds& b);
    static engine::Vector3 BottomBackLeft(const engine::Bounds& b);
    static engine::Vector3 BottomBackRight(const engine::Bounds& b);
    static engine::Vector3 TopFrontLeft(const engine::Bounds& b);
    static engine::Vector3 TopFrontRight(const engine::Bounds& b);
    static engine::Vector3 TopBackLeft(const engine::Bounds& b);
    static engine::Vector3 TopBackRight(const engine::Bounds& b);
    static engine::Vector3 MiddleLeft(const engine::Bounds& b);
    static engine::Vector3 MiddleRight(const engine::Bounds& b);
    // For a crane root: the world position of its first active level 0 or 1; zero otherwise.
    static engine::Vector3 GetBoundsOffsetForObject(engine::GameObject* object);

    // ---- cranes ----
    static bool IsPartOfCrane(engine::GameObject* object);
    static bool IsPartOfRiggingOrLoad(engine::GameObject* object);

    // ---- text ----
    // Decimal character references become UTF-8 (valid code points only; any
    // other sequence stays as it is); "&apos;" becomes a double quote, the
    // page's escape for quotes inside command texts.
    static std::string DecodeHtmlChars(std::string_view text);
    // A whole length when within 0.1 of one, else one decimal.
    static std::string FormatLength(float length);

    // ---- scene objects ----
    static engine::GameObject* GetChildByName(engine::GameObject* object, std::string_view name);
    template <class I>
    static std::vector<I*> GetInterfaces(const engine::GameObject* object);
    template <class I>
    static I* GetInterface(const engine::GameObject* object);
    static void ChangeLayersRecursively(engine::Transform* transform, int layer);
    // Destroys every child, last first.
    static void ClearAllChildren(engine::Transform* transform);
    template <class T>
    static void AddComponentToAll(engine::GameObject* object);
    // The T of each direct child in child order; null for a child without one.
    template <class T>
    static std::vector<T*> GetFirstLevelChildren(const engine::GameObject* object);

    // ---- lists ----
    // Removes and returns the last item; none for an empty list.
    template <class T>
    static std::optional<T> Pop(std::vector<T>& list);
    template <class T, class KeyFn>
    static std::vector<T>& MergeDistinct(std::vector<T>& first, const std::vector<T>& second, KeyFn key,
                                         const std::function<void(T&, const T&)>& merge = {});
    static void Call(const std::function<void()>& action) {
        if (action) action();
    }
    // Frame time x speed x direction added to value, clamped.
    static float UpdateZoom(float value, float minimum, float maximum, float speed, ZoomDirection direction);
    static void SetZoom(engine::Transform* transform, float minimum, float maximum, float speed,
                        ZoomDirection direction);
    // The same step on the camera's field of view (degrees).
    static void SetZoom(engine::Camera* camera, float minimum, float maximum, float speed, ZoomDirection direction);
    // The items of a set (or any range) as an array, in the range's order.
    template <class Range>
    static auto ToArray(const Range& items) {
        return std::vector<std::ranges::range_value_t<Range>>(std::ranges::begin(items), std::ranges::end(items));
    }

    // ---- interface toolkit ----
    static void SetSelected(engine::EventSystem* eventSystem, engine::GameObject* object);
    static void SetSelected(engine::EventSystem* eventSystem, engine::Component* component);
    // Position, size, anchored position, offsets, anchors and local scale.
    static void CopyRectTransform(engine::RectTransform* target, const engine::RectTransform* source);
    static void SetAnchoredPositionZ(engine::RectTransform* rect, float z);
    // The summed advance widths of the word's characters in the label's font at its size.
    static float GetSizeOfWord(const engine::Text* label, std::string_view word);
};

template <class I>
std::vector<I*> ExtensionMethods::GetInterfaces(const engine::GameObject* object) {
    static_assert(std::is_polymorphic_v<I> && !std::is_base_of_v<engine::Component, I>,
                  "Specified type is not an interface!");
    std::vector<I*> out;
    if (!object) return out;
    for (const auto& c : object->components())
        if (dynamic_cast<engine::Behaviour*>(c.get()))
            if (auto* i = dynamic_cast<I*>(c.get())) out.push_back(i);
    return out;
}

template <class I>
I* ExtensionMethods::GetInterface(const engine::GameObject* object) {
    auto all = GetInterfaces<I>(object);
    return all.empty() ? nullptr : all.front();
}

template <class T>
void ExtensionMethods::AddComponentToAll(engine::GameObject* object) {
    if (!object) return;
    object->AddComponent<T>();
    std::vector<engine::Transform*> children = object->transform()->children();
    for (engine::Transform* child : children) AddComponentToAll<T>(child->gameObject());
}

template <class T>
std::vector<T*> ExtensionMethods::GetFirstLevelChildren(const engine::GameObject* object) {
    std::vector<T*> out;
    if (!object) return out;
    for (engine::Transform* child : object->transform()->children())
        out.push_back(child->gameObject()->GetComponent<T>());
    return out;
}

template <class T>
std::optional<T> ExtensionMethods::Pop(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    T last = std::move(list.back());
    list.pop_back();
    return last;
}

template <class T, class KeyFn>
std::vector<T>& ExtensionMethods::MergeDistinct(std::vector<T>& first, const std::vector<T>& second, KeyFn key,
                                                const std::function<void(T&, const T&)>& merge) {
    for (const T& item : second) {
        T* match = nullptr;
        for (T& existing : first)
            if (key(existing) == key(item)) {
                match = &existing;
                break;
            }
        if (!match)
            first.push_back(item);
        else if (merge)
            merge(*match, item);
    }
    return first;
}
