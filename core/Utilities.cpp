/*
 * Finds scene objects by name, by description or by the crane and level numbers in their names,
 * and places, copies, tags and destroys them. The crane and level lookups climb from a transform
 * through its parents and parse digits out of each name; the description lookups gather
 * Description components and filter them by text. A null object or transform passed in gives null,
 * zero, -1, false, an empty result or no action, so the result of one lookup can be handed
 * straight to the next. Apart from one counter nothing is kept between calls, so each search reads
 * the scene as it is at that moment.
 */
#include "core/Utilities.h"

#include <algorithm>

#include "core/Description.h"
#include "engine/core/Debug.h"
#include "engine/math/NumberFormat.h"
#include "engine/physics/Rigidbody.h"

int Utilities::uniqueID = 0;

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Drops every occurrence and not only a leading one: "C1C2" becomes "12".
std::string RemoveAll(std::string_view text, char c) {
    std::string out;
    for (char ch : text)
        if (ch != c) out += ch;
    return out;
}

// One or more decimal digits that fit an int.
bool ReadDigits(const std::string& text, int& out) {
    // The empty test is needed because IsAllDigits holds for empty text. Signs and spaces are
    // refused here, so "-3" never reaches the parser, which is left to reject numbers too large
    // for an int.
    if (text.empty() || !Utilities::IsAllDigits(text)) return false;
    return engine::NumberFormat::ParseInt(text, out);
}

// The parent must not be null; SearchDownForChild checks that. Each child is tested before its own
// subtree, and that subtree before the next sibling, so a deep match under the first child wins
// over a direct child that comes later.
engine::GameObject* SearchDown(engine::Transform* parent, std::string_view name, bool contains) {
    for (engine::Transform* child : parent->children()) {
        const std::string& childName = child->gameObject()->name;
        if (contains ? Contains(childName, name) : childName == name) return child->gameObject();
        if (auto* found = SearchDown(child, name, contains)) return found;
    }
    return nullptr;
}

// A missing component and an empty description both give an empty string. Callers that must tell
// them apart ask HasAnyDescription as well.
std::string DescriptionOf(const engine::GameObject* object) {
    if (!object) return {};
    auto* d = object->GetComponent<Description>();
    return d ? d->description : std::string();
}

bool HasAnyDescription(const engine::GameObject* object) {
    return object && object->GetComponent<Description>() != nullptr;
}

// The order is the one FindObjectsOfType returns. Lookups that return the first match depend on it
// when several objects share a description.
std::vector<engine::GameObject*> DescribedObjects() {
    std::vector<engine::GameObject*> out;
    for (Description* d : engine::FindObjectsOfType<Description>()) out.push_back(d->gameObject());
    return out;
}

} // namespace

// The starting transform is tested too, so the result can be the argument itself.
engine::Transform* Utilities::SearchUp(engine::Transform* transform, std::string_view name) {
    for (engine::Transform* t = transform; t; t = t->parent())
        if (t->gameObject()->name == name) return t;
    return nullptr;
}

engine::Transform* Utilities::SearchUpForChildofParent(engine::Transform* transform, std::string_view name) {
    if (!transform || !transform->parent()) return nullptr;
    if (transform->parent()->gameObject()->name == name) return transform;
    return SearchUp(transform->parent(), name);
}

engine::GameObject* Utilities::SearchDownForChild(engine::Transform* parent, std::string_view name, bool contains) {
    return parent ? SearchDown(parent, name, contains) : nullptr;
}

// Looks at direct children only, unlike SearchDownForChild, which goes through the whole subtree.
engine::GameObject* Utilities::SearchAtLevel(engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children())
        if (child->gameObject()->name == name) return child->gameObject();
    return nullptr;
}

engine::GameObject* Utilities::GetCraneGameObject(std::string_view craneName) {
    return engine::GameObject::Find(craneName);
}

engine::GameObject* Utilities::SearchDownInCrane(std::string_view craneName, std::string_view name) {
    engine::GameObject* crane = GetCraneGameObject(craneName);
    return crane ? SearchDownForChild(crane->transform(), name) : nullptr;
}

engine::GameObject* Utilities::GetBoothObject(engine::Transform* booth, std::string_view name) {
    return SearchDownForChild(booth, name, false);
}

// Booth 7 gives "Booth_Reference007" and booth 12 gives "Booth_Reference012", so numbers up to 99
// come out three digits wide.
std::string Utilities::BoothReferenceName(int boothNumber) {
    return (boothNumber <= 9 ? "Booth_Reference00" : "Booth_Reference0") + std::to_string(boothNumber);
}

engine::GameObject* Utilities::GetBooth(int boothNumber) {
    return engine::GameObject::Find(BoothReferenceName(boothNumber));
}

// Climbs until a name yields a crane number; 0 means none was found. From C3_L12_mesh1 the part
// before the first underscore is "C3", and without its C that reads as 3.
int Utilities::FindCraneParent(engine::Transform* transform) {
    engine::Transform* node = transform;
    if (!node) return 0;
    for (;;) {
        const std::string& name = node->gameObject()->name;
        if (!name.empty() && name[0] == 'C' && Contains(name, "_L")) { // the cheap test first
            int number = 0;
            // A name that fits the pattern but holds no number, such as "Crane_L2", does not end
            // the search; the climb goes on with its parent.
            if (ReadDigits(RemoveAll(name.substr(0, name.find('_')), 'C'), number)) return number;
        }
        engine::Transform* parent = node->parent();
        // The parent is checked before moving up, so node stays on the topmost object below the
        // job site, or on the root when there is no job site.
        if (!parent || Contains(parent->gameObject()->name, "Jobsite")) break;
        node = parent;
    }
    const std::string& last = node->gameObject()->name;
    int number = 0;
    // The last object may be the crane itself, named plainly "C3" with no level part, which the
    // loop does not accept. The C is required, so an object named "12" gives 0.
    if (Contains(last, "C") && ReadDigits(RemoveAll(last, 'C'), number)) return number;
    return 0;
}

// True for empty text, since there is no character to fail the test.
bool Utilities::IsAllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The nearest object with "_L" in its name decides, starting with the transform itself. If its
// piece holds no usable number the answer is -1 at once, without trying higher parents as
// FindCraneParent does.
int Utilities::FindLevelParentID(engine::Transform* transform) {
    for (engine::Transform* t = transform; t; t = t->parent()) {
        const std::string& name = t->gameObject()->name;
        if (!Contains(name, "_L")) continue;
        // The piece between the first and the next underscore (C3_L12_mesh1 gives L12).
        std::string piece = name.substr(name.find('_') + 1);
        piece = piece.substr(0, piece.find('_'));
        std::string digits;
        for (char c : piece)
            if (c >= '0' && c <= '9') digits += c;
        // Level 0 is a possible result, so failure is reported as -1 and not as 0.
        int level = -1;
        if (!ReadDigits(digits, level)) return -1;
        return level;
    }
    return -1;
}

// Both "C3" and "C3_L12_mesh1" give 3: the second is cut at its first underscore, the first is
// used whole. "C3_base" has no "_L", so it stays whole, is not all digits and gives 0.
int Utilities::GetCraneID(std::string_view objectName) {
    std::string_view part = objectName;
    if (!objectName.empty() && objectName[0] == 'C' && Contains(objectName, "_L"))
        part = objectName.substr(0, objectName.find('_'));
    int number = 0;
    if (!ReadDigits(RemoveAll(part, 'C'), number)) return 0;
    return number;
}

std::string Utilities::FindLevelParent(engine::Transform* transform) {
    for (engine::Transform* t = transform; t; t = t->parent())
        if (Contains(t->gameObject()->name, "_L")) return t->gameObject()->name;
    return {};
}

std::string Utilities::FindLoadParent(engine::Transform* transform) {
    for (engine::Transform* t = transform; t; t = t->parent())
        if (Contains(t->gameObject()->name, "_L18")) return t->gameObject()->name;
    return {};
}

// The tag counts on the object itself or on its direct parent; a tagged grandparent has no effect.
bool Utilities::ShouldIgnoreCollisions(engine::Transform* transform) {
    if (!transform) return false;
    if (transform->gameObject()->CompareTag("IgnoreCollisions")) return true;
    return transform->parent() && transform->parent()->gameObject()->CompareTag("IgnoreCollisions");
}

void Utilities::DestroyObject(engine::Object* object) {
    if (object) engine::Object::Destroy(object);
}

void Utilities::DestroyObjectImmediate(engine::Object* object) {
    if (object) engine::Object::DestroyImmediate(object);
}

// The caller's list is emptied as well, so it keeps no pointers to objects that were handed over
// for destruction. Null entries are passed over.
void Utilities::DestroyObjectList(std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* go : objects) DestroyObject(go);
    objects.clear();
}

// The children are gathered before the first one is destroyed, because destroying while walking
// the parent's child list could change that list under the loop. Each reference is read again just
// before its turn, and a null one is passed over.
void Utilities::DestroyChildren(engine::Transform* transform) {
    if (!transform) return;
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::Transform* child : transform->children()) children.emplace_back(child->gameObject());
    for (auto& child : children) DestroyObject(child.get());
}

// The component test matters for empty text: without it, every object lacking a Description would
// match.
bool Utilities::HasDescription(const engine::GameObject* object, std::string_view text) {
    return HasAnyDescription(object) && DescriptionOf(object) == text;
}

engine::GameObject* Utilities::FindObjectByDescription(std::string_view text) {
    return FindObjectByDescription(DescribedObjects(), text);
}

// The cheap text comparison runs first, so the climb to the crane is made only for objects whose
// description fits. Crane number 0 selects objects for which FindCraneParent finds no crane.
engine::GameObject* Utilities::FindObjectByDescription(std::string_view text, int craneNumber) {
    for (engine::GameObject* go : DescribedObjects())
        if (DescriptionOf(go) == text && FindCraneParent(go->transform()) == craneNumber) return go;
    return nullptr;
}

// A name that holds no crane number becomes 0, so the search then covers objects outside any
// crane.
engine::GameObject* Utilities::FindObjectByDescription(std::string_view text, std::string_view craneName) {
    return FindObjectByDescription(text, GetCraneID(craneName));
}

// Prefers the direct parent when it carries the same description. It looks one step up only, so
// with three nested objects sharing a text, a match on the innermost returns the middle one.
engine::GameObject* Utilities::FindObjectByDescriptionHighestLevel(std::string_view text, int craneNumber) {
    engine::GameObject* found = FindObjectByDescription(text, craneNumber);
    if (!found) return nullptr;
    engine::Transform* parent = found->transform()->parent();
    if (parent && HasDescription(parent->gameObject(), text)) return parent->gameObject();
    return found;
}

std::vector<engine::GameObject*> Utilities::FindAllObjectsByDescription(std::string_view text) {
    return FindAllObjectsByDescription(DescribedObjects(), text);
}

engine::GameObject* Utilities::FindObjectByDescription(const std::vector<engine::GameObject*>& objects,
                                                       std::string_view text) {
    for (engine::GameObject* go : objects)
        if (HasDescription(go, text)) return go;
    return nullptr;
}

std::vector<engine::GameObject*> Utilities::FindAllObjectsByDescription(const std::vector<engine::GameObject*>& objects,
                                                                        std::string_view text) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* go : objects)
        if (HasDescription(go, text)) out.push_back(go);
    return out;
}

// Matches part of the description where the lookups above need the whole text. An empty text
// therefore selects every object that has a Description, whatever it says.
std::vector<engine::GameObject*>
Utilities::FindAllObjectsContainDescription(const std::vector<engine::GameObject*>& objects, std::string_view text) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* go : objects)
        if (HasAnyDescription(go) && Contains(DescriptionOf(go), text)) out.push_back(go);
    return out;
}

engine::GameObject* Utilities::FindObjectByDescriptionAtLevel(engine::GameObject* object, std::string_view text) {
    if (!object) return nullptr;
    for (engine::Transform* child : object->transform()->children())
        if (HasDescription(child->gameObject(), text)) return child->gameObject();
    return nullptr;
}

engine::GameObject* Utilities::CreateObject(std::string name, const engine::Vector3& localPosition,
                                            const engine::Vector3& localEulerAngles, const engine::Vector3& localScale,
                                            engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name));
    SetObjectTransform(go->transform(), localPosition, localEulerAngles, localScale, parent, false);
    return go;
}

void Utilities::SetObjectTransform(engine::Transform* transform, const engine::Vector3& localPosition,
                                   const engine::Vector3& localEulerAngles, const engine::Vector3& localScale,
                                   engine::Transform* parent, bool assignParentLast) {
    if (!transform) return;
    // At most one of the two SetParent calls runs. With a null parent neither does, so the object
    // stays under its present parent and is not detached.
    if (parent && !assignParentLast) transform->SetParent(parent);
    transform->SetLocalPosition(localPosition);
    transform->SetLocalEulerAngles(localEulerAngles);
    transform->SetLocalScale(localScale);
    if (parent && assignParentLast) transform->SetParent(parent, true);
}

void Utilities::SetObjectTransform(engine::GameObject* object, const engine::Vector3& localPosition,
                                   const engine::Vector3& localEulerAngles, const engine::Vector3& localScale,
                                   engine::Transform* parent, bool assignParentLast) {
    if (object)
        SetObjectTransform(object->transform(), localPosition, localEulerAngles, localScale, parent, assignParentLast);
}

// The parent is set first so that the zero offset, zero rotation and unit scale are relative to
// the new parent.
void Utilities::SetAtOriginOfParent(engine::Transform* transform, engine::Transform* parent) {
    if (!transform) return;
    transform->SetParent(parent);
    transform->SetLocalPosition(engine::Vector3::zero);
    transform->SetLocalEulerAngles(engine::Vector3::zero);
    transform->SetLocalScale(engine::Vector3::one);
}

// With keepParent the target joins the source's parent before the local values are copied, so both
// end up in the same place. Without it the same local values are read under the target's own
// parent, and the two can lie apart in the world.
void Utilities::CopyTransform(engine::Transform* target, const engine::Transform* source, bool keepParent) {
    if (!target || !source) return;
    if (keepParent) target->SetParent(source->parent(), true);
    target->SetLocalPosition(source->localPosition());
    target->SetLocalEulerAngles(source->localEulerAngles());
    target->SetLocalScale(source->localScale());
}

void Utilities::SetObjectLocation(engine::GameObject* object, const engine::Vector3& localPosition,
                                  const engine::Vector3& localEulerAngles, const engine::Vector3& localScale) {
    SetObjectTransform(object, localPosition, localEulerAngles, localScale);
}

void Utilities::FindAndSetObjectLocation(std::string_view name, const engine::Vector3& localPosition,
                                         const engine::Vector3& localEulerAngles, const engine::Vector3& localScale) {
    SetObjectLocation(engine::GameObject::Find(name), localPosition, localEulerAngles, localScale);
}

// Position and rotation are world values, but the scale copied is the local one, so under parents
// of different scale the two objects can differ in size.
void Utilities::CopyWorldTransform(engine::Transform* target, const engine::Transform* source, bool keepScale) {
    if (!target || !source) return;
    target->SetPositionAndRotation(source->position(), source->rotation());
    if (!keepScale) target->SetLocalScale(source->localScale());
}

// One string serves as both the name to match and the tag to set. Only direct children are
// visited, and all that match are tagged.
void Utilities::TagChildren(engine::Transform* parent, std::string_view name) {
    if (!parent) return;
    for (engine::Transform* child : parent->children())
        if (child->gameObject()->name == name) child->gameObject()->tag = std::string(name);
}

bool Utilities::GetColorFromString(std::string_view text, engine::Color& color) {
    constexpr std::string_view prefix = "RGBA(";
    float values[4] = {0, 0, 0, 0};
    // The text must be longer than the prefix, which keeps the length subtraction below from going
    // under zero.
    bool ok = text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix && text.back() == ')';
    if (ok) {
        // Cuts off the prefix and the closing bracket: "RGBA(1, 0, 0, 1)" has 16 characters, so 16
        // - 5 - 1 leaves the 10 of "1, 0, 0, 1".
        std::string_view rest = text.substr(prefix.size(), text.size() - prefix.size() - 1);
        int count = 0;
        while (ok) {
            size_t comma = rest.find(',');
            std::string_view piece = rest.substr(0, comma);
            // The count is tested before the array is indexed, so a fifth component ends the loop
            // as a failure and is never written past values.
            ok = count < 4 && engine::NumberFormat::ParseFloat(piece, values[count]);
            ++count;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        // Too few components end the loop normally, so "RGBA(1, 0, 0)" is caught here with a count
        // of 3.
        ok = ok && count == 4;
    }
    if (!ok) {
        engine::Debug::LogWarning("Colour text \"" + std::string(text) +
                                  "\" is not of the form RGBA(r, g, b, a); colour left unchanged.");
        return false;
    }
    // The colour is written only once all four values have been read, which is what leaves it
    // untouched on failure.
    color = engine::Color(values[0], values[1], values[2], values[3]);
    return true;
}

// ---- rigid bodies ----

engine::Rigidbody* Utilities::GetRigidBody(engine::GameObject* object, bool freezeAll) {
    if (!object) return nullptr;
    auto* body = object->GetComponent<engine::Rigidbody>();
    if (!body) body = object->AddComponent<engine::Rigidbody>();
    // Without freezeAll, a body that was already there keeps its present constraints; they are not
    // cleared.
    if (body && freezeAll) FreezeRigidbody(body);
    return body;
}

void Utilities::FreezeRigidbody(engine::Rigidbody* body) {
    if (body) body->SetConstraints(engine::kFreezeAll);
}

engine::Rigidbody* Utilities::UnfreezeRigidbody(engine::Rigidbody* body) {
    if (body) body->SetConstraints(engine::kConstraintsNone);
    return body;
}

bool Utilities::HasRigidBody(const engine::GameObject* object) {
    return object && object->GetComponent<engine::Rigidbody>() != nullptr;
}

// ---- copies by name ----

engine::Component* Utilities::GetCopyOf(engine::Component* component, const engine::Component* other) {
    // Types are compared by the address of their type information, so a derived class does not
    // count as the same class.
    if (!component || !other || &component->GetType() != &other->GetType()) return nullptr;
    // Climbs the base classes so that inherited fields are copied too. Fields without both a
    // getter and a setter are left alone.
    for (const engine::TypeInfo* type = &other->GetType(); type; type = type->base())
        for (const auto& field : type->fields())
            if (field.get && field.set) field.set(*component, field.get(*other));
    return component;
}

engine::Component* Utilities::AddComponent(engine::GameObject* object, const engine::Component* toAdd) {
    if (!object || !toAdd) return nullptr;
    engine::Component* existing = object->GetComponent(toAdd->GetTypeName());
    // The lookup goes by class name, while GetCopyOf demands the identical type. A component of
    // another type is set aside here and a new one of the template's type is added.
    if (existing && &existing->GetType() != &toAdd->GetType()) existing = nullptr;
    if (!existing) existing = object->AddComponent(toAdd->GetType());
    return GetCopyOf(existing, toAdd);
}

std::string Utilities::MemberNameOf(std::string_view expressionText) {
    auto end = expressionText.find_last_not_of(" \t");
    if (end == std::string_view::npos) return {};
    expressionText = expressionText.substr(0, end + 1);
    // Matching the last character of "->" and "::" is enough, because the name starts right after
    // it. "settings.Units" gives "Units", and text with no separator is returned whole.
    auto start = expressionText.find_last_of(".>:");
    return std::string(start == std::string_view::npos ? expressionText : expressionText.substr(start + 1));
}
