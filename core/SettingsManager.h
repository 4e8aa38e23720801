#pragma once
// Owns the current settings record and lends it to every settings holder
// collected when the manager starts; offers the planning unit conversions.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameObjectHelpers.h"
#include "core/ISettingHolder.h"
#include "core/Settings.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/Shader.h"

class SettingsManager : public engine::Behaviour {
    VQ_TYPE(SettingsManager, engine::Behaviour)

public:
    // The manager created last, or null.
    static SettingsManager* Instance();

    void Awake() override;
    void Start() override;

    // Makes the record current and passes it to every collected holder, in collection order.
    void ChangeSettings(std::shared_ptr<Settings> aSettings);
    const std::shared_ptr<Settings>& CurrentSettings() const { return mSettings; }

    // "'" for feet (Units 0); "m" for any other value or without a record.
    std::string GetMetricLabel() const;
    // To feet when the units are Foot and the value is in metres; to metres
    // when they are Meter and the value is in feet; otherwise unchanged.
    engine::Vector3 ConvertMetrics(const engine::Vector3& vec, bool isInMeters) const;
    float ConvertMetrics(float unit, bool isInMeters) const;
    // Rewrites the numbers of every 3D text into the current units; a label
    // that does not read as a number with its unit mark stays as it was.
    void UpdateMetrics();
    void UpdateTexts() {}
    // Gives the object a Description holding the text (adding the component) when there is one.
    void InitSingleObject(engine::GameObject* newObj, const std::optional<std::string>& description);
    // The object gets the layer only when it is on layer 0.
    void SetupLayer(engine::GameObject* obj, int layer);
    // Loaded models: shaders found again by name; a material whose shader
    // failed to load gets `diffuse`.
    void SetupObject(engine::GameObject* objectToFix, int layer);
    void SetupShader(engine::GameObject* objectToFix);
    void CorrectChildrenShaders(engine::GameObject* objectToFix);
    // Loaded models without a collider: a thin flat-shaded plate keeps a box;
    // everything else gets a convex mesh collider. Objects described "Cab" are left alone.
    void SetupCollider(engine::GameObject* objectToFix);

    // Scene data: the standard shaders of planning objects and booth images.
    std::shared_ptr<engine::Shader> diffuse, transDiffuse, otherShader, unlitTextured;

    int currentUnits = 0;
    float engineSpacing = 3.28084f;
    // The collected holders still alive, in collection order.
    std::vector<ISettingHolder*> holders() const;

    static void Register(engine::TypeInfo& type);

private:
    std::shared_ptr<Settings> mSettings;
    // A holder destroyed later is skipped, never called.
    std::vector<GameObjectHelpers::InterfaceRef<ISettingHolder>> mSettingsHolder;
};

// Raised by nothing in the system; subscribing is safe from any thread.
class GlobalEvents {
public:
    using UnitsChangedHandler = std::function<void(int aOldUnits, int aNewUnits)>;
    static int SubscribeUnitsChanged(UnitsChangedHandler handler);
    static void UnsubscribeUnitsChanged(int id);
    static void LaunchUnitsChanged(int aOldUnits, int aNewUnits);
};
