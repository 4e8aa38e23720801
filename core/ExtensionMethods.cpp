/*
 * Helpers for vectors, object bounds, crane lookups, text and zoom. They keep no state, so results
 * depend on the arguments, the scene and, for zoom, the frame time. The bounds code walks an
 * object tree from the bottom up and merges child boxes by their horizontal footprint. The crane
 * lookups find their objects by the marker interfaces on components. Most functions that take an
 * object or transform pointer accept null and then do nothing or return a neutral value.
 */
#include "core/ExtensionMethods.h"

#include <algorithm>
#include <cmath>

#include "core/CraneMarkers.h"
#include "core/RendererBounds.h"
#include "core/Tags.h"
#include "core/UnitConversion.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"
#include "engine/render/Camera.h"

using engine::Bounds;
using engine::GameObject;
using engine::Vector3;

Vector3 ExtensionMethods::DivideValuesBy(const Vector3& a, const Vector3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
Vector3 ExtensionMethods::DivideValuesBy(const Vector3& a, float x, float y, float z) {
    return {a.x / x, a.y / y, a.z / z};
}
Vector3 ExtensionMethods::MultiplyValuesBy(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vector3 ExtensionMethods::MultiplyValuesBy(const Vector3& a, float x, float y, float z) {
    return {a.x * x, a.y * y, a.z * z};
}

// Compares magnitudes, so (-5, 2, 3) gives 5.
float ExtensionMethods::HighestValue(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

Vector3 ExtensionMethods::ToMeters(const Vector3& feet) {
    return {UnitConversion::FeetToMeters(feet.x), UnitConversion::FeetToMeters(feet.y),
            UnitConversion::FeetToMeters(feet.z)};
}

Vector3 ExtensionMethods::ToFeet(const Vector3& meters) {
    return {UnitConversion::MetersToFeet(meters.x), UnitConversion::MetersToFeet(meters.y),
            UnitConversion::MetersToFeet(meters.z)};
}

// Rotates the offset from the pivot, then adds the pivot back. A half turn about the y axis around
// (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
Vector3 ExtensionMethods::RotateAround(const Vector3& point, const Vector3& pivot, const engine::Quaternion& rotation) {
    return pivot + rotation * (point - pivot);
}

namespace {

// All conditions must agree. An empty list accepts any object, and an unset condition counts as
// passed.
bool Passes(GameObject* object, const std::vector<ExtensionMethods::ComputeConditionDelegate>& conditions) {
    for (const auto& condition : conditions)
        if (condition && !condition(object)) return false;
    return true;
}

// Both horizontal corners of `box`, taken at height y, lie inside `current`.
bool FootprintInside(const Bounds& current, const Bounds& box, float y) {
    // Two opposite corners are enough, because both boxes are aligned to the axes.
    Vector3 max = box.max(), min = box.min();
    return current.Contains({max.x, y, max.z}) && current.Contains({min.x, y, min.z});
}

// The same world point `start` is handed down the whole tree, so each level begins from it and not
// from its own position.
Bounds Compute(GameObject* object, const Vector3& start,
               const std::vector<ExtensionMethods::ComputeConditionDelegate>& conditions) {
    Bounds current(start, Vector3::zero);
    // Child boxes are collected first, since the base has to be chosen before any other box can be
    // tested against it. A base 10 wide, 10 deep and 2 high is not grown by a box 1 wide, 1 deep
    // and 5 high standing within its footprint, so the result stays 2 high.
    std::vector<Bounds> kept;
    for (engine::Transform* child : object->transform()->children()) {
        GameObject* go = child->gameObject();
        // Skipping a child drops its whole subtree, as the recursion never enters it.
        if (go->CompareTag(Tags::REMOVE_FROM_BOUNDS) || !Passes(go, conditions)) continue;
        kept.push_back(Compute(go, start, conditions));
    }
    // The first of the largest boxes is the base.
    for (const Bounds& box : kept)
        if (box.size().magnitude() > current.size().magnitude()) current = box;
    // Only the horizontal footprint decides whether a box grows the base.
    for (const Bounds& box : kept)
        if (!FootprintInside(current, box, current.center.y)) current.Encapsulate(box);
    // The tag and conditions decide here only about the object's own renderer box; its children
    // have been merged already. When no child was kept, current is still the point at start, so
    // that point is part of the result.
    if (!object->CompareTag(Tags::REMOVE_FROM_BOUNDS) && Passes(object, conditions))
        if (auto own = RendererBounds::Of(*object))
            if (!FootprintInside(current, *own, start.y)) current.Encapsulate(*own);
    return current;
}

} // namespace

Bounds ExtensionMethods::ComputeBounds(GameObject* object, const std::vector<ComputeConditionDelegate>& conditions) {
    return ComputeBounds(object, Vector3::zero, conditions);
}

Bounds ExtensionMethods::ComputeBounds(GameObject* object, const Vector3& startOffset,
                                       const std::vector<ComputeConditionDelegate>& conditions) {
    // Without an object there is no position to add, so the empty box sits at the offset itself.
    if (!object) return Bounds(startOffset, Vector3::zero);
    return Compute(object, object->transform()->position() + startOffset, conditions);
}

// In these corner names left is the smaller x, bottom the smaller y and front the smaller z.
Vector3 ExtensionMethods::BottomFrontLeft(const Bounds& b) { return {b.min().x, b.min().y, b.min().z}; }
Vector3 ExtensionMethods::BottomFrontRight(const Bounds& b) { return {b.max().x, b.min().y, b.min().z}; }
Vector3 ExtensionMethods::BottomBackLeft(const Bounds& b) { return {b.min().x, b.min().y, b.max().z}; }
Vector3 ExtensionMethods::BottomBackRight(const Bounds& b) { return {b.max().x, b.min().y, b.max().z}; }
Vector3 ExtensionMethods::TopFrontLeft(const Bounds& b) { return {b.min().x, b.max().y, b.min().z}; }
Vector3 ExtensionMethods::TopFrontRight(const Bounds& b) { return {b.max().x, b.max().y, b.min().z}; }
Vector3 ExtensionMethods::TopBackLeft(const Bounds& b) { return {b.min().x, b.max().y, b.max().z}; }
Vector3 ExtensionMethods::TopBackRight(const Bounds& b) { return {b.max().x, b.max().y, b.max().z}; }
Vector3 ExtensionMethods::MiddleLeft(const Bounds& b) { return {b.min().x, b.center.y, b.center.z}; }
Vector3 ExtensionMethods::MiddleRight(const Bounds& b) { return {b.max().x, b.center.y, b.center.z}; }

namespace {
// The marker interfaces do not derive from the component class, so each component is cast in turn
// and the first match wins.
template <class I>
I* FindOn(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* i = engine::detail::ComponentCast<I>(c.get())) return i;
    return nullptr;
}

// Depth first: a child is tested before its descendants, and its whole subtree before its next
// sibling. The parent itself is not tested.
GameObject* FirstBaseLevel(engine::Transform* parent) {
    for (engine::Transform* child : parent->children()) {
        GameObject* go = child->gameObject();
        if (go->activeInHierarchy())
            if (auto* level = FindOn<ICranePartLogic>(go))
                if (level->GetLevelNumber() == 0 || level->GetLevelNumber() == 1) return go;
        if (GameObject* found = FirstBaseLevel(child)) return found;
    }
    return nullptr;
}
} // namespace

// Gives the world position of the first active level 0 or 1 below a crane root. The crane marker
// must be on the object itself; other objects, and cranes without such a level, give zero.
Vector3 ExtensionMethods::GetBoundsOffsetForObject(GameObject* object) {
    if (!object || !FindOn<ICraneLogic>(object)) return Vector3::zero;
    GameObject* level = FirstBaseLevel(object->transform());
    return level ? level->transform()->position() : Vector3::zero;
}

bool ExtensionMethods::IsPartOfCrane(GameObject* object) {
    // The walk starts at the object itself, so a crane root counts as part of its crane. For null
    // the loop does not run.
    for (engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (FindOn<ICraneLogic>(t->gameObject())) return true;
    return false;
}

bool ExtensionMethods::IsPartOfRiggingOrLoad(GameObject* object) {
    for (engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (auto* level = FindOn<ICranePartLogic>(t->gameObject()))
            if (level->GetLevelNumber() == 16) return true;
    return false;
}

namespace {
// Writes one code point as one to four UTF-8 bytes: 233 becomes C3 A9 and 8364 becomes E2 82 AC.
// The range is not checked here; the caller rejects surrogates and values above 0x10FFFF.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
} // namespace

std::string ExtensionMethods::DecodeHtmlChars(std::string_view text) {
    constexpr std::string_view marker = "&#";
    std::string out;
    out.reserve(text.size());
    size_t at = text.find(marker);
    // Without a marker this copies the whole text and the loop is skipped.
    out.append(text.substr(0, at));
    while (at != std::string_view::npos) {
        size_t next = text.find(marker, at + marker.size());
        // A piece runs from behind its marker to the next one; the 2 is the marker's length. In
        // "A&#66;C&#68;" the markers are at 1 and 7, so the first piece has 7 - 1 - 2 = 4
        // characters, "66;C", and adds "BC".
        std::string_view piece = text.substr(at + marker.size(), next == std::string_view::npos ? next : next - at - 2);
        size_t semicolon = piece.find(';');
        int code = -1;
        bool decoded = semicolon != std::string_view::npos &&
                       engine::NumberFormat::ParseInt(piece.substr(0, semicolon), code) && code >= 0 &&
                       code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (decoded) {
            AppendUtf8(out, static_cast<unsigned>(code));
            out.append(piece.substr(semicolon + 1));
        } else {
            // The search removed the marker, so it is put back and an undecodable reference stays
            // as written.
            out.append(marker);
            out.append(piece);
        }
        at = next;
    }
    constexpr std::string_view apos = "&apos;";
    std::string result;
    result.reserve(out.size());
    for (size_t i = 0; i < out.size();) {
        if (out.compare(i, apos.size(), apos) == 0) {
            result += '"';
            i += apos.size();
        } else {
            result += out[i++];
        }
    }
    return result;
}

std::string ExtensionMethods::FormatLength(float length) {
    float whole = std::round(length);
    // Lengths within 0.1 of a whole number lose their decimal: 3.95 becomes "4", while 3.5 stays
    // "3.5".
    if (std::fabs(length - whole) < 0.1f) return engine::NumberFormat::Format(whole, "0");
    return engine::NumberFormat::Format(length, "0.0");
}

// Tests the object itself, then searches depth first, so among equal names the first in that order
// is returned.
GameObject* ExtensionMethods::GetChildByName(GameObject* object, std::string_view name) {
    if (!object) return nullptr;
    if (object->name == name) return object;
    for (engine::Transform* child : object->transform()->children())
        if (GameObject* found = GetChildByName(child->gameObject(), name)) return found;
    return nullptr;
}

// Sets the layer on the object and on all its descendants.
void ExtensionMethods::ChangeLayersRecursively(engine::Transform* transform, int layer) {
    if (!transform) return;
    transform->gameObject()->SetLayer(layer);
    for (engine::Transform* child : transform->children()) ChangeLayersRecursively(child, layer);
}

void ExtensionMethods::ClearAllChildren(engine::Transform* transform) {
    if (!transform) return;
    // The children are copied before any is destroyed, so the loop does not depend on the live
    // child list. The references let it skip a child that is gone by its turn. Destruction runs
    // from last to first, and the parent stays.
    std::vector<engine::Ref<GameObject>> children;
    for (engine::Transform* child : transform->children()) children.emplace_back(child->gameObject());
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it) engine::Object::Destroy(it->get());
}

float ExtensionMethods::UpdateZoom(float value, float minimum, float maximum, float speed, ZoomDirection direction) {
    // Scaling by the frame time keeps the zoom rate independent of the frame rate: speed 10, a
    // 0.02 second frame and a direction value of 1 give a step of 0.2.
    float step = engine::Time::deltaTime() * speed * static_cast<float>(static_cast<int>(direction));
    return engine::Mathf::Clamp(value + step, minimum, maximum);
}

void ExtensionMethods::SetZoom(engine::Transform* transform, float minimum, float maximum, float speed,
                               ZoomDirection direction) {
    if (!transform) return;
    // Only x is read and the result goes to all three axes, so an uneven scale becomes uniform.
    float scale = UpdateZoom(transform->localScale().x, minimum, maximum, speed, direction);
    transform->SetLocalScale({scale, scale, scale});
}

void ExtensionMethods::SetZoom(engine::Camera* camera, float minimum, float maximum, float speed,
                               ZoomDirection direction) {
    // Changes the field of view, where a larger value makes things look smaller, so a direction
    // that enlarges a transform widens the camera's view instead.
    if (camera) camera->fieldOfView = UpdateZoom(camera->fieldOfView, minimum, maximum, speed, direction);
}
