#pragma once
// Hierarchy searches by object name, crane and level naming, lookups by
// description, safe destruction and transform setters. Names compare
// case-sensitively; child order is the order under the parent.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {
class Rigidbody;
}

struct Utilities {
    // Process-wide counter; callers increment it and use the new value.
    static int uniqueID;
    // The last name of a member expression's text ("a.b->c" gives "c").
    static std::string MemberNameOf(std::string_view expressionText);

    // ---- hierarchy searches ----
    static engine::Transform* SearchUp(engine::Transform* transform, std::string_view name);
    static engine::Transform* SearchUpForChildofParent(engine::Transform* transform, std::string_view name);
    // Depth-first pre-order below the parent (the parent itself is not tested).
    static engine::GameObject* SearchDownForChild(engine::Transform* parent, std::string_view name,
                                                  bool contains = false);
    static engine::GameObject* SearchAtLevel(engine::Transform* parent, std::string_view name);
    static engine::GameObject* SearchDownInCrane(std::string_view craneName, std::string_view name);
    static engine::GameObject* GetCraneGameObject(std::string_view craneName);
    static engine::GameObject* GetBoothObject(engine::Transform* booth, std::string_view name);
    // "Booth_Reference00" + n for n <= 9, else "Booth_Reference0" + n.
    static std::string BoothReferenceName(int boothNumber);
    static engine::GameObject* GetBooth(int boothNumber);

    // ---- crane and level names (C3, C3_L12) ----
    static int FindCraneParent(engine::Transform* transform);
    static bool IsAllDigits(std::string_view text);
    static int FindLevelParentID(engine::Transform* transform);
    static int GetCraneID(std::string_view objectName);
    static std::string FindLevelParent(engine::Transform* transform);
    static std::string FindLoadParent(engine::Transform* transform);
    static bool ShouldIgnoreCollisions(engine::Transform* transform);

    // ---- destruction ----
    static void DestroyObject(engine::Object* object);
    static void DestroyObjectImmediate(engine::Object* object);
    static void DestroyObjectList(std::vector<engine::GameObject*>& objects);
    static void DestroyChildren(engine::Transform* transform);

    // ---- descriptions ----
    static bool HasDescription(const engine::GameObject* object, std::string_view text);
    static engine::GameObject* FindObjectByDescription(std::string_view text);
    static engine::GameObject* FindObjectByDescription(std::string_view text, int craneNumber);
    static engine::GameObject* FindObjectByDescription(std::string_view text, std::string_view craneName);
    static engine::GameObject* FindObjectByDescriptionHighestLevel(std::string_view text, int craneNumber);
    static std::vector<engine::GameObject*> FindAllObjectsByDescription(std::string_view text);
    static engine::GameObject* FindObjectByDescription(const std::vector<engine::GameObject*>& objects,
                                                       std::string_view text);
    static std::vector<engine::GameObject*> FindAllObjectsByDescription(const std::vector<engine::GameObject*>& objects,
                                                                        std::string_view text);
    static std::vector<engine::GameObject*>
    FindAllObjectsContainDescription(const std::vector<engine::GameObject*>& objects, std::string_view text);
    static engine::GameObject* FindObjectByDescriptionAtLevel(engine::GameObject* object, std::string_view text);

    // ---- transforms (local values; Euler angles in degrees) ----
    static engine::GameObject* CreateObject(std::string name, const engine::Vector3& localPosition,
                                            const engine::Vector3& localEulerAngles, const engine::Vector3& localScale,
                                            engine::Transform* parent = nullptr);
    // Without assignParentLast the parent is assigned first and the values are
    // local to it; with it the values are set first and the parent assigned
    // afterwards keeping the world placement.
    static void SetObjectTransform(engine::Transform* transform, const engine::Vector3& localPosition,
                                   const engine::Vector3& localEulerAngles, const engine::Vector3& localScale,
                                   engine::Transform* parent = nullptr, bool assignParentLast = false);
    static void SetObjectTransform(engine::GameObject* object, const engine::Vector3& localPosition,
                                   const engine::Vector3& localEulerAngles, const engine::Vector3& localScale,
                                   engine::Transform* parent = nullptr, bool assignParentLast = false);
    static void SetAtOriginOfParent(engine::Transform* transform, engine::Transform* parent);
    static void CopyTransform(engine::Transform* target, const engine::Transform* source, bool keepParent);
    static void SetObjectLocation(engine::GameObject* object, const engine::Vector3& localPosition,
                                  const engine::Vector3& localEulerAngles, const engine::Vector3& localScale);
    static void FindAndSetObjectLocation(std::string_view name, const engine::Vector3& localPosition,
                                         const engine::Vector3& localEulerAngles, const engine::Vector3& localScale);
    static void CopyWorldTransform(engine::Transform* target, const engine::Transform* source, bool keepScale);
    static void TagChildren(engine::Transform* parent, std::string_view name);

    // "RGBA(r, g, b, a)" with components 0..1. Anything else leaves `color`
    // unchanged, logs and returns false.
    static bool GetColorFromString(std::string_view text, engine::Color& color);

    // ---- rigid bodies ----
    // The object's body, added when missing; with freezeAll every axis is frozen.
    static engine::Rigidbody* GetRigidBody(engine::GameObject* object, bool freezeAll);
    static void FreezeRigidbody(engine::Rigidbody* body);
    static engine::Rigidbody* UnfreezeRigidbody(engine::Rigidbody* body);
    static bool HasRigidBody(const engine::GameObject* object);

    // ---- copies by name ----
    // Copies every registered field of a template of the same class onto the
    // component; null when the classes differ. Fields that refuse the value are skipped.
    static engine::Component* GetCopyOf(engine::Component* component, const engine::Component* other);
    // The object's component of the template's class (added when missing), given the template's fields.
    static engine::Component* AddComponent(engine::GameObject* object, const engine::Component* toAdd);
};

// The name of the member an expression reads: VQ_MEMBER_NAME(settings.Units) is "Units".
#define VQ_MEMBER_NAME(expression) (::Utilities::MemberNameOf(#expression))
