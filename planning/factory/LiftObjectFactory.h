#pragma once
// Turns an object record into a scene object with its logic, choosing the
// creator by the record's exact class (a subclass does not count as its base).
// The kind table is filled when the factory is created; a library that builds
// a later kind adds its row with SetCreator.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "planning/records/BaseObjectSettingsParameter.h"

class LiftObjectFactory : public engine::Behaviour {
    VQ_TYPE(LiftObjectFactory, engine::Behaviour)

public:
    using ObjectCallback = std::function<engine::GameObject*(const std::shared_ptr<BaseObjectSettingsParameter>&)>;

    // The factory created last, or null.
    static LiftObjectFactory* Instance();

    void Awake() override;

    // The creator's object, or null (no creator for the class, or nothing made).
    engine::GameObject* CreateObject(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    bool HasCreator(const engine::RecordClass& recordClass) const;
    void SetCreator(const engine::RecordClass& recordClass, ObjectCallback creator);
    // Record classes of kinds whose objects are built by a later part of the system.
    static bool IsNotBuiltYet(std::string_view recordClassName);
    static bool IsComplex(const engine::GameObject* object);

    // The cube primitive's collider becomes a convex mesh collider.
    static void SwapCollider(engine::GameObject* object);

    engine::GameObject* CreateBox(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateCustom(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateComplex(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateCylinder(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateZCylinder(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateSphere(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateText(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateGround(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateCrane(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);
    engine::GameObject* CreateSupportLines(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord);

    // The text template: an inactive object with a TextObjectLogic and its 3D text on a child.
    static engine::GameObject* MakeTextTemplate();

    engine::Ref<engine::GameObject> textObjectPrefab; // the text object template, set in the scene

    static void Register(engine::TypeInfo& type);

private:
    std::unordered_map<const engine::RecordClass*, ObjectCallback> mCreators;
};
