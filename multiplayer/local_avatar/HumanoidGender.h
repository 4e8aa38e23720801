#pragma once
// The venue avatar wears the body and looks chosen on the options screen:
// once per venue scene, before its first frame, the local humanoid changes to
// the profile's body model and the chosen textures go onto its named meshes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class IxoHumanoidManger;
struct IIxoHumanoidManger;
namespace Kardel::Humanoid {
class HumanoidControl;
}

class HumanoidGender : public engine::Behaviour {
    VQ_TYPE(HumanoidGender, engine::Behaviour)

public:
    static constexpr const char* kMaleAvatarName = "Avatar_MakeHuman_medium_TP(Clone)";
    static constexpr const char* kMeetingHudName = "MeetingRoomHUD";
    static constexpr engine::Vector3 kFemaleHudPosition{-0.501f, 1.626f, 0.504f};
    static constexpr engine::Vector3 kFemaleCollidersPosition{0.004f, 0.699f, 0.156f};

    HumanoidGender() = default;
    HumanoidGender(const HumanoidGender& other) = default;

    engine::Ref<engine::GameObject> maleModel;                 // template
    std::vector<engine::Ref<engine::GameObject>> femaleModels; // templates; entry N-1 is female body N
    int gender = 0;
    engine::Ref<engine::GameObject> meetingHUD;
    engine::Ref<engine::Transform> colliders;

    void Start() override;

    // Puts the dressing step on the humanoid with the dev bodies as its
    // templates; `colliders` is the object moved for the female height.
    static HumanoidGender* AddTo(engine::GameObject* humanoid, engine::Transform* colliders = nullptr);

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    void WearMale(IIxoHumanoidManger& registry, Kardel::Humanoid::HumanoidControl& humanoid);
    void WearFemale(IIxoHumanoidManger& registry, Kardel::Humanoid::HumanoidControl& humanoid, int body);
    void MoveMeetingHudForFemaleHeight();
};
